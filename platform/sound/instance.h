#pragma once
// PortSoundInstance: one voice of a sound, as the game plays it.

#include "platform/sound/interfaces.h"
#include "platform/sound/pcm.h"

// A new instance on the data, holding one reference; its voice stays on the
// mixer's list until the last Release.
IVeSoundInstance* MakePortSoundInstance(port::audio::PcmRef pcm);
