#pragma once
// What the effect and loop tables share: the sound system they play
// through, the sound data by file name and the ".ini" companions. See
// effect_sound_files.cpp.

#include <cstdint>
#include <string>

#include "game/effects/effect_sounds.h"

namespace game {

const EffectSoundSystem& CurrentEffectSoundSystem();
// False (logged) for a path the tables cannot keep.
bool AcceptedSoundPath(const char* path);
// The sound data of a file: from the registry, else read and registered.
// Null (logged when the file cannot be opened) on failure.
IVeSound* FindOrReadSound(const char* path);
// The companion file's settings; bad values give the defaults and a log line.
EffectSettings ReadEffectSettings(const std::string& path);
// A new instance with the distances, volume 1, the frequency and the volume
// group the flags ask for; null on failure.
IVeSoundInstance* MakeEffectInstance(IVeSound* sound, std::uint32_t flags, std::int32_t frequency);
bool IsPlaying(IVeSoundInstance* instance);
// Stops every looping sound, keeping them (part of StopEffects) ...
void StopLoops();
// ... or releases them too (part of ReleaseEffects).
void ReleaseLoops();

}  // namespace game
