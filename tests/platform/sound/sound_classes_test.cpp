// The sound classes as the game uses them: creation through the class table,
// reading a sound from a stream, instance parameters, the listener and group
// volumes, and the log lines of the slots that are not provided. The
// mixer's list is mixed by hand (no audio device in this program).

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound/mixer.h"
#include "platform/sound/interfaces.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/fixtures/wav_file.h"
#include "tests/fixtures/log_capture.h"
#include "tests/platform/sound/audio_classes.h"

namespace {

using audio_testing::Create;

// Left and right of the first frame the mixer makes now.
std::pair<float, float> FirstFrame() {
    // Each call mixes four frames, so every playing voice moves four frames on; only the left and
    // right of the first of them are returned, and a sound shorter than that ends within one call.
    float out[2 * 4];
    port::audio::MixVoiceList(out, 4);
    return {out[0], out[1]};
}

// The seek back to the start is needed because the write leaves the position at the end, where a
// reader would find nothing. The caller owns the returned stream and must release it.
IVeStream* StreamWith(const std::string& bytes) {
    IVeStream* stream = Create<IVeStream>(kClassMemoryStream, kIidStream);
    EXPECT_EQ(stream->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr), kVeOk);
    EXPECT_EQ(stream->Seek(0, kSeekFromStart, nullptr), kVeOk);
    return stream;
}

class SoundClassesTest : public ::testing::Test {
protected:
    // Registration runs once for the suite; RegisterAudioClasses itself also registers its table
    // only once.
    static void SetUpTestSuite() { audio_testing::RegisterAudioClasses(); }

    void SetUp() override {
        // The sound control converts the data folder's ".l3" files first:
        // let it find an empty one.
        inside_.emplace(data_.path());
        // Taken before the control and reader exist, so TearDown can check that every reference
        // they and the test took on the memory service has been given back.
        holdsAtStart_ = audio_testing::MemoryServiceHolds();
        control_ = Create<IVeSoundControl>(kClassSoundControl, kIidSoundControl);
        reader_ = Create<IVeSoundRW>(kClassSoundRwWav, kIidSoundRwWav);
        ASSERT_TRUE(control_ && reader_);
    }

    void TearDown() override {
        // All sixteen groups go back to full volume and the listener to an all-zero matrix before
        // the control is released, so the next test begins from these values whatever this test
        // set.
        for (unsigned group = 0; group < 16; ++group) control_->SetGroupVolume(group, 1.0f);
        const VeSoundMatrix unset{};
        control_->SetListener(&unset);
        reader_->Release();
        control_->Release();
        // An equal count means every pool lock and object the test took was released.
        EXPECT_EQ(audio_testing::MemoryServiceHolds(), holdsAtStart_) << "pool locks or objects left";
    }

    // A sound of `frames` frames at 44.1 kHz (the mixer's rate without a
    // device), every sample `level`, read as the game reads sounds.
    IVeSound* Sound(std::int16_t level, int frames) {
        // Mono, 16-bit, 44.1 kHz; the stream is released once read, and a failed read still
        // returns, leaving the result null.
        IVeStream* stream = StreamWith(fixtures::MakeWav16(std::vector<std::int16_t>(frames, level), 1, 44100));
        IVeSound* sound = nullptr;
        EXPECT_EQ(reader_->Read(stream, 0, &sound), kVeOk);
        stream->Release();
        return sound;
    }

    IVeSoundInstance* Instance(IVeSound* sound) {
        IVeSoundInstance* instance = nullptr;
        EXPECT_EQ(sound->CreateInstance(&instance), kVeOk);
        return instance;
    }

    fixtures::TempFolder data_;
    std::optional<fixtures::WorkingFolder> inside_;
    IVeSoundControl* control_ = nullptr;
    IVeSoundRW* reader_ = nullptr;
    std::uint32_t holdsAtStart_ = 0;
};

// An outer object passed to either creator is refused with kVeNoAggregation, and the output stays
// null.
TEST_F(SoundClassesTest, CreationRefusesAnOuterObjectAndAnswersAnyInterface) {
    IVeUnknown* object = nullptr;
    EXPECT_EQ(CreateSoundControl(control_, &object), kVeNoAggregation);
    EXPECT_EQ(CreateSoundRwWav(control_, &object), kVeNoAggregation);
    EXPECT_EQ(object, nullptr);
    void* asked = nullptr;
    // An unlisted interface id such as 200 still answers with the control itself and adds a
    // reference, which the Release below drops; 1 remains because control_ holds its own.
    EXPECT_EQ(control_->QueryInterface(200, &asked), kVeOk);
    EXPECT_EQ(asked, control_);
    EXPECT_EQ(control_->Release(), 1u);
}

TEST_F(SoundClassesTest, ASoundReadInManyBlocksPlaysAtItsVolumeUntilStopped) {
    IVeSound* sound = Sound(16384, 20000);  // 40,044 bytes: three read blocks
    ASSERT_TRUE(sound);
    IVeSoundInstance* instance = Instance(sound);
    std::int32_t playing = -1;
    EXPECT_EQ(instance->GetParam(kSoundParamPlaying, &playing), kVeOk);
    EXPECT_EQ(playing, 0);
    // Not yet playing, so the mixer adds nothing.
    EXPECT_EQ(FirstFrame().first, 0.0f);

    EXPECT_EQ(instance->Play(), kVeOk);
    EXPECT_EQ(instance->SetParamFloat(kSoundParamVolume, 0.5f), kVeOk);
    EXPECT_EQ(instance->GetParam(kSoundParamPlaying, &playing), kVeOk);
    EXPECT_EQ(playing, 1);
    // 16384 of 32768 is 0.5, times volume 0.5 gives 0.25; a volume set after Play still applies to
    // the next mix.
    EXPECT_FLOAT_EQ(FirstFrame().first, 0.25f);

    EXPECT_EQ(instance->Stop(), kVeOk);
    EXPECT_EQ(instance->GetParam(kSoundParamPlaying, &playing), kVeOk);
    EXPECT_EQ(playing, 0);
    EXPECT_EQ(FirstFrame().first, 0.0f);
    instance->Release();
    sound->Release();
}

TEST_F(SoundClassesTest, UnreadableStreamsGiveNoSound) {
    // The output is first set to a non-null value (its own address) so the test can see that a
    // failed Read sets it to null.
    IVeSound* sound = reinterpret_cast<IVeSound*>(&sound);
    EXPECT_EQ(reader_->Read(nullptr, 0, &sound), kVeFail);
    EXPECT_EQ(sound, nullptr);
    // The log is captured only from here, so only the malformed stream's failure is checked to log
    // exactly one line.
    LogCapture log;
    IVeStream* stream = StreamWith("RIFF, but nothing else a WAV file needs");
    EXPECT_EQ(reader_->Read(stream, 0, &sound), kVeFail);
    EXPECT_EQ(sound, nullptr);
    EXPECT_EQ(log.CountStartingWith("Audio: WAV not readable: "), 1);
    stream->Release();
}

TEST_F(SoundClassesTest, GroupVolumesListenerAndPositionShapeTheGains) {
    IVeSound* sound = Sound(16384, 1000);
    IVeSoundInstance* instance = Instance(sound);
    instance->Play();
    const std::int32_t group = 4;
    EXPECT_EQ(instance->SetParam(kSoundParamGroup, &group), kVeOk);
    EXPECT_EQ(control_->SetGroupVolume(4, 0.5f), kVeOk);
    EXPECT_EQ(control_->SetGroupVolume(16, 0.0f), kVeOk);  // no such group: ignored
    // Sample level 0.5 times group 4's volume 0.5.
    EXPECT_FLOAT_EQ(FirstFrame().first, 0.25f);

    // at (0, 0, 1), up (0, 1, 0): the side axis at x up points to -x.
    const VeSoundMatrix listener = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {10, 0, 0}};
    EXPECT_EQ(control_->SetListener(&listener), kVeOk);
    const VeSoundMatrix voice = {{}, {}, {}, {6, 0, 0}};  // 4 units along the side axis
    EXPECT_EQ(instance->SetPosition(&voice), kVeOk);
    // With a minimum distance of 2 and the voice 4 units away, the distance gain is 2 / 4; lying
    // along the side axis, the voice goes wholly to the right.
    EXPECT_EQ(instance->SetParamFloat(kSoundParamMinDistance, 2.0f), kVeOk);
    const auto [left, right] = FirstFrame();
    EXPECT_FLOAT_EQ(left, 0.0f);
    EXPECT_FLOAT_EQ(right, 0.125f);  // 0.5 x group 0.5 x 2 / 4
    EXPECT_EQ(instance->SetParamFloat(kSoundParamMaxDistance, 2.0f), kVeOk);
    // With the maximum at 2 the distance counts as 2, so the gain is 2 / 2 and the right channel
    // is 0.5 times group 0.5.
    EXPECT_FLOAT_EQ(FirstFrame().second, 0.25f);  // distance held at the maximum
    instance->Release();
    sound->Release();
}

TEST_F(SoundClassesTest, FrequencyAndLoopingParameters) {
    IVeSound* sound = Sound(16384, 4);
    IVeSoundInstance* instance = Instance(sound);
    // Twice the sound's 44.1 kHz rate, so each output frame steps two source frames.
    const std::int32_t doubleRate = 88200;
    EXPECT_EQ(instance->SetParam(kSoundParamFrequency, &doubleRate), kVeOk);
    // The sixth parameter accepts even a null argument without failing.
    EXPECT_EQ(instance->SetParam(kSoundParamUnused6, nullptr), kVeOk);
    instance->Play();
    float out[2 * 4];
    port::audio::MixVoiceList(out, 4);  // 4 frames at double rate: done after 2
    // Index 2 is the left of the second output frame, still sound; index 4, the third frame's
    // left, is silent because the four source frames are used up.
    EXPECT_FLOAT_EQ(out[2], 0.5f);
    EXPECT_EQ(out[4], 0.0f);
    std::int32_t playing = -1;
    instance->GetParam(kSoundParamPlaying, &playing);
    EXPECT_EQ(playing, 0);

    // The value pointed to is 0 here, yet looping is turned on.
    EXPECT_EQ(instance->SetParam(kSoundParamLooping, &playing), kVeOk);  // any non-null argument
    instance->Play();
    port::audio::MixVoiceList(out, 4);
    // The fourth output frame's left still holds sound and the voice still plays, because it
    // wrapped to its start instead of ending.
    EXPECT_FLOAT_EQ(out[6], 0.5f);
    instance->GetParam(kSoundParamPlaying, &playing);
    EXPECT_EQ(playing, 1);
    instance->Release();
    // Silence from the very next mix shows that Release removes the voice at once.
    EXPECT_EQ(FirstFrame().first, 0.0f) << "a released instance leaves the mixer";
    sound->Release();
}

// Each case must log exactly its one line and return its given result: the setters and empty slots
// return kVeOk, while getting an unknown parameter returns kVeFail.
TEST_F(SoundClassesTest, SlotsAndParametersNotProvidedAreLogged) {
    IVeSound* sound = Sound(0, 4);
    IVeSoundInstance* instance = Instance(sound);
    IVeSoundOutput* output = nullptr;
    ASSERT_EQ(control_->CreateOutput(&output), kVeOk);

    struct Case {
        std::function<VeResult()> call;
        const char* line;
        VeResult result;
    };
    std::int32_t value = 0;
    const Case cases[] = {
        {[&] { return sound->NotProvided0C(); }, "Audio: IVeSound slot 0x0C not ported", kVeOk},
        {[&] { return sound->NotProvided30(); }, "Audio: IVeSound slot 0x30 not ported", kVeOk},
        {[&] { return control_->NotProvided14(); }, "Audio: IVeSoundControl slot 0x14 not ported", kVeOk},
        {[&] { return control_->NotProvided20(); }, "Audio: IVeSoundControl slot 0x20 not ported", kVeOk},
        {[&] { return output->NotProvided0C(); }, "Audio: IVeSoundOutput slot 0x0C not ported", kVeOk},
        {[&] { return output->NotProvided10(); }, "Audio: IVeSoundOutput slot 0x10 not ported", kVeOk},
        {[&] { return reader_->NotProvided0C(); }, "Audio: IVeSoundRW slot 0x0C not ported", kVeOk},
        {[&] { return instance->NotProvided0C(); }, "Audio: IVeSoundInstance slot 0x0C not ported", kVeOk},
        {[&] { return instance->NotProvided18(); }, "Audio: IVeSoundInstance slot 0x18 not ported", kVeOk},
        {[&] { return instance->NotProvided1C(); }, "Audio: IVeSoundInstance slot 0x1C not ported", kVeOk},
        {[&] { return instance->NotProvided24(); }, "Audio: IVeSoundInstance slot 0x24 not ported", kVeOk},
        {[&] { return instance->SetParam(7, &value); }, "Audio: instance param 7 not ported", kVeOk},
        {[&] { return instance->SetParamFloat(9, 1.0f); }, "Audio: instance float param 9 not ported", kVeOk},
        {[&] { return instance->GetParam(3, &value); }, "Audio: instance get param 3 not ported", kVeFail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A fresh capture for each case, so lines logged by earlier cases are not counted.
        LogCapture log;
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
    }
    // These calls are expected to succeed without logging anything, unlike the slots above.
    LogCapture quiet;
    EXPECT_EQ(control_->Nothing(), kVeOk);
    EXPECT_EQ(output->Nothing(), kVeOk);
    const std::int32_t sixtyFour = 64;
    EXPECT_EQ(control_->SetParam(4, &sixtyFour), kVeOk);
    EXPECT_TRUE(quiet.Lines().empty());
    output->Release();
    instance->Release();
    sound->Release();
}

// Each null pointer, whether input or output, is refused with kVeFail.
TEST_F(SoundClassesTest, NullArgumentsAreRefused) {
    IVeSound* sound = Sound(0, 4);
    IVeSoundInstance* instance = Instance(sound);
    EXPECT_EQ(instance->SetParam(kSoundParamFrequency, nullptr), kVeFail);
    EXPECT_EQ(instance->SetParam(kSoundParamGroup, nullptr), kVeFail);
    EXPECT_EQ(instance->GetParam(kSoundParamPlaying, nullptr), kVeFail);
    EXPECT_EQ(instance->SetPosition(nullptr), kVeFail);
    EXPECT_EQ(sound->CreateInstance(nullptr), kVeFail);
    EXPECT_EQ(control_->CreateOutput(nullptr), kVeFail);
    instance->Release();
    sound->Release();
}

}  // namespace
