#pragma once
// Short-lived lights of muzzle flashes, explosions and burning objects, and
// the per-frame light list handed to the renderer. See transient_lights.cpp.

#include <array>
#include <cstdint>

#include "gfx/core/types.h"

namespace render {
struct FrameBlock;
}

namespace game {

inline constexpr int kMaxTransientLights = 96;
// Every transient light plus one fire glow per wreck column.
inline constexpr int kMaxFrameLights = kMaxTransientLights + 400;
// The frame block's room: two vectors per light.
inline constexpr int kFrameBlockLights = 16;

enum TransientLightKind { kLightExplosion = 0, kLightFlash = 1, kLightOwned = 2 };

struct TransientLight {
    gfx::V3d position{};
    float radius = 0;
    gfx::V3d colour{};  // may exceed 1
    float age = 0;
    float lifetime = 1;
    int kind = kLightExplosion;
    const void* owner = nullptr;
};

// A light as the renderer gets it for one frame.
struct FrameLight {
    gfx::V3d position{};
    float radius = 0;
    gfx::V3d colour{};
};

struct FrameLightList {
    std::array<FrameLight, kMaxFrameLights> lights{};
    int count = 0;
    void Clear() { count = 0; }
    void Push(const FrameLight& light) {
        if (count < kMaxFrameLights) lights[std::size_t(count++)] = light;
    }
};

// The flame flicker, 0.82 on average, of a light seeded by `seed` at the
// effect clock `clock` (seconds).
float Flicker(std::uint32_t seed, float clock);
// The flicker seed of a light an object keeps alive.
std::uint32_t OwnerFlickerSeed(const void* owner);

class TransientLights {
public:
    // Appends a light at age 0; a full table gives up its most faded one.
    void Add(const TransientLight& light);
    // Moves the owner's light there and makes it young again, or adds one.
    void Refresh(const void* owner, const gfx::V3d& position);
    // Ages every light by dt; lights at the end of their life go.
    void Age(float dt);
    // Each light at its present brightness.
    void AppendTo(FrameLightList& list, float clock) const;
    void Clear() { count_ = 0; }

    int count() const { return count_; }
    const TransientLight& at(int index) const { return lights_[std::size_t(index)]; }

private:
    std::array<TransientLight, kMaxTransientLights> lights_{};
    int count_ = 0;
};

// Writes the lights whose reach comes nearest the camera (distance minus
// radius), at most 16, into the block's local lights and their count into
// localInfo.x. Returns the count.
int FillFrameBlockLights(const FrameLightList& list, const gfx::V3d& camera, render::FrameBlock& block);

}  // namespace game
