#pragma once
// The lights that reach an atomic. See mesh_lights.cpp.

#include "render/mesh/types.h"

namespace gfx {
struct World;
}

namespace render {

struct LightQuery {
    const gfx::World* world = nullptr;  // the current world, else the atomic's
    bool atomicInWorld = false;         // the atomic belongs to that world
    bool hasNormals = false;
    gfx::Sphere sphere = {{0, 0, 0}, 0};  // the atomic's world bounding sphere
};

// Ambient lights summed; directional lights (with normals), then point
// lights whose reach touches the sphere (with normals, in this world only),
// at most kMaxLights in all. Only lights flagged to light atomics count.
LightSet GatherLights(const LightQuery& query);

}  // namespace render
