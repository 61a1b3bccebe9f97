#pragma once
// ITwGame (interface 37): the in-mission game object's operations in their
// slot order, as every game object reaches the game. The game loop
// implements them; objects, weapons and cameras call the few they need
// (the step length, lookups by identifier and group, the per-frame draw
// list, the weapons and the particle emitter).

#include <cstdint>

#include "framework/unknown.h"
#include "gfx/core/types.h"
#include "platform/input/input_event.h"

namespace gfx {
struct Raster;
}

struct ITwObject;
struct ITwLandscape;
struct ITwWeapons;
namespace game {
struct MissionStartRecord;
}

// Calls back for one live object; a failure stops the walk.
using TwObjectVisitor = VeResult (*)(ITwObject* object, void* user);
// Told each view's camera raster after the view is drawn.
using TwViewCallback = void (*)(gfx::Raster* cameraRaster, void* user);

struct ITwGame : IVeUnknown {
    virtual VeResult Reserved3() = 0;
    virtual VeResult Reserved4() = 0;
    virtual VeResult Start(const game::MissionStartRecord* record) = 0;
    virtual VeResult Restart() = 0;
    virtual VeResult End() = 0;
    virtual VeResult Update() = 0;
    virtual VeResult Render(TwViewCallback callback, void* user) = 0;
    virtual VeResult HandleEvent(const InputEvent* event) = 0;
    virtual std::int32_t GetResult() = 0;
    virtual VeResult AddObject(ITwObject* object, std::int32_t kindMask, std::int32_t flags) = 0;
    virtual VeResult SpawnArchetype(const char* name, std::int32_t kindMask, ITwObject** out) = 0;
    // The step length every object reads for the current step (null before
    // the game runs).
    virtual float* GetStepTime() = 0;
    virtual void* GetAux() = 0;
    virtual ITwWeapons* GetWeapons() = 0;
    virtual VeResult Reserved17() = 0;
    virtual VeResult Broadcast(std::int32_t message, std::int32_t kindMask) = 0;
    // Forwards a particle record to the particle system `system`.
    virtual VeResult Emit(std::int32_t system, const void* record, std::int32_t unused) = 0;
    virtual VeResult SetLandscape(ITwLandscape* landscape) = 0;
    virtual ITwObject* GetRandomPlayer() = 0;
    virtual ITwObject* FindById(std::int32_t identifier) = 0;
    // selector > 0: FindById; else the nearest live member of group -selector.
    virtual ITwObject* FindNearest(std::int32_t selector, const gfx::V3d* position) = 0;
    virtual float GetGroupAlive(std::int32_t group) = 0;
    // Every live member of group -selector; selector > 0 fails.
    virtual VeResult ForEachAlive(std::int32_t selector, TwObjectVisitor visitor, void* user) = 0;
    virtual std::int32_t GetScore() = 0;
    virtual VeResult DrawText(std::int32_t x, std::int32_t y, const char* text) = 0;
    virtual VeResult DrawCentredText(std::int32_t y, const char* text) = 0;
    // Lists an object whose hit flash runs, drawn tinted red after the
    // landscape; kVeFail when 64 are listed.
    virtual VeResult AddFrameDraw(ITwObject* object) = 0;
    virtual std::int32_t GetCheat(std::int32_t which) = 0;
    virtual float GetEnemyEndurance() = 0;
    virtual float GetDifficultyFactor() = 0;
};

// The game's step length, 0 without a game or before it runs.
inline float StepLength(ITwGame* game) {
    const float* step = game ? game->GetStepTime() : nullptr;
    return step ? *step : 0.0f;
}
