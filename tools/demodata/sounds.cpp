#include "tools/demodata/sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "tests/fixtures/wav_file.h"
#include "tools/demodata/demo_folder.h"
#include "tools/demodata/random_source.h"

namespace demodata {
namespace {

constexpr double kTwoPi = 6.283185307179586;

std::int16_t ToSample(double value) { return std::int16_t(std::lround(std::clamp(value, -1.0, 1.0) * 32000.0)); }

// Noise that repeats after `length` samples: a fixed random table smoothed
// by a circular moving average, so a loop's end runs into its start.
std::vector<double> LoopNoise(std::size_t length, int smoothing, std::uint64_t seed) {
    RandomSource random(seed);
    std::vector<double> raw(length), smooth(length);
    for (double& value : raw) value = random.Between(-1, 1);
    for (std::size_t i = 0; i < length; ++i) {
        double sum = 0;
        for (int k = 0; k < smoothing; ++k) sum += raw[(i + length - std::size_t(k)) % length];
        smooth[i] = sum / smoothing;
    }
    const double peak = *std::max_element(smooth.begin(), smooth.end());
    for (double& value : smooth) value /= peak;
    return smooth;
}

// A one-shot noise burst: fast attack, exponential decay, low-passed by
// `smoothing`, with a falling thump underneath for explosions.
std::vector<double> Burst(double seconds, double decay, int smoothing, double thumpHz, std::uint64_t seed) {
    const std::size_t length = std::size_t(seconds * kEffectRate);
    const std::vector<double> noise = LoopNoise(length, smoothing, seed);
    std::vector<double> out(length);
    double phase = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = double(i) / kEffectRate;
        const double envelope = std::min(1.0, t * 400) * std::exp(-t * decay);
        phase += kTwoPi * thumpHz * (1.0 - 0.6 * t / seconds) / kEffectRate;
        out[i] = envelope * (0.7 * noise[i] + (thumpHz > 0 ? 0.5 * std::sin(phase) : 0));
    }
    return out;
}

// An engine loop: harmonics of a firing rate with a whole number of cycles
// in the loop, over looping noise.
std::vector<double> EngineLoop(double seconds, double firingHz, double roughness, std::uint64_t seed) {
    const std::size_t length = std::size_t(seconds * kEffectRate);
    const double cycles = std::round(firingHz * seconds);
    const std::vector<double> noise = LoopNoise(length, 6, seed);
    std::vector<double> out(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double phase = kTwoPi * cycles * double(i) / double(length);
        const double pulse = 0.5 * std::sin(phase) + 0.3 * std::sin(2 * phase + 0.5) + 0.15 * std::sin(3 * phase + 1);
        // A beat of whole cycles per loop, so that the end runs into the start.
        const double beat = std::sin(kTwoPi * 4 * double(i) / double(length));
        out[i] = 0.8 * pulse * (0.7 + 0.3 * beat) + roughness * noise[i];
    }
    return out;
}

// A gun loop: `shots` cracks evenly through the loop.
std::vector<double> GunLoop(double seconds, int shots, std::uint64_t seed) {
    const std::size_t length = std::size_t(seconds * kEffectRate);
    const std::vector<double> noise = LoopNoise(length, 2, seed);
    std::vector<double> out(length);
    const std::size_t spacing = length / std::size_t(shots);
    // The shots sit half a spacing in, so the loop's seam falls in a quiet tail.
    for (std::size_t i = 0; i < length; ++i) {
        const double t = double((i + spacing / 2) % spacing) / kEffectRate;
        out[i] = noise[i] * std::exp(-t * 60) + 0.3 * std::sin(kTwoPi * 110 * t) * std::exp(-t * 40);
    }
    return out;
}

// A falling and rising whistle (the spiral to the ground), a loop.
std::vector<double> Whistle(double seconds, std::uint64_t seed) {
    const std::size_t length = std::size_t(seconds * kEffectRate);
    const std::vector<double> noise = LoopNoise(length, 4, seed);
    std::vector<double> phases(length), out(length);
    double phase = 0;
    for (std::size_t i = 0; i < length; ++i) {
        phases[i] = phase;
        phase += kTwoPi * (900 - 300 * std::sin(kTwoPi * double(i) / double(length))) / kEffectRate;
    }
    // Stretched to whole cycles, so that the loop's end meets its start.
    const double stretch = std::round(phase / kTwoPi) * kTwoPi / phase;
    for (std::size_t i = 0; i < length; ++i) out[i] = 0.5 * std::sin(phases[i] * stretch) + 0.2 * noise[i];
    return out;
}

// A short rising blip for the menus.
std::vector<double> Click() {
    const std::size_t length = kEffectRate / 25;
    std::vector<double> out(length);
    double phase = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = double(i) / kEffectRate;
        phase += kTwoPi * (1200 + 8000 * t) / kEffectRate;
        out[i] = 0.6 * std::sin(phase) * std::exp(-t * 90);
    }
    return out;
}

// A hatch: a clank followed by a rattle.
std::vector<double> Hatch() {
    std::vector<double> out = Burst(0.4, 14, 3, 180, 211);
    const std::vector<double> rattle = Burst(0.25, 30, 1, 0, 223);
    for (std::size_t i = 0; i < rattle.size(); ++i) out[i + out.size() - rattle.size()] += 0.5 * rattle[i];
    return out;
}

// A rocket: rushing noise that swells and fades.
std::vector<double> RocketRush() {
    const std::size_t length = std::size_t(1.2 * kEffectRate);
    const std::vector<double> noise = LoopNoise(length, 3, 227);
    std::vector<double> out(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double x = double(i) / double(length);
        out[i] = noise[i] * std::sin(3.14159265 * x) * (0.6 + 0.4 * std::sin(kTwoPi * 30 * x));
    }
    return out;
}

struct EffectRecipe {
    const char* name;  // file name in sound/
    double volume;     // the companion's volume factor
    std::function<std::vector<double>()> make;
};

std::vector<EffectRecipe> Effects() {
    return {
        {"MenuClick.wav", 1.0, Click},
        {"Engine2.wav", 0.8, [] { return EngineLoop(1.0, 55, 0.15, 11); }},
        {"EngineDamaged2.wav", 0.8, [] { return EngineLoop(1.0, 47, 0.45, 13); }},
        {"MachineGunLoop1.wav", 0.7, [] { return GunLoop(0.5, 5, 17); }},
        {"BulletWood1.wav", 0.8, [] { return Burst(0.18, 35, 4, 0, 19); }},
        {"BulletWood2.wav", 0.8, [] { return Burst(0.22, 30, 5, 0, 23); }},
        {"ExplosionLarge1.wav", 1.0, [] { return Burst(2.0, 2.2, 8, 55, 29); }},
        {"Rocket.wav", 0.9, RocketRush},
        {"Bombhatch.wav", 0.8, Hatch},
        {"Spiral_to_ground.wav", 0.9, [] { return Whistle(2.0, 31); }},
        {"boost.wav", 0.8, [] { return EngineLoop(1.0, 90, 0.6, 37); }},
        {"BulletGround1.wav", 0.7, [] { return Burst(0.2, 28, 7, 0, 41); }},
        {"ExplosionMedium2.wav", 1.0, [] { return Burst(1.4, 3.0, 6, 70, 43); }},
        {"ExplosionSmall.wav", 0.9, [] { return Burst(0.8, 5.0, 4, 90, 47); }},
        {"BulletBuilding1.wav", 0.8, [] { return Burst(0.15, 40, 2, 0, 53); }},
        {"MachineGunShot2.wav", 0.7, [] { return Burst(0.12, 45, 2, 120, 59); }},
        {"MachineGunShot1.wav", 0.7, [] { return Burst(0.12, 50, 1, 140, 61); }},
    };
}

// --- music: a seeded tune per track on a pentatonic scale, lead over bass
// and a soft pad, written straight into whole CD sectors ---

constexpr int kScale[] = {0, 2, 4, 7, 9, 12, 14, 16};

double NoteHz(int semitonesFromA3) { return 220.0 * std::pow(2.0, semitonesFromA3 / 12.0); }

struct TrackStyle {
    int key;        // semitones from A3
    double tempo;   // beats per minute
    double warmth;  // share of the second harmonic in the lead
};

const TrackStyle kStyles[kMusicTracks] = {{-2, 96, 0.4}, {3, 132, 0.25}, {0, 112, 0.5}, {-5, 84, 0.3}};

}  // namespace

std::vector<std::int16_t> MusicTrack(int index) {
    const TrackStyle& style = kStyles[index];
    const std::size_t frames = kMusicSectors * 588;
    std::vector<double> left(frames), right(frames);
    RandomSource random(1000 + std::uint64_t(index));
    const std::size_t beat = std::size_t(60.0 / style.tempo * kMusicRate);
    int degree = 2;
    for (std::size_t start = 0; start + beat <= frames; start += beat) {
        // A melody that mostly steps, sometimes leaps, and rests now and then.
        const std::uint32_t roll = random.Next() % 10;
        degree = std::clamp(degree + (roll < 4 ? 1 : roll < 8 ? -1 : int(random.Next() % 5) - 2), 0, 7);
        const bool rest = random.Next() % 8 == 0;
        const double lead = NoteHz(style.key + kScale[degree] + 12);
        const std::size_t bar = start / (beat * 4);
        const double bass = NoteHz(style.key - 12 + (bar % 4 == 2 ? 5 : bar % 4 == 3 ? 7 : 0));
        for (std::size_t i = 0; i < beat; ++i) {
            const double t = double(i) / kMusicRate, global = double(start + i) / kMusicRate;
            const double envelope = std::min(1.0, t * 60) * std::exp(-t * 3);
            const double leadWave = rest ? 0
                                         : envelope * (std::sin(kTwoPi * lead * t) + style.warmth * std::sin(2 * kTwoPi * lead * t));
            const double bassWave = std::exp(-t * 2) * std::sin(kTwoPi * bass * global);
            const double pad = 0.15 * std::sin(kTwoPi * bass * 1.5 * global) * (0.6 + 0.4 * std::sin(kTwoPi * 0.25 * global));
            left[start + i] = 0.28 * leadWave + 0.3 * bassWave + pad;
            right[start + i] = 0.22 * leadWave + 0.3 * bassWave + pad * 1.2;
        }
    }
    // Fade in and out over half a second so the track starts and ends quiet.
    const std::size_t fade = kMusicRate / 2;
    std::vector<std::int16_t> samples(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const double gain = std::min({1.0, double(i) / double(fade), double(frames - 1 - i) / double(fade)});
        samples[i * 2] = ToSample(left[i] * gain);
        samples[i * 2 + 1] = ToSample(right[i] * gain);
    }
    return samples;
}

void WriteSounds(DemoFolder& folder) {
    for (const EffectRecipe& effect : Effects()) {
        std::vector<std::int16_t> samples;
        for (double value : effect.make()) samples.push_back(ToSample(value * 0.9));
        const std::string path = std::string("sound/") + effect.name;
        folder.Put(path, fixtures::MakeWav16(samples, 1, kEffectRate));
        char settings[96];
        std::snprintf(settings, sizeof settings, "frequency=%u\nvolume=%.2f\n", unsigned(kEffectRate), effect.volume);
        folder.Put(path + ".ini", settings);
    }
    for (int index = 0; index < kMusicTracks; ++index) {
        char name[32];
        std::snprintf(name, sizeof name, "music/track%02d.wav", index + 2);
        folder.Put(name, fixtures::MakeWav16(MusicTrack(index), 2, kMusicRate));
    }
}

}  // namespace demodata
