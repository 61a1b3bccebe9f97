#pragma once
// A game object that answers every ITwGame slot quietly (nothing done,
// nothing found) except the step length and particle emission, for
// programs and tests that drive objects, weapons and cameras without the
// game loop: corvus_view's map view and the game's tests. It lives on the
// stack of its user and stands in the class table as TwGame while
// installed. The game itself never uses it.

#include <cstdint>

#include "framework/class_table.h"
#include "game/game_object/itw_game.h"
#include "render/particles/particles.h"

namespace game {

class QuietGame : public ITwGame {
public:
    float step = 1.0f / 60.0f;
    render::IVeRwParticles* particles = nullptr;  // not held

    // Makes the class table hand out this object as TwGame. Call after the
    // game's classes are registered; Uninstall gives back the registered
    // record.
    void Install(const ClassRecord* original) {
        installed_ = this;
        original_ = original;
        RegisterModuleTable(kRecord, 1);
    }
    void Uninstall() {
        if (installed_ != this) return;
        installed_ = nullptr;
        if (original_) RegisterModuleTable({original_, 1}, 1);
    }
    virtual ~QuietGame() { Uninstall(); }

    VeResult QueryInterface(std::uint32_t, void** out) override {
        *out = this;
        return kVeOk;
    }
    std::uint32_t AddRef() override { return 2; }
    std::uint32_t Release() override { return 1; }
    VeResult Reserved3() override { return kVeOk; }
    VeResult Reserved4() override { return kVeOk; }
    VeResult Start(const game::MissionStartRecord*) override { return kVeFail; }
    VeResult Restart() override { return kVeFail; }
    VeResult End() override { return kVeOk; }
    VeResult Update() override { return kVeOk; }
    VeResult Render(TwViewCallback, void*) override { return kVeOk; }
    VeResult HandleEvent(const InputEvent*) override { return kVeOk; }
    std::int32_t GetResult() override { return 0; }
    VeResult AddObject(ITwObject*, std::int32_t, std::int32_t) override { return kVeOk; }
    VeResult SpawnArchetype(const char*, std::int32_t, ITwObject** out) override {
        if (out) *out = nullptr;
        return kVeFail;
    }
    float* GetStepTime() override { return &step; }
    void* GetAux() override { return nullptr; }
    ITwWeapons* GetWeapons() override { return nullptr; }
    VeResult Reserved17() override { return kVeOk; }
    VeResult Broadcast(std::int32_t, std::int32_t) override { return kVeOk; }
    VeResult Emit(std::int32_t system, const void* record, std::int32_t) override {
        return particles ? particles->Emit(system, static_cast<const render::Particle*>(record)) : kVeOk;
    }
    VeResult SetLandscape(ITwLandscape*) override { return kVeOk; }
    ITwObject* GetRandomPlayer() override { return nullptr; }
    ITwObject* FindById(std::int32_t) override { return nullptr; }
    ITwObject* FindNearest(std::int32_t, const gfx::V3d*) override { return nullptr; }
    float GetGroupAlive(std::int32_t) override { return 0; }
    VeResult ForEachAlive(std::int32_t selector, TwObjectVisitor, void*) override { return selector > 0 ? kVeFail : kVeOk; }
    std::int32_t GetScore() override { return 0; }
    VeResult DrawText(std::int32_t, std::int32_t, const char*) override { return kVeOk; }
    VeResult DrawCentredText(std::int32_t, const char*) override { return kVeOk; }
    VeResult AddFrameDraw(ITwObject*) override { return kVeFail; }
    std::int32_t GetCheat(std::int32_t) override { return 0; }
    float GetEnemyEndurance() override { return 1; }
    float GetDifficultyFactor() override { return 1; }

private:
    static VeResult CreateInstalled(IVeUnknown* outer, IVeUnknown** out) {
        if (outer || !installed_ || !out) return kVeFail;
        *out = installed_;
        return kVeOk;
    }
    static inline QuietGame* installed_ = nullptr;
    static constexpr ClassRecord kRecord[] = {
        {kClassTwGame, "Tarnwing - Game", "Tarnwing.Game.1.0", "Tarnwing.Game", &QuietGame::CreateInstalled, nullptr, kCategoryNone}};
    const ClassRecord* original_ = nullptr;
};

}  // namespace game
