// RwParticles' pools without drawing: system limits, emission into full
// pools, updates that kill, limits and resets.

#include <gtest/gtest.h>

#include "render/particles/particles.h"

namespace {

using render::IVeRwParticles;
using render::Particle;
using render::ParticleSystemDesc;

// Owns one RwParticles object for a test: it is created through CreateRwParticles and released
// when the test ends.
struct Particles {
    IVeRwParticles* p = nullptr;
    Particles() {
        IVeUnknown* unknown = nullptr;
        EXPECT_EQ(render::CreateRwParticles(nullptr, &unknown), kVeOk);
        p = static_cast<IVeRwParticles*>(unknown);
    }
    ~Particles() { p->Release(); }
};

// A live-size particle at x on the axis, with every other field zeroed.
Particle At(float x) {
    Particle particle = {};
    particle.position = {x, 0, 0};
    particle.size = 1;
    return particle;
}

// The system table fills at kMaxParticleSystems entries, and any further identifier is refused.
// RemoveAllSystems empties the table, so 7 fits again, but the same identifier cannot be added
// twice.
TEST(Particles, SystemLimitsAndBadDescriptions) {
    Particles particles;
    ParticleSystemDesc desc;
    for (int id = 0; id < render::kMaxParticleSystems; ++id) ASSERT_EQ(particles.p->AddSystem(id, &desc, 4), kVeOk) << id;
    EXPECT_EQ(particles.p->AddSystem(100, &desc, 4), kVeFail) << "a 33rd system";
    particles.p->RemoveAllSystems();
    ASSERT_EQ(particles.p->AddSystem(7, &desc, 4), kVeOk);
    EXPECT_EQ(particles.p->AddSystem(7, &desc, 4), kVeFail) << "an identifier twice";

    struct Case {
        const char* what;
        std::int32_t recordSize;
        std::int32_t capacity;
    };
    // Record sizes 16 and 36 are refused. The capacity cases use 32, which passes the record
    // check, so only the capacity fails there.
    const Case bad[] = {
        {"record smaller than the head", 16, 4},
        {"record not a multiple of the head's alignment", 36, 4},
        {"no capacity", 32, 0},
        {"more than 16-bit indices reach", 32, render::kMaxParticlesPerSystem + 1},
    };
    for (const Case& c : bad) {
        ParticleSystemDesc odd;
        odd.recordSize = c.recordSize;
        EXPECT_EQ(particles.p->AddSystem(50, &odd, c.capacity), kVeFail) << c.what;
    }
    EXPECT_EQ(particles.p->AddSystem(51, nullptr, 4), kVeFail);
}

// Emitting fails with no systems or an unknown identifier. A full pool does not refuse: with
// capacity 1 the second emit replaces the first, and the live count stays 1.
TEST(Particles, EmitIntoUnknownOrFullSystems) {
    Particles particles;
    const Particle record = At(1);
    EXPECT_EQ(particles.p->Emit(1, &record), kVeFail) << "no systems at all";
    ParticleSystemDesc desc;
    ASSERT_EQ(particles.p->AddSystem(1, &desc, 1), kVeOk);
    EXPECT_EQ(particles.p->Emit(2, &record), kVeFail);

    ASSERT_EQ(particles.p->Emit(1, &record), kVeOk);
    const Particle second = At(2);
    ASSERT_EQ(particles.p->Emit(1, &second), kVeOk) << "a full pool of one is overwritten";
    EXPECT_EQ(render::LiveParticleCount(particles.p, 1), 1);

    // The overwritten particle is the one the update sees.
    static float seenX;
    seenX = 0;
    ParticleSystemDesc watching;
    // Returning 0 keeps the particle alive.
    watching.update = [](Particle* p) {
        seenX = p->position.x;
        return std::int32_t(0);
    };
    ASSERT_EQ(particles.p->AddSystem(3, &watching, 1), kVeOk);
    particles.p->Emit(3, &record);
    particles.p->Emit(3, &second);
    particles.p->Update();
    EXPECT_EQ(seenX, 2.0f);
}

// Returning −1 from update removes the particle. The kill callback runs once for each of the 7
// particles, while the alive flag is still set.
TEST(Particles, AnUpdateReturningMinusOneEmptiesTheSystemAndKillsEachOnce) {
    Particles particles;
    static int kills;
    kills = 0;
    ParticleSystemDesc desc;
    desc.update = [](Particle*) { return std::int32_t(-1); };
    desc.kill = [](Particle* p) {
        EXPECT_TRUE(p->flags & render::kParticleAlive) << "killed while still alive";
        ++kills;
    };
    ASSERT_EQ(particles.p->AddSystem(4, &desc, 10), kVeOk);
    for (int i = 0; i < 7; ++i) {
        const Particle record = At(float(i));
        particles.p->Emit(4, &record);
    }
    EXPECT_EQ(render::LiveParticleCount(particles.p, 4), 7);
    particles.p->Update();
    EXPECT_EQ(render::LiveParticleCount(particles.p, 4), 0);
    EXPECT_EQ(kills, 7);
    // The freed particles are reused: ten fit again without recycling.
    for (int i = 0; i < 10; ++i) {
        const Particle record = At(float(i));
        particles.p->Emit(4, &record);
    }
    EXPECT_EQ(render::LiveParticleCount(particles.p, 4), 10);
}

TEST(Particles, SelectiveKillsKeepTheOthersLinked) {
    Particles particles;
    ParticleSystemDesc desc;
    // Particles 0 to 8 are emitted and the even ones (0, 2, 4, 6, 8) are killed, which leaves 1,
    // 3, 5 and 7 live.
    desc.update = [](Particle* p) { return std::int32_t(int(p->position.x) % 2 == 0 ? -1 : 0); };
    ASSERT_EQ(particles.p->AddSystem(1, &desc, 10), kVeOk);
    for (int i = 0; i < 9; ++i) {
        const Particle record = At(float(i));
        particles.p->Emit(1, &record);
    }
    particles.p->Update();
    EXPECT_EQ(render::LiveParticleCount(particles.p, 1), 4);
}

TEST(Particles, ActiveLimitAndReset) {
    Particles particles;
    ParticleSystemDesc desc;
    ASSERT_EQ(particles.p->AddSystem(1, &desc, 5), kVeOk);
    // The limit must lie between 0 and the capacity, 5, and belong to an existing system. So 6, −1
    // and system 2 are refused, while 0 and 5 are accepted.
    EXPECT_EQ(particles.p->SetActiveLimit(1, 6), kVeFail);
    EXPECT_EQ(particles.p->SetActiveLimit(1, -1), kVeFail);
    EXPECT_EQ(particles.p->SetActiveLimit(2, 1), kVeFail);
    EXPECT_EQ(particles.p->SetActiveLimit(1, 0), kVeOk);
    EXPECT_EQ(particles.p->SetActiveLimit(1, 5), kVeOk);
    for (int i = 0; i < 5; ++i) {
        const Particle record = At(float(i));
        particles.p->Emit(1, &record);
    }
    EXPECT_EQ(particles.p->ResetAll(), kVeOk);
    EXPECT_EQ(render::LiveParticleCount(particles.p, 1), 0);
    // LiveParticleCount gives −1 for a system identifier that does not exist.
    EXPECT_EQ(render::LiveParticleCount(particles.p, 9), -1);
}

}  // namespace
