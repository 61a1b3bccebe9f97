// The game's particle update functions: fading sprites, smoke and cloth
// running out of opacity, clods falling and throwing smoke, debris
// burning and throwing sparks.

#include <gtest/gtest.h>

#include "game/particles/particle_updates.h"

namespace {

using namespace game;

// Sets a 0.1 step and a particle set whose sparks system holds smoke-sized records in 100 slots,
// then hands both to the update functions. The step is passed by address, so the update functions
// read its current value. The destructor clears that context before the particles are released.
struct Context {
    float step = 0.1f;
    render::IVeRwParticles* particles = nullptr;
    Context() {
        IVeUnknown* unknown = nullptr;
        render::CreateRwParticles(nullptr, &unknown);
        particles = static_cast<render::IVeRwParticles*>(unknown);
        render::ParticleSystemDesc sparks;
        sparks.recordSize = sizeof(SmokeParticle);
        particles->AddSystem(kParticlesSparks, &sparks, 100);
        SetParticleContext(&step, particles);
    }
    ~Context() {
        SetParticleContext(nullptr, nullptr);
        particles->Release();
    }
};

TEST(GameParticles, FadingSpritesLoseOpacityWithTheirLife) {
    Context context;
    FadeParticle sprite = {};
    sprite.life = 0.5f;
    sprite.fade = 512;
    // Life 0.5 minus the 0.1 step leaves 0.4, and 0.4 × 512 = 204.8 gives alpha 204. Three more
    // steps leave 0.1, which gives 51.
    EXPECT_EQ(UpdateFadeParticle(&sprite.head), 0);
    EXPECT_EQ(sprite.head.colour.a, 204);  // 0.4 x 512, kept within a byte
    for (int i = 0; i < 3; ++i) UpdateFadeParticle(&sprite.head);
    EXPECT_EQ(sprite.head.colour.a, std::uint8_t(0.1f * 512));
    UpdateFadeParticle(&sprite.head);  // about 0 left
    EXPECT_LT(UpdateFadeParticle(&sprite.head), 0);
}

TEST(GameParticles, SmokeDiesWhenItsOpacityPassesBelowZero) {
    Context context;
    SmokeParticle smoke = {};
    smoke.colour = {0.9f, 0.9f, 0.9f, 0.25f};
    smoke.change = {-0.1f, 0.5f, 0, -1.0f};
    smoke.velocity = {0, 15, 0};
    smoke.growth = 1;
    smoke.head.size = 2;
    // One 0.1 step moves y by 15 × 0.1 to 1.5, grows the size by 1 × 0.1 to 2.1 and lowers alpha
    // from 0.25 to 0.15.
    EXPECT_EQ(UpdateSmokeParticle(&smoke.head), 0);
    EXPECT_NEAR(smoke.head.position.y, 1.5f, 1e-5f);
    EXPECT_NEAR(smoke.head.size, 2.1f, 1e-5f);
    EXPECT_EQ(smoke.head.colour.r, std::uint8_t(0.89f * 255 + 0.5f)) << "0.9 - 0.1 per second x 0.1 s";
    // Green rises by 0.5 × 0.1 per step from 0.9 to 1.0 after two steps, where it stops at 255.
    EXPECT_EQ(UpdateSmokeParticle(&smoke.head), 0);
    EXPECT_EQ(smoke.head.colour.g, 255) << "kept within 0 .. 1";
    EXPECT_LT(UpdateSmokeParticle(&smoke.head), 0) << "0.25 - 3 x 0.1 is below 0";
}

TEST(GameParticles, ClodsFallPerStepAndThrowTheirSmokeTemplate) {
    Context context;
    SmokeParticle puff = {};
    puff.colour = {0.5f, 0.5f, 0.5f, 1};
    ClodParticle clod = {};
    clod.head.position = {0, 150, 0};
    clod.velocity = {1, 2, 0};
    clod.emissionRate = 20;
    clod.smoke = &puff;
    // Emission of 20 per second over a 0.1 step throws two puffs from the smoke template into the
    // sparks system and leaves the accumulator at 0. Velocity.y drops from 2 to 1.9.
    EXPECT_EQ(UpdateClodParticle(&clod.head), 0);
    EXPECT_FLOAT_EQ(clod.head.position.x, 1) << "a distance per step, not scaled by the step";
    EXPECT_FLOAT_EQ(clod.velocity.y, 1.9f);
    EXPECT_EQ(render::LiveParticleCount(context.particles, kParticlesSparks), 2) << "0.1 s x 20 per second";
    EXPECT_EQ(clod.emissionAccumulator, 0.0f);
    clod.head.position.y = 97;  // 98.9 after the step
    EXPECT_LT(UpdateClodParticle(&clod.head), 0) << "below height 100";
}

TEST(GameParticles, DebrisBurnsOutAndThrowsSparks) {
    Context context;
    ClodParticle debris = {};
    debris.velocity = {0, 1, 0};
    debris.emissionRate = 10;
    debris.debris.life = 0.15f;
    debris.debris.gravity = -10;
    // The life of 0.15 gives alpha 0.15 × 255 = 38, and gravity -10 over 0.1 s takes velocity.y
    // from 1 to 0. An emission rate of 10 per second throws one spark, and a second step takes the
    // life below zero.
    EXPECT_EQ(UpdateDebrisParticle(&debris.head), 0);
    EXPECT_EQ(debris.head.colour.a, std::uint8_t(0.15f * 255));
    EXPECT_FLOAT_EQ(debris.velocity.y, 0.0f);
    EXPECT_EQ(render::LiveParticleCount(context.particles, kParticlesSparks), 1);
    EXPECT_LT(UpdateDebrisParticle(&debris.head), 0);
}

// Works without SetParticleContext. Each of the seven ids starts empty and accepts an active limit
// equal to its capacity but not one above it.
TEST(GameParticles, TheSevenSystemsAreAddedEvenWithoutTheirPictures) {
    IVeUnknown* unknown = nullptr;
    render::CreateRwParticles(nullptr, &unknown);
    auto* particles = static_cast<render::IVeRwParticles*>(unknown);
    EXPECT_EQ(AddGameParticleSystems(particles), kVeOk);
    const struct {
        std::int32_t id;
        int capacity;
    } systems[] = {{1, 50}, {9, 50}, {4, 300}, {5, 100}, {7, 100}, {8, 100}, {3, 50}};
    for (const auto& s : systems) {
        EXPECT_EQ(render::LiveParticleCount(particles, s.id), 0) << s.id;
        EXPECT_EQ(particles->SetActiveLimit(s.id, s.capacity), kVeOk) << s.id;
        EXPECT_EQ(particles->SetActiveLimit(s.id, s.capacity + 1), kVeFail) << s.id;
    }
    EXPECT_EQ(AddGameParticleSystems(particles), kVeFail) << "the identifiers are taken";
    particles->Release();
}

}  // namespace
