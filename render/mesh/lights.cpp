// Light gathering follows the original renderer: ambient lights add up,
// directional lights come first, and point lights fill the remaining slots
// when their sphere of reach overlaps the atomic's bounding sphere. A
// directional light shines along its frame's "at" vector; a point light
// sits at its frame's position.

#include "render/mesh/lights.h"

#include <cmath>

#include "gfx/core/frame.h"
#include "gfx/core/light.h"
#include "gfx/core/world.h"

namespace render {

namespace {

// A null light, or one without the atomics flag, never counts.
bool LightsAtomics(const gfx::Light* light) { return light && (light->object.flags & gfx::kLightLightsAtomics); }

// A light without a frame gets the identity matrix, so a point light then sits at the origin and a
// directional light shines along the identity's "at" axis.
gfx::Matrix LightMatrix(const gfx::Light* light) {
    return light->object.frame ? *gfx::GetFrameWorldMatrix(light->object.frame) : gfx::IdentityMatrix();
}

void Put(float out[3], gfx::V3d v) { out[0] = v.x, out[1] = v.y, out[2] = v.z; }

// Callers must check count < kMaxLights first, because this writes the next slot unguarded. The
// type is stored as a float so each slot holds only floats.
void Add(LightSet& set, const gfx::Light* light, MeshLightType type) {
    LightSet::Light& slot = set.lights[set.count++];
    const gfx::Matrix matrix = LightMatrix(light);
    slot.type = float(type);
    slot.radius = light->radius;
    slot.colour[0] = light->colour.r, slot.colour[1] = light->colour.g, slot.colour[2] = light->colour.b;
    Put(slot.position, matrix.pos);
    Put(slot.direction, matrix.at);
}

}  // namespace

// Only the first count slots are compared. Each slot is read as a run of floats starting at its
// type, which relies on the Light record holding floats alone (13 of them).
bool SameLights(const LightSet& a, const LightSet& b) {
    if (a.count != b.count) return false;
    if (a.ambient[0] != b.ambient[0] || a.ambient[1] != b.ambient[1] || a.ambient[2] != b.ambient[2]) return false;
    for (int i = 0; i < a.count; ++i) {
        const float* x = &a.lights[i].type;
        const float* y = &b.lights[i].type;
        for (size_t k = 0; k < sizeof(LightSet::Light) / sizeof(float); ++k)
            if (x[k] != y[k]) return false;
    }
    return true;
}

// Without a world the set stays empty with zero ambient. Ambient lights are summed even without
// normals, while directional lights need normals and a free slot.
LightSet GatherLights(const LightQuery& query) {
    LightSet set;
    const gfx::World* world = query.world;
    if (!world) return set;
    for (const gfx::Light* light : world->globalLights) {
        if (!LightsAtomics(light)) continue;
        if (light->object.subType == gfx::kLightAmbient) {
            set.ambient[0] += light->colour.r;
            set.ambient[1] += light->colour.g;
            set.ambient[2] += light->colour.b;
        } else if (light->object.subType == gfx::kLightDirectional && query.hasNormals && set.count < kMaxLights) {
            Add(set, light, kMeshLightDirectional);
        }
    }
    // Point lights need normals and an atomic in this world. Directional lights already fill the
    // first slots, so point lights only get what is left.
    if (!query.atomicInWorld || !query.hasNormals) return set;
    for (const gfx::Light* light : world->localLights) {
        if (set.count >= kMaxLights) break;
        if (!LightsAtomics(light) || light->object.subType != gfx::kLightPoint) continue;
        const gfx::V3d offset = gfx::Sub(LightMatrix(light).pos, query.sphere.center);
        const float distance = std::sqrt(gfx::Dot(offset, offset));
        // For example, with a sphere radius of 2 and a light radius of 3, a light 4.9 away is
        // added, but one exactly 5 away is not.
        if (distance < query.sphere.radius + light->radius) Add(set, light, kMeshLightPoint);
    }
    return set;
}

}  // namespace render
