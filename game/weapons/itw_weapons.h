#pragma once
// ITwWeapons (interface 43): every projectile of a mission, in slot order.
// See tw_weapons.cpp.

#include <cstdint>

#include "framework/unknown.h"
#include "gfx/core/matrix.h"

namespace gfx {
struct Camera;
}

struct ITwObject;

struct ITwWeapons : IVeUnknown {
    virtual VeResult ClearLandscapeLink() = 0;
    virtual VeResult ReleaseLandscape() = 0;
    // Reads the ordnance table and loads the effect sounds; kVeFail
    // without objects\ordinance\ordinance.ini.
    virtual VeResult Init() = 0;
    // Frees every projectile, the ordnance models and sprites.
    virtual VeResult End() = 0;
    // Common properties: 6 the world, 8 the landscape.
    virtual VeResult SetProperty(std::int32_t number, const void* value) = 0;
    virtual VeResult GetProperty(std::int32_t number, void** out) = 0;
    // Bullet tracers, at `weight` (0 .. 1) between the last two steps.
    virtual VeResult Draw(gfx::Camera* camera, float weight) = 0;
    // One 1/60 s sub-step (the game's step length).
    virtual VeResult Update() = 0;
    virtual VeResult Reserved11() = 0;
    virtual VeResult Reserved12() = 0;
    virtual VeResult Reserved13() = 0;
    // kVeFail for a kind the table does not have.
    virtual VeResult Fire(std::int32_t kind, const gfx::Matrix* launch, const gfx::V3d* launchVelocity,
                          ITwObject* owner) = 0;
    // Removes every projectile and reloads the effect sounds.
    virtual VeResult Reset() = 0;
    // Before each step: every projectile's position becomes its previous one.
    virtual VeResult KeepPreviousPositions() = 0;
};
