#pragma once
// The game object (class TwGame, interface ITwGame, id 37): what the menu
// flow drives a mission through, a singleton. See tw_game.cpp.

#include <cstdint>

#include "game/game_object/itw_game.h"
#include "game/settings/mission_start.h"

// Every slot of ITwGame logging its "not ported" line (not_ported_game.cpp):
// a base for stand-ins that refuse missions. Start fails, so the menus
// return from a mission request at once; the rest do nothing.
class TwGameSlots : public ITwGame {
public:
    VeResult Reserved3() override;
    VeResult Reserved4() override;
    VeResult Start(const game::MissionStartRecord* record) override;
    VeResult Restart() override;
    VeResult End() override;
    VeResult Update() override;
    VeResult Render(TwViewCallback callback, void* user) override;
    VeResult HandleEvent(const InputEvent* event) override;
    std::int32_t GetResult() override;
    VeResult AddObject(ITwObject* object, std::int32_t kindMask, std::int32_t flags) override;
    VeResult SpawnArchetype(const char* name, std::int32_t kindMask, ITwObject** out) override;
    float* GetStepTime() override;
    void* GetAux() override;
    ITwWeapons* GetWeapons() override;
    VeResult Reserved17() override;
    VeResult Broadcast(std::int32_t message, std::int32_t kindMask) override;
    VeResult Emit(std::int32_t system, const void* record, std::int32_t unused) override;
    VeResult SetLandscape(ITwLandscape* landscape) override;
    ITwObject* GetRandomPlayer() override;
    ITwObject* FindById(std::int32_t id) override;
    ITwObject* FindNearest(std::int32_t selector, const gfx::V3d* position) override;
    float GetGroupAlive(std::int32_t group) override;
    VeResult ForEachAlive(std::int32_t selector, TwObjectVisitor visitor, void* user) override;
    std::int32_t GetScore() override;
    VeResult DrawText(std::int32_t x, std::int32_t y, const char* text) override;
    VeResult DrawCentredText(std::int32_t y, const char* text) override;
    VeResult AddFrameDraw(ITwObject* object) override;
    std::int32_t GetCheat(std::int32_t which) override;
    float GetEnemyEndurance() override;
    float GetDifficultyFactor() override;
};

// Create function of the class record "Tarnwing - Game".
VeResult CreateTwGame(IVeUnknown* outer, IVeUnknown** out);
