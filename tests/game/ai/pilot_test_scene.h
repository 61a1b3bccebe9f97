#pragma once
// The AI pilot's tests: goals and command lists written compactly, a
// stand-in target, and the plane tests' scene on a wider map.

#include <string>
#include <vector>

#include "game/ai/ai_pilot.h"
#include "game/ai/pilot_commands.h"
#include "game/planes/itw_plane.h"
#include "tests/game/planes/plane_scene.h"

namespace pilot_test {

inline TwGoal Goal(std::int32_t type, std::int32_t target = 0, float real = 0, gfx::V3d at = {0, 0, 0}) {
    TwGoal goal;
    goal.type = type;
    goal.target = target;
    goal.real = real;
    goal.position = at;
    return goal;
}

// "type(child child) type" for a list, depth first.
inline std::string Describe(const game::CommandPool& pool, int head) {
    std::string text;
    for (int node = head; node != game::kNoCommand; node = pool.At(node).next) {
        if (!text.empty()) text += ' ';
        text += std::to_string(pool.At(node).type);
        if (pool.At(node).firstChild != game::kNoCommand) text += '(' + Describe(pool, pool.At(node).firstChild) + ')';
    }
    return text;
}

// An object the pilot can target: a matrix, identity, groups and type
// flags; it keeps the events it receives and can be killed.
class StubTarget final : public fixtures::StubObject {
public:
    StubTarget(std::int32_t identifier, gfx::V3d at, std::int32_t groups, std::int32_t typeFlags = kTypeFlagGround)
        : identifier_(identifier), groups_(groups), typeFlags_(typeFlags) {
        matrix.pos = at;
    }
    gfx::Matrix matrix = gfx::IdentityMatrix();
    bool dead = false;
    std::vector<InputEvent> events;

    VeResult GetProperty(std::int32_t number, void** out) override {
        switch (number) {
        case kPropRight: *out = &matrix; return kVeOk;
        case kPropAt: *out = &matrix.at; return kVeOk;
        case kPropUp: *out = &matrix.up; return kVeOk;
        case kPropIdentifier: *out = reinterpret_cast<void*>(std::intptr_t(identifier_)); return kVeOk;
        case kPropTypeFlags: *out = reinterpret_cast<void*>(std::intptr_t(typeFlags_)); return kVeOk;
        case kPropGroups: *out = reinterpret_cast<void*>(std::intptr_t(groups_)); return kVeOk;
        default: *out = nullptr; return kVeOutOfRange;
        }
    }
    VeResult HandleEvent(const InputEvent* event) override {
        events.push_back(*event);
        return kVeOk;
    }
    std::int32_t IsDead() override { return dead ? 1 : 0; }

private:
    std::int32_t identifier_, groups_, typeFlags_;
};

inline game::AiPilot& Pilot(ITwPlane* plane) { return *game::PilotOf(plane); }
inline std::string List(ITwPlane* plane) { return Describe(Pilot(plane).Commands(), Pilot(plane).Commands().First()); }
inline const game::PilotCommand& FirstCommand(ITwPlane* plane) { return Pilot(plane).Commands().At(Pilot(plane).Commands().First()); }

// A 4000-unit map around the 1000 square the tests fly in, so that square
// lies outside the border zone.
struct AiScene : plane_test::PlaneScene {
    AiScene() : plane_test::PlaneScene(-1500, 4000) { game.step = plane_test::kPlaneStep; }

    // A scout in the air at `at`, level along +z at cruise, with goals.
    ITwPlane* Flying(gfx::V3d at, std::vector<TwGoal> goals, std::int32_t groups = 1 << 8,
                     std::int32_t typeFlags = kTypeFlagPlane) {
        TwPlaneInstanceRecord record = Record(at, groups, typeFlags);
        for (const TwGoal& goal : goals) record.goals[record.goalCount++] = goal;
        ITwPlane* plane = Place(record);
        game::FlightBody& body = plane_test::Core(plane).Body();
        body.state = game::kPlaneFlying;
        body.speed = 60;
        body.throttle = 0.8f;
        game.Enlist(plane);
        return plane;
    }
    void Aim(ITwPlane* plane, gfx::V3d at) {
        gfx::Matrix m = *ObjectMatrix(plane);
        m.at = at;
        m.right = gfx::Cross({0, 1, 0}, at);
        gfx::NormalizeVector(&m.right, &m.right);
        m.up = gfx::Cross(m.at, m.right);
        plane->SetProperty(kPropMatrix, &m);
    }
};

}  // namespace pilot_test
