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

// LoadEffect and LoadLoop flags: a busy sound may restart its first
// instance; a sound that keeps out of the effects volume group (the menus
// scale their click themselves).
inline constexpr std::uint32_t kEffectMayRestart = 1;
inline constexpr std::uint32_t kEffectOwnVolume = 2;
// The volume group of mission sounds: the options' effects channel.
inline constexpr std::int32_t kEffectsVolumeGroup = 1;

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
// The sound controller effects play through (null when silent).
IVeSoundControl* EffectSoundControl();

// The index of the path's effect (loading it and `count` instances the
// first time), or -1 when it cannot be loaded or 63 are loaded.
int LoadEffect(const char* path, int count, std::uint32_t flags);
// Plays a free instance (at the position when given) at volume x the
// file's volume factor: kVeOutOfRange for an unknown index, kVeFail when
// every instance is busy and the sound may not restart.
VeResult PlayEffect(int index, const gfx::V3d* position, float volume);
// Stops and releases every effect and looping sound.
void ReleaseEffects();
// Stops every playing instance and loop, keeping the sounds; a loop plays
// again at its owner's next StartLoop.
void StopEffects();

// The frequency and volume factor an effect's ".ini" companion gave it.
struct EffectSettings {
    std::int32_t frequency = 22000;
    float volume = 1.0f;
};
EffectSettings EffectSettingsOf(int index);
// The number of loaded effects.
int LoadedEffectCount();

// Looping sounds (engines, gun loops, boost), at most 256 until
// ReleaseEffects. LoadLoop makes a new loop each call: at the settings
// file's frequency when frequencyChoice <= 0, else at that many hertz; -1
// when it cannot be loaded or the table is full. A bad index is ignored
// (kVeOutOfRange where a result is given).
int LoadLoop(const char* path, int frequencyChoice, std::uint32_t flags);
// Starts a stopped loop; a playing one goes on where it is.
VeResult StartLoop(int index);
VeResult StopLoop(int index);
void SetLoopFrequency(int index, float hertz);
// volume x the file's volume factor.
void SetLoopVolume(int index, float volume);
// The velocity is kept for the source but not used (no Doppler).
void PlaceLoop(int index, const gfx::V3d& position, const gfx::V3d& velocity);
int LoadedLoopCount();

// Smoke and transient lights; see effects_frame.h for the game loop's part.
// Effects started at a non-finite position are dropped.
void SmokeBurst(const gfx::V3d& position, float size);
void WreckSmoke(const gfx::V3d& position, float size);
void SoftWreckSmoke(const gfx::V3d& position, float size);
// The fire glow of the column started last.
void SetWreckLight(float height, float radius, float intensity);
void ExplosionLight(const gfx::V3d& position, float size);
void CrashLight(const gfx::V3d& position);
void MuzzleLight(const gfx::V3d& position, bool rocket);
// The light of a burning object: refreshed each step it stays lit, and it
// dies 0.4 s after the last refresh.
void OwnerLight(const void* owner, const gfx::V3d& position);
// Budgets 0.6 and 0.4 x the effects detail; every burst, column and light
// cleared; the smoke picture read again.
void ResetEffects(int effectsDetail);
// Once per view: lights and listener, puffs of the smoke in view.
void DrawEffects(gfx::Camera* camera, float renderedSeconds);
// Draws the puffs collected since the last flush.
void FlushEffects();

}  // namespace game
