#pragma once
// The records the game emits into its seven particle systems, and the
// systems' identifiers. Each record starts with the component's 32-byte
// particle head.

#include <cstdint>

#include "render/particles/particles.h"

namespace game {

enum ParticleSystemId : std::int32_t {
    kParticlesMaroon = 1,  // dirt and explosion sprites
    kParticlesCloth = 3,
    kParticlesSmoke = 4,
    kParticlesClod = 5,   // falling clods
    kParticlesDebris = 7,  // burning debris
    kParticlesSparks = 8,  // smoke and sparks thrown by clods and debris
    kParticlesHit = 9,
};

// Systems 1 and 9: a sprite that fades with its life.
struct FadeParticle {
    render::Particle head;
    float life;  // seconds
    float fade;  // opacity byte = life x fade
};
static_assert(sizeof(FadeParticle) == 40);

// Systems 3, 4 and 8: smoke and cloth.
struct SmokeParticle {
    render::Particle head;
    float growth;  // size per second
    gfx::RGBAReal change;  // per second
    gfx::RGBAReal colour;  // 0 .. 1
    gfx::V3d velocity;
};
static_assert(sizeof(SmokeParticle) == 80);

// Systems 5 and 7: clods and debris that throw smoke into system 8.
struct ClodParticle {
    render::Particle head;
    gfx::V3d velocity;  // distance per step
    float emissionRate;  // per second
    float emissionAccumulator;
    union {
        const SmokeParticle* smoke;  // system 5: the template of what it throws
        struct {
            float life;
            float gravity;
        } debris;  // system 7
    };
};
static_assert(sizeof(ClodParticle) == 64);

}  // namespace game
