#pragma once
// Create functions of the sound classes for the class table, and the sound
// objects the other platform components make directly.

#include "framework/unknown.h"
#include "platform/sound/interfaces.h"
#include "platform/sound/pcm.h"

// "SoundControl" (57): runs the sound-file conversion and opens the audio
// device. "SoundRWWav" (59): the WAV reader. Both refuse an outer object.
VeResult CreateSoundControl(IVeUnknown* outer, IVeUnknown** out);
VeResult CreateSoundRwWav(IVeUnknown* outer, IVeUnknown** out);

// A PortSound holding the data, with one reference.
IVeSound* MakePortSound(port::audio::PcmRef pcm);
