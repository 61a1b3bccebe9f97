#pragma once
// ITwLandscape (interface 39): a loaded map's operations in their slot
// order. See tw_landscape.cpp.

#include <cstdint>

#include "framework/unknown.h"
#include "gfx/core/types.h"

namespace gfx {
struct Camera;
struct World;
}  // namespace gfx

// What RayTest found: the nearest ground point the segment meets.
struct TwGroundHit {
    std::int32_t hit = 0;  // 1 when the ground was met
    float fraction = 0;    // along the segment, 0 .. 1
    gfx::V3d point = {};
    gfx::V3d normal = {};
};

struct ITwLandscape : IVeUnknown {
    virtual VeResult Reserved3() = 0;
    virtual VeResult Reserved4() = 0;
    // Loads maps\<name>\map.ini and its world; kVeFail (logged) when it cannot.
    virtual VeResult Load(const char* name) = 0;
    virtual VeResult End() = 0;
    // An old direct world loader: only logs that it should not be called.
    virtual VeResult LoadWorldDirect(const char* path) = 0;
    virtual gfx::World* GetWorld() = 0;
    // Sky box and fog for the camera about to draw the world.
    virtual VeResult Draw(gfx::Camera* camera) = 0;
    virtual VeResult Reserved10() = 0;
    // The nearest ground point on the segment into `point`: kVeOk when
    // there is one, kVeNotFound (point untouched) when not.
    virtual VeResult RayNearest(const gfx::Line* segment, gfx::V3d* point) = 0;
    virtual VeResult RayTest(const gfx::Line* segment, TwGroundHit* hit) = 0;
    // Where along the segment the ground is met; 0 when it is not.
    virtual float RayFraction(const gfx::Line* segment) = 0;
    virtual gfx::RGBA GetFogColour() = 0;
};
