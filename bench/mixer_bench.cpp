// The mixer under the game's full effect load: 63 voices (the size of the
// game's effect pool) of 44.1 kHz stereo data, mixed in the callback's
// 1,024-frame buffers for 10 seconds of audio, against a plain loop that
// only adds the same float buffers together. Each reports "core_share", the
// share of one core that 10 seconds of audio took; the ratio of the two is
// printed at the end.
//
// No audio device is opened: the benchmark calls the callback's own mixing
// routine directly.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/smoke.h"
#include "bench/time_reporter.h"
#include "platform/sound/mixer.h"

namespace {

using namespace port::audio;

constexpr int kVoices = 63;
constexpr int kRate = 44100;
constexpr int kBufferFrames = 1024;
constexpr int kSeconds = 10;
constexpr int kBuffers = kRate * kSeconds / kBufferFrames;
constexpr int kDataFrames = kRate;  // one second each, looping

// Each voice's own second of stereo noise.
const std::vector<PcmRef>& VoiceData() {
    static const std::vector<PcmRef> data = [] {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> sample(-0.25f, 0.25f);
        std::vector<PcmRef> all;
        for (int v = 0; v < kVoices; ++v) {
            auto pcm = std::make_shared<Pcm>();
            pcm->channels = 2;
            pcm->rate = kRate;
            pcm->samples.resize(2 * kDataFrames);
            for (float& s : pcm->samples) s = sample(random);
            all.push_back(std::move(pcm));
        }
        return all;
    }();
    return data;
}

benchmark::Counter CoreShare() {
    // Iterations x 10 s of audio per CPU second, inverted: CPU seconds per
    // second of audio.
    return benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MixVoices(benchmark::State& state) {
    // Game-like voices: placed around the listener, at their own volumes,
    // looping (engines, guns), at the device's rate.
    Listener listener;
    listener.at = {0, 0, 1};
    listener.up = {0, 1, 0};
    SetListener(listener);
    std::vector<Voice*> voices;
    for (int v = 0; v < kVoices; ++v) {
        Voice* voice = MakeVoice(VoiceData()[static_cast<std::size_t>(v)]);
        voice->is3d = true;
        voice->position3d = {static_cast<float>(v % 7) - 3.0f, 1.0f, static_cast<float>(v % 5) * 10.0f};
        voice->minDistance = 5.0f;
        voice->volume = 0.5f + static_cast<float>(v % 3) * 0.25f;
        voice->looping = true;
        voice->playing = true;  // no device: nothing else runs the list
        voices.push_back(voice);
    }
    std::vector<float> out(2 * kBufferFrames);
    for (auto _ : state) {
        for (int buffer = 0; buffer < kBuffers; ++buffer) {
            MixVoiceList(out.data(), kBufferFrames);
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::ClobberMemory();
    }
    for (Voice* voice : voices) FreeVoice(voice);
    state.counters["core_share"] = CoreShare();
}

void BM_SumBuffers(benchmark::State& state) {
    std::vector<float> out(2 * kBufferFrames);
    std::vector<std::size_t> positions(kVoices, 0);
    for (auto _ : state) {
        for (int buffer = 0; buffer < kBuffers; ++buffer) {
            std::fill(out.begin(), out.end(), 0.0f);
            for (int v = 0; v < kVoices; ++v) {
                const std::vector<float>& samples = VoiceData()[static_cast<std::size_t>(v)]->samples;
                std::size_t& at = positions[static_cast<std::size_t>(v)];
                for (std::size_t i = 0; i < out.size(); ++i) {
                    out[i] += samples[at];
                    if (++at == samples.size()) at = 0;
                }
            }
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::ClobberMemory();
    }
    state.counters["core_share"] = CoreShare();
}


}  // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::TakeSmokeFlag(argc, argv);
    bench::Register("BM_MixVoices", BM_MixVoices, smoke);
    bench::Register("BM_SumBuffers", BM_SumBuffers, smoke);
    benchmark::Initialize(&argc, argv);
    bench::TimeReporter reporter(bench::TimeReporter::Clock::Processor);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double mix = reporter.Time("BM_MixVoices"), sum = reporter.Time("BM_SumBuffers");
    if (mix > 0 && sum > 0) {
        std::printf("mixing %d voices for %d s of audio: %.2f%% of one core; plain sum: %.2f%%; ratio %.2f\n", kVoices,
                    kSeconds, 100.0 * mix / 1000.0 / kSeconds, 100.0 * sum / 1000.0 / kSeconds, mix / sum);
    }
    benchmark::Shutdown();
    return 0;
}
