#pragma once
// RwParticles (class 55, interface 27): fixed pools of camera-facing sprites.
// See particles.cpp.

#include <cstdint>

#include "framework/unknown.h"
#include "gfx/core/types.h"

namespace gfx {
struct Camera;
struct Texture;
}  // namespace gfx

namespace render {

constexpr std::uint32_t kParticleAlive = 1;

// The head of every particle record; the owner's own fields follow it.
struct Particle {
    std::uint32_t flags;
    gfx::V3d position;
    float size;  // half the sprite's width
    gfx::RGBA colour;
    Particle* next;
};
static_assert(sizeof(Particle) == 32 || sizeof(void*) != 8, "the record head is 32 bytes");

// Negative kills the particle.
using ParticleUpdate = std::int32_t (*)(Particle* particle);
using ParticleKill = void (*)(Particle* particle);

struct ParticleSystemDesc {
    gfx::Texture* texture = nullptr;  // the system keeps a reference
    std::int32_t sourceBlend = 5;
    std::int32_t destinationBlend = 6;
    std::int32_t recordSize = sizeof(Particle);  // at least the head
    ParticleUpdate update = nullptr;
    ParticleKill kill = nullptr;
};

constexpr int kMaxParticleSystems = 32;
// Three 16-bit indices per particle in one draw.
constexpr int kMaxParticlesPerSystem = 65535 / 3;

struct IVeRwParticles : IVeUnknown {
    virtual VeResult Init() = 0;
    virtual VeResult RemoveAllSystems() = 0;
    // kVeFail with 32 systems, a used identifier, no description, a record
    // smaller than the head or a capacity outside 1 .. kMaxParticlesPerSystem;
    // kVeOutOfMemory (nothing added) when the pool cannot be allocated.
    virtual VeResult AddSystem(std::int32_t id, const ParticleSystemDesc* desc, std::int32_t capacity) = 0;
    virtual VeResult Update() = 0;
    // Null: the current camera.
    virtual VeResult Draw(gfx::Camera* camera) = 0;
    virtual VeResult SetActiveLimit(std::int32_t id, std::int32_t limit) = 0;
    // Copies the system's record size from `record`.
    virtual VeResult Emit(std::int32_t id, const Particle* record) = 0;
    virtual VeResult ResetAll() = 0;
};

// Create function of the class record "Vesta - Renderware Particles".
VeResult CreateRwParticles(IVeUnknown* outer, IVeUnknown** out);

// What one system holds now, for tests and benchmarks: -1 when the
// identifier names no system.
int LiveParticleCount(IVeRwParticles* particles, std::int32_t id);
// Sprites the last Draw sent, over all systems.
int LastDrawnSpriteCount(IVeRwParticles* particles);

}  // namespace render
