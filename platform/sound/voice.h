#pragma once
// One playing channel of the mixer and the pure mixing of it into a stereo
// float buffer. A voice belongs to a sound instance or a music player; the
// mixer (mixer.h) keeps every live voice on its list and runs MixVoice for
// each from the audio callback.

#include <cstdint>

#include "platform/sound/pcm.h"

namespace port::audio {

inline constexpr int kVolumeGroups = 16;

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct Listener {
    Vec3 at;
    Vec3 up;
    Vec3 position;
};

struct Voice {
    PcmRef pcm;
    double position = 0;  // in frames of the data
    bool playing = false;
    bool looping = false;
    float volume = 1.0f;
    std::int32_t frequency = 0;  // Hz; 0 or less plays at the data's own rate
    std::int32_t group = -1;     // 0..15, or -1 for none
    bool is3d = false;
    Vec3 position3d;
    float minDistance = 1.0f;
    float maxDistance = 1e9f;

    // The mixer's list; only the mixer touches these.
    Voice* previous = nullptr;
    Voice* next = nullptr;
};

// What the mixer knows besides the voice.
struct MixContext {
    Listener listener;
    float groupVolumes[kVolumeGroups];
    double deviceRate;
};

struct StereoGains {
    float left;
    float right;
};

// The voice's gains: volume, group volume, and for a 3D voice the distance
// fall-off and the pan from the listener's side axis (at x up).
StereoGains VoiceGains(const Voice& voice, const MixContext& context);

// Adds `frames` stereo frames of a playing voice to `out`, advancing its
// position; a voice that runs out stops (or wraps when looping). Allocates
// nothing, so the audio callback may call it.
void MixVoice(Voice& voice, const MixContext& context, float* out, int frames);

// Limits every sample to -1..1, so loud mixes clip instead of wrapping.
void ClampSamples(float* samples, int count);

}  // namespace port::audio
