#pragma once
// The game's effect sounds: each file loaded once with a few playable
// instances, played at a world position; and the looping sounds of engines
// and guns. See effect_sounds.cpp.

#include <cstdint>

#include "framework/ive_hash.h"
#include "framework/ive_storage.h"
#include "gfx/core/types.h"
#include "platform/sound/interfaces.h"

namespace gfx {
struct Camera;
}

namespace game {

// LoadEffect flags: a busy sound may restart its first instance.
inline constexpr std::uint32_t kEffectMayRestart = 1;

// What the effect sounds play through, set up by the menu services: the
// sound controller, the Storage and WAV reader that read the files and the
// registry that caches sound data by file name. None held with a reference
// here; null members leave the game silent.
struct EffectSoundSystem {
    IVeSoundControl* control = nullptr;
    IVeStorage* storage = nullptr;
    IVeSoundRW* reader = nullptr;
    IVeObjHash* registry = nullptr;
};
void SetEffectSoundSystem(const EffectSoundSystem& system);

// The index of the path's effect (loading it and `count` instances the
// first time), or -1 when it cannot be loaded or 63 are loaded.
int LoadEffect(const char* path, int count, std::uint32_t flags);
// Plays a free instance (at the position when given) at volume x the
// file's volume factor: kVeOutOfRange for an unknown index, kVeFail when
// every instance is busy and the sound may not restart.
VeResult PlayEffect(int index, const gfx::V3d* position, float volume);
// Stops and releases every effect and looping sound.
void ReleaseEffects();
// Stops every playing instance, keeping the sounds.
void StopEffects();

// The frequency and volume factor an effect's ".ini" companion gave it.
struct EffectSettings {
    std::int32_t frequency = 22000;
    float volume = 1.0f;
};
EffectSettings EffectSettingsOf(int index);
// The number of loaded effects.
int LoadedEffectCount();

// Looping sounds, smoke and transient lights: declared for their users, and
// without effect until they are built.
int LoadLoop(const char* path, int frequencyChoice, std::uint32_t flags);
VeResult StartLoop(int index);
VeResult StopLoop(int index);
void SetLoopFrequency(int index, float hertz);
void SetLoopVolume(int index, float volume);
void PlaceLoop(int index, const gfx::V3d& position, const gfx::V3d& velocity);
void SmokeBurst(const gfx::V3d& position, float size);
void WreckSmoke(const gfx::V3d& position, float size);
void SoftWreckSmoke(const gfx::V3d& position, float size);
void SetWreckLight(float height, float radius, float intensity);
void ExplosionLight(const gfx::V3d& position, float size);
void CrashLight(const gfx::V3d& position);
void MuzzleLight(const gfx::V3d& position, bool rocket);
void OwnerLight(const void* owner, const gfx::V3d& position);
void ResetEffects(int effectsDetail);
void DrawEffects(gfx::Camera* camera, float renderedSeconds);
void FlushEffects();

}  // namespace game
