#pragma once
// The process-wide software mixer on SDL audio. See mixer.cpp.

#include "platform/sound/pcm.h"
#include "platform/sound/voice.h"

namespace port::audio {

// Opens the default output device the first time it is called (44.1 kHz
// float stereo asked; only the rate may differ). After a failure, logged
// once, it never tries again. True while a device is open.
bool OpenAudioDevice();

// Closes the device and SDL's audio at process end (and in tests that read
// what the device wrote); a later OpenAudioDevice opens it again. Voices stay.
void CloseAudioDevice();

// The rate the open device runs at; 44100 while none is open.
int DeviceRate();

// Holds SDL's audio device lock (when a device is open) for its lifetime.
// Every change of a voice, the group volumes or the listener happens under
// one, so the callback never sees half a change.
class MixerLock {
public:
    MixerLock();
    ~MixerLock();
    MixerLock(const MixerLock&) = delete;
    MixerLock& operator=(const MixerLock&) = delete;

private:
    unsigned device_;
};

// What the callback does for one buffer of `frames` stereo frames: clear,
// mix every voice on the list in list order, clamp. The callback calls it
// under the device lock; benchmarks and tests call it without a device.
void MixVoiceList(float* out, int frames);

// Group volumes 0..15 (all 1.0 at start); other groups are ignored.
void SetGroupVolume(unsigned group, float volume);
void SetListener(const Listener& listener);

// Voices for the sound instances and the music players. A voice is on the
// mixer's list from MakeVoice to FreeVoice; all of these lock.
Voice* MakeVoice(PcmRef pcm);
void FreeVoice(Voice* voice);
// Opens the device if needed; a voice with data starts (over, when it is at
// or past its end). A voice without frames stays silent.
void StartVoice(Voice* voice);
// Stops the voice; `rewind` also puts it back to its start.
void StopVoice(Voice* voice, bool rewind);
void SetVoiceLooping(Voice* voice, bool looping);
void SetVoiceVolume(Voice* voice, float volume);

}  // namespace port::audio
