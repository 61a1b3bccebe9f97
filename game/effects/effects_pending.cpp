// Looping sounds, smoke effects and transient lights: their users call them
// already; they take effect when the effects themselves are built.

#include "game/effects/effect_sounds.h"

namespace game {

int LoadLoop(const char*, int, std::uint32_t) { return -1; }
VeResult StartLoop(int) { return kVeOk; }
VeResult StopLoop(int) { return kVeOk; }
void SetLoopFrequency(int, float) {}
void SetLoopVolume(int, float) {}
void PlaceLoop(int, const gfx::V3d&, const gfx::V3d&) {}
void SmokeBurst(const gfx::V3d&, float) {}
void WreckSmoke(const gfx::V3d&, float) {}
void SoftWreckSmoke(const gfx::V3d&, float) {}
void SetWreckLight(float, float, float) {}
void ExplosionLight(const gfx::V3d&, float) {}
void CrashLight(const gfx::V3d&) {}
void MuzzleLight(const gfx::V3d&, bool) {}
void OwnerLight(const void*, const gfx::V3d&) {}
void ResetEffects(int) {}
void DrawEffects(gfx::Camera*, float) {}
void FlushEffects() {}

}  // namespace game
