// The game's particle systems: seven pools registered at mission start,
// each with source-alpha blending and a picture-plus-mask texture, and the
// per-particle update functions the component calls every step. Fading
// sprites (dirt, explosions, hits) live by a clock; smoke and cloth grow,
// drift and change colour until their opacity runs out; clods fall and
// debris burns, both throwing puffs or sparks into system 8.

#include "game/particles/particle_updates.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gfx/core/matrix.h"
#include "gfx/core/texture.h"
#include "startup/random.h"

namespace game {
namespace {

// Both are set by SetParticleContext. The step is read through the pointer on every update; with
// none set it reads as 0, so lives, growth and colour changes stop.
const float* gStep = nullptr;
render::IVeRwParticles* gParticles = nullptr;

float ParticleStep() { return gStep ? *gStep : 0.0f; }

// Uniform in lo .. hi from the game's random source.
float ParticleRandom(float lo, float hi) { return lo + (hi - lo) * float(NextRandom()) / 32767.0f; }

struct SystemSpec {
    ParticleSystemId id;
    const char* picture;
    std::int32_t recordSize;
    std::int32_t capacity;
    render::ParticleUpdate update;
};
// Systems are registered in this order. System 7 reuses the clod picture and system 8 the smoke
// picture, each with its own capacity in records.
constexpr SystemSpec kSystems[] = {
    {kParticlesMaroon, "maroon", sizeof(FadeParticle), 50, &UpdateFadeParticle},
    {kParticlesHit, "hit", sizeof(FadeParticle), 50, &UpdateFadeParticle},
    {kParticlesSmoke, "smoke", sizeof(SmokeParticle), 300, &UpdateSmokeParticle},
    {kParticlesClod, "clod", sizeof(ClodParticle), 100, &UpdateClodParticle},
    {kParticlesDebris, "clod", sizeof(ClodParticle), 100, &UpdateDebrisParticle},
    {kParticlesSparks, "smoke", sizeof(SmokeParticle), 100, &UpdateSmokeParticle},
    {kParticlesCloth, "cloth", sizeof(SmokeParticle), 50, &UpdateSmokeParticle},
};

// Clods are dropped once their height falls below this.
constexpr float kClodLowestHeight = 100.0f;

// Rounds to nearest: 0.5 gives 128.
std::uint8_t Byte(float component) { return std::uint8_t(component * 255.0f + 0.5f); }

// Throws `accumulator x rate` records into the sparks system once that
// reaches 1, restarting the count.
template <class MakeRecord>
void EmitByRate(ClodParticle* clod, float dt, MakeRecord make) {
    // With rate 20 and steps of 0.02, the product runs 0.4, 0.8, 1.2: the third step throws one
    // record and drops the remaining 0.2.
    clod->emissionAccumulator += dt;
    const int count = int(clod->emissionAccumulator * clod->emissionRate);
    if (count < 1) return;
    clod->emissionAccumulator = 0;
    // The count restarts even with no particle component, so no burst builds up for later.
    if (!gParticles) return;
    for (int i = 0; i < count; ++i) {
        SmokeParticle record = make();
        // Every thrown record starts at the clod's current position, whatever the template holds.
        record.head.position = clod->head.position;
        gParticles->Emit(kParticlesSparks, &record.head);
    }
}

// Orange-yellow sparks lose 0.2 opacity a second, so one starting at 1 lasts 5 seconds. They fly
// up at up to 12 a second and drift sideways at up to 1.5.
SmokeParticle Spark() {
    SmokeParticle spark = {};
    spark.colour = {1.0f, ParticleRandom(0.5f, 0.7f), 0.1f, 1.0f};
    spark.change = {-0.5f, -0.5f, -0.2f, -0.2f};
    spark.head.size = 0.5f;
    spark.growth = 1.0f;
    spark.velocity = {ParticleRandom(-1.5f, 1.5f), ParticleRandom(0.0f, 12.0f), ParticleRandom(-1.5f, 1.5f)};
    SetSmokeColourBytes(&spark);
    return spark;
}

}  // namespace

void SetParticleContext(const float* stepLength, render::IVeRwParticles* particles) {
    gStep = stepLength;
    gParticles = particles;
}

VeResult AddGameParticleSystems(render::IVeRwParticles* particles) {
    if (!particles) return kVeFail;
    // The image path is restored afterwards so later texture reads keep their folder; if none was
    // set, it returns to an empty path.
    const std::string previousPath = gfx::GetImagePath() ? gfx::GetImagePath() : "";
    gfx::SetImagePath(".\\objects\\particles\\");
    VeResult result = kVeOk;
    for (const SystemSpec& spec : kSystems) {
        // Each mask is the picture name plus m, for example smoke and smokem.
        const std::string mask = std::string(spec.picture) + "m";
        render::ParticleSystemDesc desc;
        desc.texture = gfx::ReadTexture(spec.picture, mask.c_str());
        desc.sourceBlend = 5;
        desc.destinationBlend = 6;
        desc.recordSize = spec.recordSize;
        desc.update = spec.update;
        const VeResult added = particles->AddSystem(spec.id, &desc, spec.capacity);
        if (desc.texture) gfx::DestroyTexture(desc.texture);  // the system keeps its own reference
        // Every system is still tried; the first failure is what is returned.
        if (VeFailed(added) && !VeFailed(result)) result = added;
    }
    gfx::SetImagePath(previousPath.c_str());
    return result;
}

void SetSmokeColourBytes(SmokeParticle* smoke) {
    smoke->head.colour = {Byte(smoke->colour.r), Byte(smoke->colour.g), Byte(smoke->colour.b), Byte(smoke->colour.a)};
}

std::int32_t UpdateFadeParticle(render::Particle* particle) {
    auto* fade = reinterpret_cast<FadeParticle*>(particle);
    fade->life -= ParticleStep();
    // -1 reports the end of life. Fade 100 and life 2 give opacity 200; life 3 gives 255 through
    // the clamp.
    if (fade->life < 0) return -1;
    fade->head.colour.a = std::uint8_t(std::clamp(fade->life * fade->fade, 0.0f, 255.0f));
    return 0;
}

std::int32_t UpdateSmokeParticle(render::Particle* particle) {
    auto* smoke = reinterpret_cast<SmokeParticle*>(particle);
    const float dt = ParticleStep();
    smoke->head.size += smoke->growth * dt;
    smoke->head.position = gfx::Add(smoke->head.position, gfx::Scale(smoke->velocity, dt));
    gfx::RGBAReal& c = smoke->colour;
    c.r = std::clamp(c.r + smoke->change.r * dt, 0.0f, 1.0f);
    c.g = std::clamp(c.g + smoke->change.g * dt, 0.0f, 1.0f);
    c.b = std::clamp(c.b + smoke->change.b * dt, 0.0f, 1.0f);
    // Opacity is tested before clamping, so smoke ends as soon as it would go below 0; it can rise
    // no higher than 1.
    const float opacity = c.a + smoke->change.a * dt;
    if (opacity < 0) return -1;
    c.a = std::min(opacity, 1.0f);
    SetSmokeColourBytes(smoke);
    return 0;
}

std::int32_t UpdateClodParticle(render::Particle* particle) {
    auto* clod = reinterpret_cast<ClodParticle*>(particle);
    const float dt = ParticleStep();
    // Velocity is per step, so it is added unscaled, while gravity takes dt off its height part
    // each step.
    clod->head.position = gfx::Add(clod->head.position, clod->velocity);
    clod->velocity.y -= dt;
    if (clod->head.position.y < kClodLowestHeight) return -1;
    const SmokeParticle* smoke = clod->smoke;
    // A clod without a template throws nothing; each thrown record is a copy of the template.
    if (smoke) EmitByRate(clod, dt, [smoke] { return *smoke; });
    return 0;
}

std::int32_t UpdateDebrisParticle(render::Particle* particle) {
    auto* clod = reinterpret_cast<ClodParticle*>(particle);
    const float dt = ParticleStep();
    clod->head.position = gfx::Add(clod->head.position, clod->velocity);
    // The sign of gravity comes from the record; velocity is again per step.
    clod->velocity.y += dt * clod->debris.gravity;
    // Opacity follows life before life is reduced: life 0.4 gives 102, and life above 1 gives 255.
    clod->head.colour.a = std::uint8_t(std::clamp(clod->debris.life, 0.0f, 1.0f) * 255.0f);
    clod->debris.life -= dt;
    if (clod->debris.life < 0) return -1;
    EmitByRate(clod, dt, Spark);
    return 0;
}

}  // namespace game
