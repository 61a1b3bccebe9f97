// The effect-sound cache against stand-in sound objects: one index per
// path, instance reuse, the ".ini" companions and unopenable files.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/ref_counted.h"
#include "game/effects/effect_sounds.h"
#include "game/registration/class_registration.h"
#include "framework/factory.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/temp_folder.h"

namespace {

// Counts shared by the fakes and reset in SetUp, so each test starts from zero.
struct SoundLog {
    int instancesMade = 0;
    int reads = 0;
};

// Records what the cache does to each voice: play and stop counts, the playing flag read back
// through GetParam, and the last frequency, group, looping, volume, distances and position set.
class FakeInstance final : public RefCounted<IVeSoundInstance> {
public:
    VeResult NotProvided0C() override { return kVeFail; }
    VeResult Play() override {
        playing = true;
        ++plays;
        return kVeOk;
    }
    VeResult Stop() override {
        playing = false;
        ++stops;
        return kVeOk;
    }
    VeResult NotProvided18() override { return kVeFail; }
    VeResult NotProvided1C() override { return kVeFail; }
    VeResult SetPosition(const VeSoundMatrix* matrix) override {
        position = {matrix->position[0], matrix->position[1], matrix->position[2]};
        return kVeOk;
    }
    VeResult NotProvided24() override { return kVeFail; }
    VeResult SetParam(std::uint32_t number, const void* value) override {
        // Frequency and group are read as int32 through the pointer, while looping depends only on
        // whether the pointer is non-null.
        if (number == kSoundParamFrequency) frequency = *static_cast<const std::int32_t*>(value);
        if (number == kSoundParamGroup) group = *static_cast<const std::int32_t*>(value);
        if (number == kSoundParamLooping) looping = value != nullptr;
        return kVeOk;
    }
    VeResult GetParam(std::uint32_t number, std::int32_t* value) override {
        // Only the playing state is answered; any other parameter fails.
        if (number != kSoundParamPlaying) return kVeFail;
        *value = playing;
        return kVeOk;
    }
    VeResult SetParamFloat(std::uint32_t number, float value) override {
        if (number == kSoundParamVolume) volume = value;
        if (number == kSoundParamMinDistance) minDistance = value;
        if (number == kSoundParamMaxDistance) maxDistance = value;
        return kVeOk;
    }

    bool playing = false;
    int plays = 0, stops = 0;
    std::int32_t frequency = 0;
    // Starts at -1 so that a voice never put into a group is visible as -1, as the own-volume case
    // expects.
    std::int32_t group = -1;
    bool looping = false;
    float volume = 0;
    float minDistance = 0, maxDistance = 0;
    gfx::V3d position{};
};

// Every instance ever made, in creation order, which lets tests pick gInstances[0] or the latest
// with back().
std::vector<FakeInstance*> gInstances;
SoundLog gLog;

// Each CreateInstance call makes a fresh FakeInstance, so instancesMade counts voices and not
// sounds.
class FakeSound final : public RefCounted<IVeSound> {
public:
    VeResult NotProvided0C() override { return kVeFail; }
    VeResult NotProvided10() override { return kVeFail; }
    VeResult NotProvided14() override { return kVeFail; }
    VeResult NotProvided18() override { return kVeFail; }
    VeResult NotProvided1C() override { return kVeFail; }
    VeResult NotProvided20() override { return kVeFail; }
    VeResult NotProvided24() override { return kVeFail; }
    VeResult NotProvided28() override { return kVeFail; }
    VeResult NotProvided2C() override { return kVeFail; }
    VeResult NotProvided30() override { return kVeFail; }
    VeResult CreateInstance(IVeSoundInstance** out) override {
        auto* instance = new FakeInstance;
        instance->AddRef();  // the test's own reference, dropped in TearDown
        gInstances.push_back(instance);
        ++gLog.instancesMade;
        *out = instance;
        return kVeOk;
    }
};

// Ignores the stream and flags; reads counts how often data is really taken from a file rather
// than from the registry.
class FakeReader final : public RefCounted<IVeSoundRW> {
public:
    VeResult NotProvided0C() override { return kVeFail; }
    VeResult Read(IVeStream*, std::uint32_t, IVeSound** out) override {
        ++gLog.reads;
        *out = new FakeSound;
        return kVeOk;
    }
};

// Accepts listener, group-volume and parameter calls and refuses to create outputs.
class FakeControl final : public RefCounted<IVeSoundControl> {
public:
    VeResult Nothing() override { return kVeOk; }
    VeResult SetListener(const VeSoundMatrix*) override { return kVeOk; }
    VeResult NotProvided14() override { return kVeFail; }
    VeResult CreateOutput(IVeSoundOutput**) override { return kVeFail; }
    VeResult SetGroupVolume(std::uint32_t, float) override { return kVeOk; }
    VeResult NotProvided20() override { return kVeFail; }
    VeResult SetParam(std::uint32_t, const void*) override { return kVeOk; }
};

class EffectSoundsTest : public ::testing::Test {
protected:
    // Registration runs once for the whole suite, before any test's SetUp.
    static void SetUpTestSuite() { RegisterGameClasses(nullptr); }
    // Storage and registry are real factory objects while control and reader are fakes; the files
    // hold only "RIFF" since FakeReader never parses them, and Engine2's companion sets 11025 Hz
    // and factor 0.5.
    void SetUp() override {
        gLog = {};
        Ve_CreateInstance(kClassStorage, kIidStorage, reinterpret_cast<void**>(&storage_));
        Ve_CreateInstance(kClassObjHash, kIidObjHash, reinterpret_cast<void**>(&registry_));
        game::SetEffectSoundSystem({&control_, storage_, &reader_, registry_});
        folder_.Write("Sound/Gun.wav", "RIFF");
        folder_.Write("Sound/Engine2.wav", "RIFF");
        folder_.Write("Sound/Engine2.wav.ini", "frequency=11025\nvolume=0.5\n");
    }
    // Effects are released first so the cache drops its references while the system is still set,
    // and only then are the registry, storage and the test's own instance references released.
    void TearDown() override {
        game::ReleaseEffects();
        game::SetEffectSoundSystem({});
        registry_->Release();
        storage_->Release();
        for (FakeInstance* instance : gInstances) instance->Release();
        gInstances.clear();
    }

    fixtures::TempFolder folder_;
    // Declared after folder_, so it is constructed once the folder exists and destroyed before it;
    // relative paths such as "Sound\\Gun.wav" resolve inside the temp folder.
    fixtures::WorkingFolder working_{folder_.path()};
    FakeControl control_;
    FakeReader reader_;
    IVeStorage* storage_ = nullptr;
    IVeObjHash* registry_ = nullptr;
};

// A second load of one path returns index 0 without a new read or new instances, so 4 instances
// come from a single read.
TEST_F(EffectSoundsTest, ThesamePathTwiceIsOneEffectWithItsInstancesMadeOnce) {
    const int first = game::LoadEffect("Sound\\Gun.wav", 4, 0);
    ASSERT_EQ(first, 0);
    EXPECT_EQ(game::LoadEffect("Sound\\Gun.wav", 4, 0), first);
    EXPECT_EQ(gLog.instancesMade, 4);
    EXPECT_EQ(gLog.reads, 1);
    EXPECT_EQ(game::LoadedEffectCount(), 1);
    // Released and loaded again: the data comes from the registry.
    game::ReleaseEffects();
    EXPECT_EQ(game::LoadEffect("Sound\\Gun.wav", 1, 0), 0);
    EXPECT_EQ(gLog.reads, 1);
}

// Each of the first four plays starts a different idle voice; the fifth finds all busy and, with
// kEffectMayRestart, stops voice 0 and replays it at the new place and volume.
TEST_F(EffectSoundsTest, ABusyRestartableSoundRestartsItsFirstInstance) {
    const int restartable = game::LoadEffect("Sound\\Gun.wav", 4, game::kEffectMayRestart);
    ASSERT_GE(restartable, 0);
    for (int play = 0; play < 4; ++play) EXPECT_EQ(game::PlayEffect(restartable, nullptr, 1.0f), kVeOk);
    for (FakeInstance* instance : gInstances) EXPECT_EQ(instance->plays, 1);
    const gfx::V3d where{1, 2, 3};
    EXPECT_EQ(game::PlayEffect(restartable, &where, 0.5f), kVeOk);
    EXPECT_EQ(gInstances[0]->plays, 2);
    EXPECT_EQ(gInstances[0]->stops, 1);
    EXPECT_EQ(gInstances[0]->position.z, 3.0f);
    // 0.5 is the requested volume times Gun's default factor of 1.0.
    EXPECT_EQ(gInstances[0]->volume, 0.5f);

    // Without the flag a fully busy sound does not play.
    const int once = game::LoadEffect("Sound\\Engine2.wav", 1, 0);
    EXPECT_EQ(game::PlayEffect(once, nullptr, 1.0f), kVeOk);
    // The fake voice never stops on its own, so the single Engine2 instance is still busy.
    EXPECT_EQ(game::PlayEffect(once, nullptr, 1.0f), kVeFail);
    // Only indices 0 and 1 are loaded here, so 7 and -1 are both out of range.
    EXPECT_EQ(game::PlayEffect(7, nullptr, 1.0f), kVeOutOfRange);
    EXPECT_EQ(game::PlayEffect(-1, nullptr, 1.0f), kVeOutOfRange);
}

// Without a companion file the effect gets 22000 Hz and factor 1.0; the frequency reaches the
// voice at load time, not at play.
TEST_F(EffectSoundsTest, TheIniCompanionSetsFrequencyAndVolumeFactor) {
    const int plain = game::LoadEffect("Sound\\Gun.wav", 1, 0);
    EXPECT_EQ(game::EffectSettingsOf(plain).frequency, 22000);
    EXPECT_EQ(game::EffectSettingsOf(plain).volume, 1.0f);
    EXPECT_EQ(gInstances.back()->frequency, 22000);

    const int engine = game::LoadEffect("Sound\\Engine2.wav", 1, 0);
    EXPECT_EQ(game::EffectSettingsOf(engine).frequency, 11025);
    EXPECT_EQ(gInstances.back()->frequency, 11025);
    game::PlayEffect(engine, nullptr, 0.8f);
    // 0.8 times the companion's 0.5 gives 0.4.
    EXPECT_FLOAT_EQ(gInstances.back()->volume, 0.4f);
}

// A missing file returns -1, logs one line naming the path and the current directory, and makes no
// voice; with the sound system cleared even an existing file gives -1.
TEST_F(EffectSoundsTest, AnUnopenableFileIsLoggedAndNotLoaded) {
    LogCapture log;
    EXPECT_EQ(game::LoadEffect("Sound\\Missing.wav", 2, 0), -1);
    EXPECT_EQ(log.CountStartingWith("Sound: cannot open Sound\\Missing.wav (current directory "), 1);
    EXPECT_EQ(gLog.instancesMade, 0);
    game::SetEffectSoundSystem({});
    EXPECT_EQ(game::LoadEffect("Sound\\Gun.wav", 1, 0), -1);
}

// Indices 0 to 62 are handed out; the 64th load, n = 63, gets -1.
TEST_F(EffectSoundsTest, AtMost63EffectsAreLoaded) {
    for (int n = 0; n < 64; ++n) {
        const std::string path = "Sound\\S" + std::to_string(n) + ".wav";
        folder_.Write("Sound/S" + std::to_string(n) + ".wav", "RIFF");
        EXPECT_EQ(game::LoadEffect(path.c_str(), 1, 0), n < 63 ? n : -1) << n;
    }
}

// Ordinary effects and loops join kEffectsVolumeGroup with distances 50 and 1500; kEffectOwnVolume
// leaves the group unset, so it stays -1.
TEST_F(EffectSoundsTest, MissionSoundsJoinTheEffectsGroupAndTheClickKeepsItsOwnVolume) {
    const int gun = game::LoadEffect("Sound\\Gun.wav", 1, 0);
    ASSERT_GE(gun, 0);
    EXPECT_EQ(gInstances.back()->group, game::kEffectsVolumeGroup);
    EXPECT_EQ(gInstances.back()->minDistance, 50.0f);
    EXPECT_EQ(gInstances.back()->maxDistance, 1500.0f);
    ASSERT_GE(game::LoadEffect("Sound\\Engine2.wav", 1, game::kEffectMayRestart | game::kEffectOwnVolume), 0);
    EXPECT_EQ(gInstances.back()->group, -1);
    ASSERT_GE(game::LoadLoop("Sound\\Gun.wav", 0, 0), 0);
    EXPECT_EQ(gInstances.back()->group, game::kEffectsVolumeGroup);
}

TEST_F(EffectSoundsTest, APathTooLongForTheTableIsRefusedAndLogged) {
    // A path over 63 characters is refused before any read, with one log line for each of
    // LoadEffect and LoadLoop.
    const std::string longPath = "Sound\\" + std::string(57, 'x') + ".wav";  // 64 characters
    LogCapture log;
    EXPECT_EQ(game::LoadEffect(longPath.c_str(), 1, 0), -1);
    EXPECT_EQ(game::LoadLoop(longPath.c_str(), 0, 0), -1);
    EXPECT_EQ(log.CountStartingWith("Sound: path longer than 63 characters refused: "), 2);
    EXPECT_EQ(gLog.reads, 0);
}

// Frequency must be a whole number from 1 to 200000, and volume finite and not negative, 0
// included; CRLF and trailing spaces pass, lines without '=' are skipped silently, and each bad
// value logs once and falls back to its own default.
TEST_F(EffectSoundsTest, BadCompanionValuesGiveTheDefaultsWithOneLogLine) {
    struct Case {
        const char* ini;
        std::int32_t frequency;
        float volume;
        int logLines;
    };
    const Case cases[] = {
        {"frequency=11025\nvolume=0\n", 11025, 0.0f, 0},
        {"frequency=11025\r\nvolume=0.5 \r\n", 11025, 0.5f, 0},
        {"frequency=fast\n", 22000, 1.0f, 1},
        {"frequency=0\n", 22000, 1.0f, 1},
        {"frequency=-8000\n", 22000, 1.0f, 1},
        {"frequency=200001\n", 22000, 1.0f, 1},
        {"frequency=200000\n", 200000, 1.0f, 0},
        {"frequency=8000Hz\nvolume=loud\n", 22000, 1.0f, 2},
        {"volume=-0.5\n", 22000, 1.0f, 1},
        {"volume=nan\n", 22000, 1.0f, 1},
        {"volume=inf\n", 22000, 1.0f, 1},
        {"\x01\x02 junk [[[\n", 22000, 1.0f, 0},
        {"", 22000, 1.0f, 0},
    };
    // n advances only in the load call, so the file written and the path loaded name the same
    // C<n>.
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "Sound/C" + std::to_string(n) + ".wav";
        folder_.Write(name, "RIFF");
        folder_.Write(name + ".ini", c.ini);
        LogCapture log;
        const int index = game::LoadEffect(("Sound\\C" + std::to_string(n++) + ".wav").c_str(), 1, 0);
        ASSERT_GE(index, 0) << c.ini;
        EXPECT_EQ(game::EffectSettingsOf(index).frequency, c.frequency) << c.ini;
        EXPECT_EQ(game::EffectSettingsOf(index).volume, c.volume) << c.ini;
        EXPECT_EQ(log.CountStartingWith("Sound: Sound\\C"), c.logLines) << c.ini;
    }
}

// Each LoadLoop gets its own index and voice even on one file, with one read in all; a frequency
// of 0 takes the companion's, and any other value overrides it.
TEST_F(EffectSoundsTest, LoopsTakeTheirFrequencyVolumeAndPlaceAndNeverRewindWhilePlaying) {
    const int engine = game::LoadLoop("Sound\\Engine2.wav", 0, 0);
    const int gun = game::LoadLoop("Sound\\Engine2.wav", 30000, 0);
    ASSERT_EQ(engine, 0);
    ASSERT_EQ(gun, 1);  // every loop is its own, even on one file
    FakeInstance* engineVoice = gInstances[0];
    EXPECT_TRUE(engineVoice->looping);
    EXPECT_EQ(engineVoice->frequency, 11025);  // the companion's
    EXPECT_EQ(gInstances[1]->frequency, 30000);
    EXPECT_EQ(gLog.reads, 1);

    EXPECT_EQ(game::StartLoop(engine), kVeOk);
    EXPECT_EQ(game::StartLoop(engine), kVeOk);
    // A loop that is already playing is not replayed.
    EXPECT_EQ(engineVoice->plays, 1) << "a playing loop goes on where it is";
    game::SetLoopVolume(engine, 0.8f);
    EXPECT_FLOAT_EQ(engineVoice->volume, 0.4f);  // x the companion's 0.5
    // The fraction is dropped, giving 15000; the negative value that follows is ignored and leaves
    // 15000.
    game::SetLoopFrequency(engine, 15000.5f);
    EXPECT_EQ(engineVoice->frequency, 15000);
    game::SetLoopFrequency(engine, -5.0f);
    EXPECT_EQ(engineVoice->frequency, 15000);
    game::PlaceLoop(engine, {4, 5, 6}, {1, 0, 0});
    EXPECT_EQ(engineVoice->position.y, 5.0f);
    EXPECT_EQ(game::StopLoop(engine), kVeOk);
    EXPECT_EQ(game::StopLoop(engine), kVeOk);
    // Stopping an already stopped loop succeeds without another Stop call.
    EXPECT_EQ(engineVoice->stops, 1);
    EXPECT_EQ(game::StartLoop(7), kVeOutOfRange);
    EXPECT_EQ(game::StopLoop(-1), kVeOutOfRange);

    // Leaving a mission for the menus silences the loops too.
    EXPECT_EQ(game::StartLoop(gun), kVeOk);
    // Loops are stopped as well, and a later StartLoop plays them again.
    game::StopEffects();
    EXPECT_FALSE(gInstances[1]->playing);
    EXPECT_EQ(game::StartLoop(gun), kVeOk);
    EXPECT_TRUE(gInstances[1]->playing);

    game::ReleaseEffects();
    EXPECT_EQ(game::LoadedLoopCount(), 0);
    EXPECT_EQ(game::StartLoop(engine), kVeOutOfRange) << "an index dies with ReleaseEffects";
}

// 256 loops fill the table, all from one file; the 257th gets -1 and makes no voice.
TEST_F(EffectSoundsTest, AFullLoopTableLeavesTheNewcomerSilent) {
    for (int n = 0; n < 256; ++n) ASSERT_EQ(game::LoadLoop("Sound\\Gun.wav", 0, 0), n);
    EXPECT_EQ(game::LoadLoop("Sound\\Gun.wav", 0, 0), -1);
    EXPECT_EQ(gLog.instancesMade, 256);
}

}  // namespace
