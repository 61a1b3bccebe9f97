// Mixing: gains (groups, distance fall-off, pan), rate, looping, ends and
// clipping, on voices made by hand and on the mixer's own list.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/sound/mixer.h"
#include "platform/sound/voice.h"

namespace {

using namespace port::audio;

// Unity gain for every group, with the listener facing +z and +y up. Everything else stays zero
// from the {} initialisation.
MixContext Context(double deviceRate) {
    MixContext context{};
    for (float& volume : context.groupVolumes) volume = 1.0f;
    context.deviceRate = deviceRate;
    context.listener.at = {0, 0, 1};
    context.listener.up = {0, 1, 0};
    return context;  // side axis at x up = (-1, 0, 0)
}

// Samples are interleaved by channel.
PcmRef MakePcm(std::vector<float> samples, int channels, int rate) {
    auto pcm = std::make_shared<Pcm>();
    pcm->samples = std::move(samples);
    pcm->channels = channels;
    pcm->rate = rate;
    return pcm;
}

// frames[i] = i / 10, mono.
PcmRef Ramp(int frames, int rate) {
    std::vector<float> samples;
    for (int i = 0; i < frames; ++i) samples.push_back(static_cast<float>(i) / 10.0f);
    return MakePcm(samples, 1, rate);
}

TEST(VoiceGainsTest, GroupDistanceAndPan) {
    struct Case {
        const char* what;
        float volume;
        int group;
        bool is3d;
        Vec3 position;
        float minDistance, maxDistance;
        float left, right;
    };
    // Gain is volume × group volume × minDistance / distance, with distance clamped to
    // [minDistance, maxDistance]. For example, 2/4 is 0.5, and past a maximum of 10 it is 2/10 =
    // 0.2. Group -1 skips the group factor. The last case is 0.5 × 0.25 × 0.5 = 0.0625. Centred
    // sources get 1 on both sides, and a source fully to one side silences the other.
    const Case cases[] = {
        {"2D, no group", 0.5f, -1, false, {}, 1, 1e9f, 0.5f, 0.5f},
        {"2D, group 3 at 0.25", 1.0f, 3, false, {}, 1, 1e9f, 0.25f, 0.25f},
        {"ahead at 4, minimum 2: half", 1.0f, -1, true, {0, 0, 4}, 2, 1e9f, 0.5f, 0.5f},
        {"ahead at 8, minimum 2: a quarter", 1.0f, -1, true, {0, 0, 8}, 2, 1e9f, 0.25f, 0.25f},
        {"ahead at 0.5, minimum 2: full", 1.0f, -1, true, {0, 0, 0.5f}, 2, 1e9f, 1.0f, 1.0f},
        {"past the maximum distance: held there", 1.0f, -1, true, {0, 0, 100}, 2, 10, 0.2f, 0.2f},
        {"on the listener: full, centred", 1.0f, -1, true, {0, 0, 0}, 1, 1e9f, 1.0f, 1.0f},
        {"along at x up: left silent", 1.0f, -1, true, {-1, 0, 0}, 1, 1e9f, 0.0f, 1.0f},
        {"against at x up: right silent", 1.0f, -1, true, {3, 0, 0}, 3, 1e9f, 1.0f, 0.0f},
        {"group and distance together", 0.5f, 3, true, {0, 0, 4}, 2, 1e9f, 0.0625f, 0.0625f},
    };
    MixContext context = Context(44100);
    // Only group 3 is lowered; two of the cases use it.
    context.groupVolumes[3] = 0.25f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Voice voice;
        voice.volume = c.volume;
        voice.group = c.group;
        voice.is3d = c.is3d;
        voice.position3d = c.position;
        voice.minDistance = c.minDistance;
        voice.maxDistance = c.maxDistance;
        const StereoGains gains = VoiceGains(voice, context);
        EXPECT_NEAR(gains.left, c.left, 1e-6);
        EXPECT_NEAR(gains.right, c.right, 1e-6);
    }
}

TEST(VoiceGainsTest, ANeverSetListenerPansToTheCentre) {
    MixContext context = Context(44100);
    // Zero listener vectors give no side axis, so the source at x = 5 stays centred. minDistance 5
    // keeps the distance factor at 1, so only the pan could change the gains.
    context.listener = {};
    Voice voice;
    voice.is3d = true;
    voice.position3d = {5, 0, 0};
    voice.minDistance = 5;
    const StereoGains gains = VoiceGains(voice, context);
    EXPECT_FLOAT_EQ(gains.left, 1.0f);
    EXPECT_FLOAT_EQ(gains.right, 1.0f);
}

// How many output frames a one-second voice of constant samples fills.
TEST(MixVoiceTest, FrequencySetsHowFastTheDataPlays) {
    struct Case {
        int frequency;
        int heardFrames;
    };
    // Frequency 0 or negative plays the data at its own 100 Hz: 100 output frames. 200 Hz steps
    // two data frames per output frame (50 frames), and 50 Hz steps half a frame (200 frames). All
    // of them end within the 300 output frames.
    const Case cases[] = {{0, 100}, {-5, 100}, {200, 50}, {50, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        Voice voice;
        voice.pcm = MakePcm(std::vector<float>(100, 0.5f), 1, 100);
        voice.frequency = c.frequency;
        voice.playing = true;
        std::vector<float> out(2 * 300, 0.0f);
        MixVoice(voice, Context(100), out.data(), 300);
        int heard = 0;
        // Output is interleaved stereo; only the left samples are counted.
        for (int i = 0; i < 300; ++i) heard += out[2 * i] != 0.0f ? 1 : 0;
        EXPECT_EQ(heard, c.heardFrames);
        EXPECT_FALSE(voice.playing);
        // A voice that runs off its end is left stopped with its position back at 0.
        EXPECT_EQ(voice.position, 0.0);
    }
}

TEST(MixVoiceTest, ALoopingVoiceWrapsWithoutAGap) {
    Voice voice;
    // Ten frames at 100 Hz on a 100 Hz device is one data frame per output frame. So 25 output
    // frames wrap twice and end at position 25 mod 10 = 5.
    voice.pcm = Ramp(10, 100);
    voice.looping = true;
    voice.playing = true;
    std::vector<float> out(2 * 25, 0.0f);
    MixVoice(voice, Context(100), out.data(), 25);
    for (int i = 0; i < 25; ++i) EXPECT_FLOAT_EQ(out[2 * i], static_cast<float>(i % 10) / 10.0f) << i;
    EXPECT_TRUE(voice.playing);
    EXPECT_DOUBLE_EQ(voice.position, 5.0);
}

// Half-frame steps show what the last frame is interpolated towards.
TEST(MixVoiceTest, PastTheLastFrameALoopTurnsToTheFirstAndOthersHoldTheLast) {
    for (bool looping : {true, false}) {
        SCOPED_TRACE(looping);
        Voice voice;
        // 50 Hz data on a 100 Hz device steps half a frame. From position 9 the first output is
        // frame 9 (0.9). The next, at 9.5, averages frame 9 with frame 0 when looping ((0.9 + 0) /
        // 2 = 0.45), and with frame 9 itself otherwise (0.9).
        voice.pcm = Ramp(10, 50);
        voice.looping = looping;
        voice.playing = true;
        voice.position = 9;
        std::vector<float> out(2 * 2, 0.0f);
        MixVoice(voice, Context(100), out.data(), 2);
        EXPECT_FLOAT_EQ(out[0], 0.9f);
        EXPECT_FLOAT_EQ(out[2], looping ? 0.45f : 0.9f);
    }
}

TEST(MixVoiceTest, MonoFeedsBothSidesAndStereoKeepsThem) {
    Voice mono;
    mono.pcm = MakePcm({0.25f}, 1, 100);
    mono.playing = true;
    Voice stereo;
    stereo.pcm = MakePcm({0.5f, -0.5f}, 2, 100);
    stereo.playing = true;
    float monoOut[2] = {};
    float stereoOut[2] = {};
    MixVoice(mono, Context(100), monoOut, 1);
    MixVoice(stereo, Context(100), stereoOut, 1);
    EXPECT_FLOAT_EQ(monoOut[0], 0.25f);
    EXPECT_FLOAT_EQ(monoOut[1], 0.25f);
    EXPECT_FLOAT_EQ(stereoOut[0], 0.5f);
    EXPECT_FLOAT_EQ(stereoOut[1], -0.5f);
}

TEST(MixVoiceTest, StoppedOrEmptyVoicesAddNothing) {
    Voice stopped;
    stopped.pcm = MakePcm({1.0f}, 1, 100);
    Voice empty;
    empty.pcm = MakePcm({}, 1, 100);
    empty.playing = true;
    Voice noData;
    noData.playing = true;
    float out[4] = {};
    // stopped is not playing, empty has no samples, and noData has no Pcm at all. The zeroed
    // buffer must stay untouched.
    for (Voice* voice : {&stopped, &empty, &noData}) MixVoice(*voice, Context(100), out, 2);
    for (float sample : out) EXPECT_EQ(sample, 0.0f);
}

// The mixer's own list, as the callback mixes it (the device rate is 44.1
// kHz without a device).
class MixerListTest : public ::testing::Test {
protected:
    // The mixer's voice list and group volumes persist between tests. So every voice made here is
    // freed and every group is reset to 1.
    void TearDown() override {
        for (Voice* voice : voices_) FreeVoice(voice);
        for (unsigned group = 0; group < kVolumeGroups; ++group) SetGroupVolume(group, 1.0f);
    }

    // 64 frames at 44100 Hz match the device rate, so one data frame is mixed per output frame.
    // The voice is recorded for TearDown.
    Voice* Playing(float level, int group) {
        Voice* voice = MakeVoice(MakePcm(std::vector<float>(64, level), 1, 44100));
        voice->group = group;
        StartVoice(voice);
        voices_.push_back(voice);
        return voice;
    }

    // Index 0 of the result is the first left sample and index 1 the first right one.
    std::vector<float> Mix(int frames) {
        std::vector<float> out(2 * static_cast<std::size_t>(frames), 123.0f);  // cleared by the mix
        MixVoiceList(out.data(), frames);
        return out;
    }

    std::vector<Voice*> voices_;
};

TEST_F(MixerListTest, TwoGroupsScaleByTheirVolumesAndNoGroupIsNotScaled) {
    Playing(0.4f, 1);
    Playing(0.2f, 2);
    Playing(0.1f, -1);
    SetGroupVolume(1, 0.5f);
    SetGroupVolume(2, 0.25f);
    SetGroupVolume(99, 0.0f);  // ignored
    // 0.4 × 0.5 + 0.2 × 0.25 + 0.1 = 0.35.
    EXPECT_NEAR(Mix(4)[0], 0.4f * 0.5f + 0.2f * 0.25f + 0.1f, 1e-6);
    SetGroupVolume(1, 0.0f);
    SetGroupVolume(2, 0.0f);
    // With both groups muted, only the ungrouped 0.1 remains, checked on the right side.
    EXPECT_NEAR(Mix(4)[1], 0.1f, 1e-6);
}

TEST_F(MixerListTest, TenLoudVoicesClipInsteadOfWrapping) {
    // Five voices at 0.9 and five at 0.8 sum to 8.5, which must clip to 1.0 on every sample of
    // both channels. With volume -1 the sum is -8.5, which clips to -1.0.
    for (int i = 0; i < 10; ++i) Playing(i % 2 ? 0.9f : 0.8f, -1);
    for (float sample : Mix(8)) EXPECT_EQ(sample, 1.0f);
    for (Voice* voice : voices_) voice->volume = -1.0f;
    for (float sample : Mix(8)) EXPECT_EQ(sample, -1.0f);
}

TEST_F(MixerListTest, PlayOnAFinishedVoiceStartsOver) {
    Voice* voice = Playing(0.5f, -1);
    // Ends the voice's data and leaves it stopped.
    Mix(100);  // runs past its 64 frames
    EXPECT_FALSE(voice->playing);
    voice->position = 64;  // as if stopped exactly at its end
    StartVoice(voice);
    EXPECT_TRUE(voice->playing);
    EXPECT_EQ(voice->position, 0.0);
    EXPECT_FLOAT_EQ(Mix(1)[0], 0.5f);
}

TEST_F(MixerListTest, AFreedVoiceLeavesTheList) {
    Voice* first = Playing(0.25f, -1);
    Playing(0.5f, -1);
    FreeVoice(first);
    // The freed voice is dropped from voices_ so TearDown does not free it a second time.
    voices_.erase(voices_.begin());
    // Only the second voice's 0.5 is left in the mix.
    EXPECT_FLOAT_EQ(Mix(1)[0], 0.5f);
}

}  // namespace
