// What the mixer really sends to an audio device: SDL's disk driver writes
// every buffer the callback fills to a file (32-bit float stereo), and the
// test reads it back. A 1 kHz tone made by sox must come out at the right
// frequency, level and length; panned fully left it must leave the right
// channel silent.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound/mixer.h"
#include "platform/sound/interfaces.h"
#include "tests/fixtures/sound_tools.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/fixtures/log_capture.h"
#include "tests/platform/sound/audio_classes.h"

namespace {

using audio_testing::Create;

constexpr int kRate = 44100;

struct Frames {
    std::vector<float> left, right;
};

class SoundCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fixtures::HaveTool("sox")) GTEST_SKIP() << "sox is not installed (Debian package sox)";
        audio_testing::RegisterAudioClasses();
        inside_.emplace(data_.path());
        ASSERT_TRUE(fixtures::RunTool("sox", {"-n", "-r", std::to_string(kRate), "-c", "1", "-b", "16", "tone.wav",
                                              "synth", "1", "sine", "1000", "vol", "0.5"}));
        // The sound control opens the device: the disk driver, writing here.
        SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
        SDL_setenv("SDL_DISKAUDIOFILE", Captured().c_str(), 1);
        LogCapture log;
        control_ = Create<IVeSoundControl>(kClassSoundControl, kIidSoundControl);
        ASSERT_EQ(log.Count("Audio: 44100 Hz, disk"), 1);
        IVeSoundRW* reader = Create<IVeSoundRW>(kClassSoundRwWav, kIidSoundRwWav);
        IVeStorage* storage = Create<IVeStorage>(kClassStorage, kIidStorage);
        ASSERT_TRUE(control_ && reader && storage);
        IVeStream* stream = nullptr;
        ASSERT_EQ(storage->OpenFile("tone.wav", kStorageRead, kStorageBinary, &stream), kVeOk);
        EXPECT_EQ(reader->Read(stream, 0, &tone_), kVeOk);
        stream->Release();
        storage->Release();
        reader->Release();
        ASSERT_TRUE(tone_);
    }

    void TearDown() override {
        if (tone_) tone_->Release();
        if (control_) control_->Release();
        port::audio::CloseAudioDevice();
        inside_.reset();
    }

    std::string Captured() const { return (data_.path() / "captured.raw").string(); }

    // Lets `start` begin playing an instance of the tone, waits for it to
    // end, and returns what the device wrote.
    Frames Capture(const std::function<void(IVeSoundInstance*)>& start) {
        IVeSoundInstance* instance = nullptr;
        EXPECT_EQ(tone_->CreateInstance(&instance), kVeOk);
        start(instance);
        // The disk driver runs in real time; the bound only ends a hang.
        std::int32_t playing = 1;
        for (int waited = 0; playing && waited < 60000; waited += 20) {
            SDL_Delay(20);
            instance->GetParam(kSoundParamPlaying, &playing);
        }
        EXPECT_EQ(playing, 0) << "the tone never ended";
        instance->Release();
        port::audio::CloseAudioDevice();  // flushes the file

        const std::string bytes = fixtures::ReadFile(Captured());
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        Frames frames;
        for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
            frames.left.push_back(samples[i]);
            frames.right.push_back(samples[i + 1]);
        }
        return frames;
    }

    fixtures::TempFolder data_;
    std::optional<fixtures::WorkingFolder> inside_;
    IVeSoundControl* control_ = nullptr;
    IVeSound* tone_ = nullptr;
};

struct Heard {
    std::size_t first = 0, length = 0;
    int risingCrossings = 0;
    float peak = 0;
    double rms = 0;
};

Heard Measure(const std::vector<float>& channel) {
    Heard heard;
    std::size_t last = 0;
    bool any = false;
    for (std::size_t i = 0; i < channel.size(); ++i) {
        if (channel[i] == 0.0f) continue;
        if (!any) heard.first = i;
        any = true;
        last = i;
    }
    if (!any) return heard;
    heard.length = last - heard.first + 1;
    double sum = 0;
    for (std::size_t i = heard.first; i <= last; ++i) {
        heard.peak = std::max(heard.peak, std::fabs(channel[i]));
        sum += double(channel[i]) * channel[i];
        if (i > heard.first && channel[i - 1] < 0 && channel[i] >= 0) ++heard.risingCrossings;
    }
    heard.rms = std::sqrt(sum / static_cast<double>(heard.length));
    return heard;
}

TEST_F(SoundCaptureTest, AToneComesOutAtItsFrequencyLevelAndLength) {
    const Frames frames = Capture([](IVeSoundInstance* instance) { instance->Play(); });
    const Heard left = Measure(frames.left);
    EXPECT_NEAR(static_cast<double>(left.length), kRate, 3.0) << "one second";
    EXPECT_NEAR(left.risingCrossings, 1000, 1) << "1 kHz over one second";
    EXPECT_NEAR(left.peak, 0.5, 0.01);
    EXPECT_NEAR(left.rms, 0.5 / std::sqrt(2.0), 0.005);
    EXPECT_EQ(frames.left, frames.right) << "a voice without a position is centred";
}

TEST_F(SoundCaptureTest, AVoicePannedFullyLeftIsSilentOnTheRight) {
    // at (0, 0, 1), up (0, 1, 0): at x up points to -x, so +x is fully left.
    const VeSoundMatrix listener = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    ASSERT_EQ(control_->SetListener(&listener), kVeOk);
    const Frames frames = Capture([](IVeSoundInstance* instance) {
        const VeSoundMatrix place = {{}, {}, {}, {1, 0, 0}};
        instance->SetPosition(&place);
        instance->Play();
    });
    const Heard left = Measure(frames.left);
    EXPECT_NEAR(static_cast<double>(left.length), kRate, 3.0);
    EXPECT_NEAR(left.peak, 0.5, 0.01);
    EXPECT_EQ(Measure(frames.right).length, 0u) << "the right channel heard something";
}

}  // namespace
