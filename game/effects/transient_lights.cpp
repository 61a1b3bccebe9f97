// Transient lights: a table of 96 that fade over their short life. Weapons
// add flashes and explosions; a burning object refreshes its own light
// every step, so that light lives exactly as long as the fire. Each drawn
// frame the effects turn the table (and the wreck columns' fire glows) into
// a list of coloured point lights; the modern look takes the 16 nearest
// through the frame block. The faithful look shows none.

#include "game/effects/transient_lights.h"

#include <algorithm>
#include <cmath>

#include "gfx/core/matrix.h"
#include "render/gl/frame_block.h"

namespace game {
namespace {

// An explosion flares up over its first 50 ms.
constexpr float kExplosionFlareSeconds = 0.05f;
// Explosions light the ground from a little above their centre.
constexpr float kExplosionLightRaise = 8.0f;

float LightScale(const TransientLight& light, float clock) {
    const float e = light.age / light.lifetime;
    const float f = 1.0f - e;
    switch (light.kind) {
        case kLightFlash:
            return f;
        case kLightOwned:
            return Flicker(OwnerFlickerSeed(light.owner), clock) * (e < 0.5f ? 1.0f : 2.0f * f);
        default:
            return std::min(light.age / kExplosionFlareSeconds, 1.0f) * f * f;
    }
}

}  // namespace

float Flicker(std::uint32_t seed, float clock) {
    const float lo = float(seed % 65536u) * 0.0001f;
    const float hi = float(seed / 65536u) * 0.0001f;
    return 0.82f + 0.1f * std::sin(11.0f * clock + lo) + 0.06f * std::sin(23.7f * clock + hi) +
           0.04f * std::sin(41.3f * clock + 2.0f * lo);
}

std::uint32_t OwnerFlickerSeed(const void* owner) {
    return std::uint32_t(reinterpret_cast<std::uintptr_t>(owner)) * 0x9E3779B1u;
}

void TransientLights::Add(const TransientLight& light) {
    TransientLight added = light;
    added.age = 0;
    if (count_ < kMaxTransientLights) {
        lights_[std::size_t(count_++)] = added;
        return;
    }
    auto mostFaded = std::max_element(lights_.begin(), lights_.end(), [](const TransientLight& a, const TransientLight& b) {
        return a.age / a.lifetime < b.age / b.lifetime;
    });
    *mostFaded = added;
}

void TransientLights::Refresh(const void* owner, const gfx::V3d& position) {
    for (int i = 0; i < count_; ++i) {
        TransientLight& light = lights_[std::size_t(i)];
        if (light.kind == kLightOwned && light.owner == owner) {
            light.position = position;
            light.age = 0;
            return;
        }
    }
    Add({position, 60.0f, {1.6f, 0.7f, 0.22f}, 0, 0.4f, kLightOwned, owner});
}

void TransientLights::Age(float dt) {
    int kept = 0;
    for (int i = 0; i < count_; ++i) {
        TransientLight light = lights_[std::size_t(i)];
        light.age += dt;
        if (light.age < light.lifetime) lights_[std::size_t(kept++)] = light;
    }
    count_ = kept;
}

void TransientLights::AppendTo(FrameLightList& list, float clock) const {
    for (int i = 0; i < count_; ++i) {
        const TransientLight& light = lights_[std::size_t(i)];
        gfx::V3d position = light.position;
        if (light.kind == kLightExplosion) position.y += kExplosionLightRaise;
        list.Push({position, light.radius, gfx::Scale(light.colour, LightScale(light, clock))});
    }
}

int FillFrameBlockLights(const FrameLightList& list, const gfx::V3d& camera, render::FrameBlock& block) {
    // Reach distance of each light, then the 16 smallest.
    std::array<std::pair<float, int>, kMaxFrameLights> reach;
    for (int i = 0; i < list.count; ++i) {
        const FrameLight& light = list.lights[std::size_t(i)];
        const gfx::V3d offset = gfx::Sub(light.position, camera);
        reach[std::size_t(i)] = {std::sqrt(gfx::Dot(offset, offset)) - light.radius, i};
    }
    const int chosen = std::min(list.count, kFrameBlockLights);
    std::partial_sort(reach.begin(), reach.begin() + chosen, reach.begin() + list.count);
    for (int slot = 0; slot < chosen; ++slot) {
        const FrameLight& light = list.lights[std::size_t(reach[std::size_t(slot)].second)];
        float* where = block.localLight[2 * slot];
        where[0] = light.position.x;
        where[1] = light.position.y;
        where[2] = light.position.z;
        where[3] = light.radius;
        float* colour = block.localLight[2 * slot + 1];
        colour[0] = light.colour.x;
        colour[1] = light.colour.y;
        colour[2] = light.colour.z;
        colour[3] = 0;
    }
    block.localInfo[0] = float(chosen);
    return chosen;
}

}  // namespace game
