// Mixing one voice: gains first, then a single pass over the output frames
// with linear interpolation between neighbouring frames of the data.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/sound/voice.h"

namespace port::audio {

namespace {

Vec3 Minus(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Cross(const Vec3& a, const Vec3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Length(const Vec3& v) { return std::sqrt(Dot(v, v)); }

// Below this a direction has no meaningful angle.
constexpr float kTinyLength = 1e-6f;

// Mono data feeds both channels; the template keeps the per-frame branch on
// the channel count out of the loop.
template <int kChannels>
void MixFrames(Voice& voice, StereoGains gains, double step, float* out, int frames) {
    const Pcm& pcm = *voice.pcm;
    const std::size_t count = pcm.Frames();
    const double end = static_cast<double>(count);
    const float* data = pcm.samples.data();
    double position = voice.position;
    for (int i = 0; i < frames; ++i) {
        if (position >= end) {
            if (!voice.looping) {
                voice.playing = false;
                voice.position = 0;
                return;
            }
            position = std::fmod(position, end);
        }
        const std::size_t a = static_cast<std::size_t>(position);
        const float t = static_cast<float>(position - static_cast<double>(a));
        // A looping voice interpolates towards its first frame, so the wrap
        // has no step in it; any other voice holds its last frame.
        const std::size_t b = a + 1 < count ? a + 1 : (voice.looping ? 0 : a);
        if constexpr (kChannels == 1) {
            const float sample = data[a] + (data[b] - data[a]) * t;
            out[2 * i] += sample * gains.left;
            out[2 * i + 1] += sample * gains.right;
        } else {
            const float left = data[2 * a] + (data[2 * b] - data[2 * a]) * t;
            const float right = data[2 * a + 1] + (data[2 * b + 1] - data[2 * a + 1]) * t;
            out[2 * i] += left * gains.left;
            out[2 * i + 1] += right * gains.right;
        }
        position += step;
    }
    voice.position = position;
}

}  // namespace

StereoGains VoiceGains(const Voice& voice, const MixContext& context) {
    float gain = voice.volume;
    if (voice.group >= 0 && voice.group < kVolumeGroups) gain *= context.groupVolumes[voice.group];
    if (!voice.is3d) return {gain, gain};

    const Vec3 toVoice = Minus(voice.position3d, context.listener.position);
    const float distance = Length(toVoice);
    const float limited = std::min(distance, voice.maxDistance);
    if (voice.minDistance < limited && limited > 0) gain *= voice.minDistance / limited;

    const Vec3 side = Cross(context.listener.at, context.listener.up);
    const float sideLength = Length(side);
    float cosine = 0;
    if (sideLength > kTinyLength && distance > kTinyLength) {
        cosine = std::clamp(Dot(side, toVoice) / (sideLength * distance), -1.0f, 1.0f);
    }
    return {gain * std::min(1.0f, std::sqrt(1.0f - cosine)), gain * std::min(1.0f, std::sqrt(1.0f + cosine))};
}

void MixVoice(Voice& voice, const MixContext& context, float* out, int frames) {
    if (!voice.playing || !voice.pcm || voice.pcm->Frames() == 0 || frames <= 0) return;
    const StereoGains gains = VoiceGains(voice, context);
    const double rate = voice.frequency > 0 ? voice.frequency : voice.pcm->rate;
    const double step = rate / context.deviceRate;
    if (voice.pcm->channels == 1) {
        MixFrames<1>(voice, gains, step, out, frames);
    } else {
        MixFrames<2>(voice, gains, step, out, frames);
    }
}

void ClampSamples(float* samples, int count) {
    for (int i = 0; i < count; ++i) samples[i] = std::clamp(samples[i], -1.0f, 1.0f);
}

}  // namespace port::audio
