#pragma once
// The game's seven particle systems: their registration and the update
// functions that move, fade and kill their particles. See
// particle_updates.cpp.

#include "game/particles/particle_records.h"

namespace game {

// What the update functions read: the step length (seconds) and the
// component sparks go into. Both must outlive the updates; null step: 0.
void SetParticleContext(const float* stepLength, render::IVeRwParticles* particles);

// Adds the seven systems with their textures from ".\objects\particles\"
// (a picture and its mask each); a texture that cannot be read leaves its
// system untextured. The first failing AddSystem's result, else kVeOk.
VeResult AddGameParticleSystems(render::IVeRwParticles* particles);

// The update functions (negative: the particle dies).
std::int32_t UpdateFadeParticle(render::Particle* particle);
std::int32_t UpdateSmokeParticle(render::Particle* particle);
std::int32_t UpdateClodParticle(render::Particle* particle);
std::int32_t UpdateDebrisParticle(render::Particle* particle);

// A smoke record's colour bytes from its float colour.
void SetSmokeColourBytes(SmokeParticle* smoke);

}  // namespace game
