#pragma once
// One particle system's pool: storage, live and free lists, and the draw
// buffers sized when the system is added. Shared by the component's slots
// and its drawing.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/core/immediate.h"
#include "render/particles/particles.h"

namespace render {

struct ParticleSystem {
    std::int32_t id = 0;
    ParticleSystemDesc desc;
    int capacity = 0;
    int activeLimit = 0;
    std::unique_ptr<std::byte[]> storage;
    Particle* live = nullptr;
    Particle* free = nullptr;
    std::vector<gfx::Im3DVertex> vertices;  // 3 per particle
    std::vector<std::uint16_t> indices;     // 3 per particle, 0 .. 3n-1

    Particle* At(int index) {
        return reinterpret_cast<Particle*>(storage.get() + std::size_t(index) * std::size_t(desc.recordSize));
    }
    // Every particle free, in storage order.
    void Clear();
};

// Sends one indexed triangle list per system; returns the sprites sent.
int DrawParticleSystems(std::vector<std::unique_ptr<ParticleSystem>>& systems, gfx::Camera* camera);

}  // namespace render
