// The sound mixer: every sound effect and every piece of music the game plays
// goes through here.
//
// The framework's sound classes (sound_control.cpp, sound_instance.cpp,
// sound_rw_wav.cpp) and the music players (music_player.cpp) each own voices
// (sound_voice.h): a reference to shared float sample data plus a play
// position, volume, group, rate and 3D placement. This file owns the one
// list of live voices, the 16 group volumes, the listener and the SDL audio
// device. The device asks for 44.1 kHz float stereo in 1,024-frame buffers;
// SDL's audio thread calls MixerCallback, which clears the buffer, mixes
// every playing voice in list order and clamps the result.
//
// Threads: everything but the callback runs on the main thread. SDL runs the
// callback under the device's own lock, and the main thread takes that same
// lock (MixerLock) around every change of shared state, so the callback
// never sees half a change and needs no lock of its own. The callback never
// allocates or frees: voices are linked in and out on the main thread, and
// sample data is released there too, after the voice has left the list.
//
// Without an audio device (none present, or opening failed once) every call
// still works; voices simply are not heard.

#include "platform/sound/mixer.h"

#include <SDL.h>

#include <cstring>
#include <utility>

#include "startup/log.h"

namespace port::audio {

namespace {

constexpr int kWantedRate = 44100;
constexpr int kBufferFrames = 1024;

struct MixerState {
    SDL_AudioDeviceID device = 0;
    bool failed = false;  // once set, no further attempt to open
    MixContext context{{}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, kWantedRate};
    Voice* first = nullptr;
    Voice* last = nullptr;
};

MixerState& State() {
    static MixerState state;
    return state;
}

void MixerCallback(void*, Uint8* stream, int bytes) {
    std::memset(stream, 0, static_cast<std::size_t>(bytes));
    MixVoiceList(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace

bool OpenAudioDevice() {
    MixerState& state = State();
    if (state.device != 0) return true;
    if (state.failed) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        PortLog("Audio: SDL audio init failed: %s", SDL_GetError());
        state.failed = true;
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kWantedRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = kBufferFrames;
    wanted.callback = MixerCallback;
    SDL_AudioSpec obtained{};
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        PortLog("Audio: no audio device: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        state.failed = true;
        return false;
    }
    // The callback cannot run before the unpause, so no lock is needed yet.
    state.context.deviceRate = obtained.freq;
    state.device = device;
    SDL_PauseAudioDevice(device, 0);
    const char* driver = SDL_GetCurrentAudioDriver();
    PortLog("Audio: %d Hz, %s", obtained.freq, driver ? driver : "?");
    return true;
}

void CloseAudioDevice() {
    MixerState& state = State();
    if (state.device == 0) return;
    SDL_CloseAudioDevice(state.device);
    state.device = 0;
    state.context.deviceRate = kWantedRate;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int DeviceRate() { return static_cast<int>(State().context.deviceRate); }

MixerLock::MixerLock() : device_(State().device) {
    if (device_ != 0) SDL_LockAudioDevice(device_);
}

MixerLock::~MixerLock() {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

void MixVoiceList(float* out, int frames) {
    MixerState& state = State();
    std::memset(out, 0, static_cast<std::size_t>(frames) * 2 * sizeof(float));
    for (Voice* voice = state.first; voice; voice = voice->next) MixVoice(*voice, state.context, out, frames);
    ClampSamples(out, frames * 2);
}

void SetGroupVolume(unsigned group, float volume) {
    if (group >= static_cast<unsigned>(kVolumeGroups)) return;
    MixerLock lock;
    State().context.groupVolumes[group] = volume;
}

void SetListener(const Listener& listener) {
    MixerLock lock;
    State().context.listener = listener;
}

Voice* MakeVoice(PcmRef pcm) {
    Voice* voice = new Voice;
    voice->pcm = std::move(pcm);
    MixerState& state = State();
    MixerLock lock;
    voice->previous = state.last;
    if (state.last) {
        state.last->next = voice;
    } else {
        state.first = voice;
    }
    state.last = voice;
    return voice;
}

void FreeVoice(Voice* voice) {
    if (!voice) return;
    MixerState& state = State();
    {
        MixerLock lock;
        (voice->previous ? voice->previous->next : state.first) = voice->next;
        (voice->next ? voice->next->previous : state.last) = voice->previous;
    }
    // Off the list now: the sample data may be freed without the lock.
    delete voice;
}

void StartVoice(Voice* voice) {
    if (!voice) return;
    OpenAudioDevice();
    if (!voice->pcm || voice->pcm->Frames() == 0) return;
    MixerLock lock;
    if (voice->position >= static_cast<double>(voice->pcm->Frames())) voice->position = 0;
    voice->playing = true;
}

void StopVoice(Voice* voice, bool rewind) {
    if (!voice) return;
    MixerLock lock;
    voice->playing = false;
    if (rewind) voice->position = 0;
}

void SetVoiceLooping(Voice* voice, bool looping) {
    if (!voice) return;
    MixerLock lock;
    voice->looping = looping;
}

void SetVoiceVolume(Voice* voice, float volume) {
    if (!voice) return;
    MixerLock lock;
    voice->volume = volume;
}

}  // namespace port::audio
