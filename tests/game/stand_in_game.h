#pragma once
// A stand-in for the game object, for tests of objects, weapons and
// cameras before the game loop exists: the step length, group lists of
// live objects, the per-frame draw list and particle emission into a real
// RwParticles. Registered as the class TwGame while it lives, so objects
// find it the way they find the real game.

#include <cstdint>
#include <vector>

#include "framework/class_table.h"
#include "game/game_object/itw_game.h"
#include "game/objects/itw_object.h"
#include "game/registration/class_registration.h"
#include "render/particles/particles.h"

namespace fixtures {

class StandInGame final : public ITwGame {
public:
    StandInGame() {
        RegisterGameClasses(nullptr);
        current_ = this;
        RegisterModuleTable(kRecord, 1);
    }
    ~StandInGame() {
        current_ = nullptr;
        RegisterGameClasses(nullptr);  // the real record again
    }

    float step = 1.0f / 60.0f;
    std::vector<ITwObject*> groups[10];
    std::vector<ITwObject*> frameDraws;
    render::IVeRwParticles* particles = nullptr;
    struct Emitted {
        std::int32_t system;
        render::Particle head;
    };
    std::vector<Emitted> emitted;

    VeResult QueryInterface(std::uint32_t, void** out) override {
        *out = this;
        ++references_;
        return kVeOk;
    }
    std::uint32_t AddRef() override { return ++references_; }
    std::uint32_t Release() override { return --references_; }

    VeResult Reserved3() override { return kVeOk; }
    VeResult Reserved4() override { return kVeOk; }
    VeResult Start(const TwMissionStart*) override { return kVeFail; }
    VeResult Restart() override { return kVeFail; }
    VeResult End() override { return kVeOk; }
    VeResult Update() override { return kVeOk; }
    VeResult Render(TwViewCallback, void*) override { return kVeOk; }
    VeResult HandleEvent(const InputEvent*) override { return kVeOk; }
    std::int32_t GetResult() override { return 0; }
    VeResult AddObject(ITwObject*, std::int32_t, std::int32_t) override { return kVeOk; }
    VeResult SpawnArchetype(const char*, std::int32_t, ITwObject**) override { return kVeFail; }
    float* GetStepTime() override { return &step; }
    void* GetAux() override { return nullptr; }
    ITwWeapons* GetWeapons() override { return nullptr; }
    VeResult Reserved17() override { return kVeOk; }
    VeResult Broadcast(std::int32_t, std::int32_t) override { return kVeOk; }
    VeResult Emit(std::int32_t system, const void* record, std::int32_t) override {
        const auto* head = static_cast<const render::Particle*>(record);
        emitted.push_back({system, *head});
        return particles ? particles->Emit(system, head) : kVeOk;
    }
    VeResult SetLandscape(ITwLandscape*) override { return kVeOk; }
    ITwObject* GetRandomPlayer() override { return nullptr; }
    ITwObject* FindById(std::int32_t) override { return nullptr; }
    ITwObject* FindNearest(std::int32_t, const gfx::V3d*) override { return nullptr; }
    float GetGroupAlive(std::int32_t) override { return 0; }
    VeResult ForEachAlive(std::int32_t selector, TwObjectVisitor visitor, void* user) override {
        if (selector > 0 || selector < -9) return kVeFail;
        for (ITwObject* object : groups[-selector])
            if (!object->IsDead() && VeFailed(visitor(object, user))) break;
        return kVeOk;
    }
    std::int32_t GetScore() override { return 0; }
    VeResult DrawText(std::int32_t, std::int32_t, const char*) override { return kVeOk; }
    VeResult DrawCentredText(std::int32_t, const char*) override { return kVeOk; }
    VeResult AddFrameDraw(ITwObject* object) override {
        frameDraws.push_back(object);
        return kVeOk;
    }
    std::int32_t GetCheat(std::int32_t) override { return 0; }
    float GetEnemyEndurance() override { return 1; }
    float GetDifficultyFactor() override { return 1; }

    int EmittedInto(std::int32_t system) const {
        int count = 0;
        for (const Emitted& e : emitted) count += e.system == system ? 1 : 0;
        return count;
    }

private:
    static VeResult Create(IVeUnknown* outer, IVeUnknown** out) {
        if (outer || !current_) return kVeFail;
        current_->AddRef();
        *out = current_;
        return kVeOk;
    }
    static inline StandInGame* current_ = nullptr;
    static constexpr ClassRecord kRecord[] = {
        {kClassTwGame, "Tarnwing - Game", "Tarnwing.Game.1.0", "Tarnwing.Game", &StandInGame::Create, nullptr, kCategoryNone}};
    std::uint32_t references_ = 1;
};

}  // namespace fixtures
