#pragma once
// A stand-in for the game object, for tests of objects, weapons and
// cameras before the game loop exists: the quiet game's step length and
// emission, plus group lists of live objects, the per-frame draw list and
// a record of what was emitted. Registered as the class TwGame while it
// lives, so objects find it the way they find the real game.

#include <cstdint>
#include <vector>

#include "game/game_object/quiet_game.h"
#include "game/objects/itw_object.h"
#include "game/registration/class_registration.h"
#include "render/particles/particles.h"

namespace fixtures {

class StandInGame : public game::QuietGame {
public:
    StandInGame() {
        RegisterGameClasses(nullptr);
        Install(nullptr);
    }
    ~StandInGame() override {
        Uninstall();
        RegisterGameClasses(nullptr);  // the real record again
    }

    std::vector<ITwObject*> groups[10];
    std::vector<ITwObject*> frameDraws;
    struct Emitted {
        std::int32_t system;
        render::Particle head;
    };
    std::vector<Emitted> emitted;

    VeResult Emit(std::int32_t system, const void* record, std::int32_t unused) override {
        emitted.push_back({system, *static_cast<const render::Particle*>(record)});
        return QuietGame::Emit(system, record, unused);
    }
    VeResult ForEachAlive(std::int32_t selector, TwObjectVisitor visitor, void* user) override {
        if (selector > 0 || selector < -9) return kVeFail;
        for (ITwObject* object : groups[-selector])
            if (!object->IsDead() && VeFailed(visitor(object, user))) break;
        return kVeOk;
    }
    VeResult AddFrameDraw(ITwObject* object) override {
        frameDraws.push_back(object);
        return kVeOk;
    }

    int EmittedInto(std::int32_t system) const {
        int count = 0;
        for (const Emitted& e : emitted) count += e.system == system ? 1 : 0;
        return count;
    }
};

}  // namespace fixtures
