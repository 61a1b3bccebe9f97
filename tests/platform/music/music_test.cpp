// The music list and the two players: which player a track gets, what is
// heard (the mixer's list mixed by hand, no audio device), and the answers
// without music files.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "framework/ive_hash.h"
#include "platform/os/game_path.h"
#include "platform/sound/mixer.h"
#include "platform/music/interfaces.h"
#include "platform/music/player.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/fixtures/wav_file.h"
#include "tests/fixtures/log_capture.h"
#include "tests/platform/sound/audio_classes.h"

namespace {

using audio_testing::Create;

// Music files at the mixer's rate without a device (44.1 kHz), so one frame
// of data is one frame of output; frame i of a file that starts at `first`
// holds (first + i) / 2048.
std::string Ramp(int first) {
    // Sample i is (first + i) * 16, and 16 / 32768 = 1 / 2048, so the mixer's float times 2048
    // gives back first + i. For example, Ramp(100) frame 10 is 1760, read as 0.0537 and then as
    // 110.
    std::vector<std::int16_t> samples;
    for (int i = 0; i < 2000; ++i) samples.push_back(static_cast<std::int16_t>((first + i) * 16));
    // The file is mono at 44100 Hz; the fixture writes the header.
    return fixtures::MakeWav16(samples, 1, 44100);
}

// The two ramps start at different values, so the first frames tell which file is heard.
constexpr int kTitle = 100;
constexpr int kTrack03 = 1000;

// What frame `frames` of the next mix holds, as the ramp number it came from
// (-1 for silence).
int HeardAfter(int frames) {
    // Output is interleaved stereo, two floats a frame. Asking for frames + 1 frames makes frame
    // `frames` exist; HeardAfter(0) mixes one frame and reads out[0].
    std::vector<float> out(2 * static_cast<std::size_t>(frames + 1));
    // Mixing advances every playing voice, so each call uses up frames + 1 frames. HeardAfter(19)
    // plays frames 0 to 19, and the next call starts at frame 20.
    port::audio::MixVoiceList(out.data(), frames + 1);
    // Reads the left channel of the last frame mixed.
    const float last = out[2 * static_cast<std::size_t>(frames)];
    // The +0.5 rounds to the nearest value, so a float just under 110 / 2048 still reads 110. An
    // exact 0 means no voice wrote anything.
    return last == 0.0f ? -1 : static_cast<int>(last * 2048.0f + 0.5f);
}

// Sections 0 and 6 are streamed files, 0 with a backslash in its name and 6 naming a missing file.
// Sections 1 to 3 are the CD type in three spellings, and only 1 gives a track. Section 4 is
// DirectMusic, 5 a type no player has, 7 has no type, and section 8 is absent, which leaves 9 past
// a gap.
constexpr char kMusicIni[] =
    "[0]\n"
    "type = streamed\n"
    "filename = music\\Title.wav\n"
    "[1]\n"
    "type = Redbook\n"
    "track = 2\n"
    "[2]\n"
    "type = redbook\n"
    "[3]\n"
    "type = REDBOOK\n"
    "[4]\n"
    "type = dmusic\n"
    "filename = sea.sgt\n"
    "nReverb = 3\n"
    "[5]\n"
    "type = cassette\n"
    "[6]\n"
    "type = streamed\n"
    "filename = music/none.wav\n"
    "[7]\n"
    "filename = no type\n"
    "[9]\n"
    "type = streamed\n";

// Each test gets a new data folder holding music.ini and two music files, and runs inside it;
// TearDown checks that nothing was leaked.
class MusicTest : public ::testing::Test {
protected:
    // The classes are registered once for the whole suite.
    static void SetUpTestSuite() { audio_testing::RegisterAudioClasses(); }

    void SetUp() override {
        data_.Write("music.ini", kMusicIni);
        data_.Write("Music/title.WAV", Ramp(kTitle));  // in whatever case the CD has
        // The CD player's name for track 3 is found although its letter case differs.
        data_.Write("Music/TRACK03.wav", Ramp(kTrack03));
        // The folder is entered after the files are written. Relative music names then resolve
        // against data_.
        inside_.emplace(data_.path());
        // Baseline for the leak check in TearDown.
        holdsAtStart_ = audio_testing::MemoryServiceHolds();
    }

    void TearDown() override {
        // Releasing the list first and then leaving the folder frees everything before holds are
        // compared, so any object or pool lock still held shows as a difference.
        if (list_) list_->Release();
        inside_.reset();
        EXPECT_EQ(audio_testing::MemoryServiceHolds(), holdsAtStart_) << "objects or pool locks left";
        // A voice still mixing after all players are gone would make this frame non-silent.
        EXPECT_EQ(HeardAfter(0), -1) << "a voice outlived its player";
    }

    // Load with no parameters reads music.ini and selects track 0. The list is kept in list_ so
    // TearDown releases it even when an assertion fails.
    IVeMusicPlayer* InitList() {
        list_ = Create<IVeMusicPlayer>(kClassMetaMusic, kIidMusicPlayer);
        EXPECT_TRUE(list_);
        if (list_) {
            EXPECT_EQ(list_->Load(nullptr), kVeOk);
        }
        return list_;
    }

    // The path a music name of the game stands for (see MusicPathTest).
    static std::string Native(const std::string& name) { return ResolveMusicPath(name); }

    fixtures::TempFolder data_;
    std::optional<fixtures::WorkingFolder> inside_;
    // This is the list's reference, released in TearDown.
    IVeMusicPlayer* list_ = nullptr;
    std::uint32_t holdsAtStart_ = 0;
};

TEST_F(MusicTest, InitSelectsTrackZeroAndEachTrackGetsItsPlayer) {
    IVeMusicPlayer* list = InitList();
    EXPECT_EQ(list->GetTrack(), 0);
    EXPECT_EQ(list->CountTracks(), 8);  // "0" to "7"; "9" is past the gap
    EXPECT_EQ(list->Play(0), kVeOk);
    // Track 0 is the streamed title, heard from its first frame.
    EXPECT_EQ(HeardAfter(0), kTitle);

    struct Case {
        std::int32_t track;
        int heard;
    };
    const Case cases[] = {
        {1, kTrack03},  // "Redbook", CD track index 2: the file of track 3
        {2, kTrack03},  // no "track" key: the section's number, 2
        {0, kTitle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track);
        // Switching tracks builds the new player stopped.
        EXPECT_EQ(list->SelectTrack(c.track), kVeOk);
        EXPECT_EQ(list->GetTrack(), c.track);
        EXPECT_EQ(HeardAfter(0), -1) << "the new player waits for Play";
        EXPECT_EQ(list->Play(0), kVeOk);
        EXPECT_EQ(HeardAfter(0), c.heard);
    }
}

TEST_F(MusicTest, AMissingCdTrackIsLoggedWithAHintAndStaysSilent) {
    IVeMusicPlayer* list = InitList();
    // Capturing starts after Load, so only SelectTrack's lines are counted.
    LogCapture log;
    EXPECT_EQ(list->SelectTrack(3), kVeOk);  // index 3: track04.wav, not ripped
    // There is exactly one "Music: " line, and it names the resolved path followed by a hint in
    // parentheses.
    EXPECT_EQ(log.CountStartingWith("Music: "), 1);
    EXPECT_EQ(log.CountStartingWith("Music: CD track 4: no " + Native("music\\track04.wav") + " ("), 1);
    // A CD track with no file still answers kVeOk to Play, Pause and Stop, and the track stays
    // selected.
    EXPECT_EQ(list->Play(1), kVeOk);
    EXPECT_EQ(list->Pause(), kVeOk);
    EXPECT_EQ(list->Stop(), kVeOk);
    EXPECT_EQ(list->GetTrack(), 3);
    EXPECT_EQ(HeardAfter(0), -1);
}

// A failed SelectTrack drops the previous track, so the list then behaves as if nothing were
// selected.
TEST_F(MusicTest, TracksThatCannotBeMadeLeaveNothingSelected) {
    IVeMusicPlayer* list = InitList();
    struct Case {
        std::int32_t track;
        VeResult result;
        const char* logged;  // null: no line
    };
    const std::string missing = "Music: cannot read " + Native("music/none.wav");
    const Case cases[] = {
        {4, kVeClassNotRegistered, "class not registered: DirectMusic"},
        {5, kVeFail, nullptr},        // a type no player has
        {6, kVeFail, missing.c_str()},
        {7, kVeFail, nullptr},        // no "type"
        {9, kVeFail, nullptr},        // no "filename"
        {42, kVeFail, nullptr},       // no section
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track);
        // Each case starts from a working track, so the drop is seen every time and not inherited
        // from the case before.
        ASSERT_EQ(list->SelectTrack(0), kVeOk);
        LogCapture log;
        EXPECT_EQ(list->SelectTrack(c.track), c.result);
        if (c.logged) {
            EXPECT_EQ(log.Count(c.logged), 1);
        }
        // With nothing selected, Play, Pause, Unknown2C and Unknown34 fail, while Stop, StopToo,
        // Unknown30 and Unknown38 return kVeOk.
        EXPECT_EQ(list->GetTrack(), -1);
        EXPECT_EQ(list->Play(0), kVeFail);
        EXPECT_EQ(list->Pause(), kVeFail);
        EXPECT_EQ(list->Stop(), kVeOk);
        EXPECT_EQ(list->StopToo(), kVeOk);
        EXPECT_EQ(list->Unknown2C(), kVeFail);
        EXPECT_EQ(list->Unknown30(), kVeOk);
        EXPECT_EQ(list->Unknown34(), kVeFail);
        EXPECT_EQ(list->Unknown38(), kVeOk);
    }
}

TEST_F(MusicTest, SelectingTheCurrentTrackDoesNotRestartIt) {
    IVeMusicPlayer* list = InitList();
    list->Play(0);
    // Frames 0 to 10 are played, and frame 10 holds 100 + 10.
    EXPECT_EQ(HeardAfter(10), kTitle + 10);
    // Selecting the playing track keeps its player and position, so frame 11 follows.
    EXPECT_EQ(list->SelectTrack(0), kVeOk);
    EXPECT_EQ(HeardAfter(0), kTitle + 11);
}

TEST_F(MusicTest, PauseContinuesAndStopStartsOver) {
    IVeMusicPlayer* list = InitList();
    list->Play(0);
    HeardAfter(19);  // frames 0 to 19 played
    EXPECT_EQ(list->Pause(), kVeOk);
    // While paused, the mix is silent and the position does not move, so the next Play resumes at
    // frame 20.
    EXPECT_EQ(HeardAfter(5), -1);
    list->Play(0);
    EXPECT_EQ(HeardAfter(0), kTitle + 20);
    // Stop resets the position, so the next Play starts from frame 0.
    EXPECT_EQ(list->Stop(), kVeOk);
    list->Play(0);
    EXPECT_EQ(HeardAfter(0), kTitle);
}

TEST_F(MusicTest, TheListsVolumeGoesToEveryPlayer) {
    IVeMusicPlayer* list = InitList();
    EXPECT_EQ(list->SetVolume(0.5f), kVeOk);
    EXPECT_EQ(list->GetVolume(), 0.5f);
    list->Play(0);
    // At half volume the title's first frame reads 100 / 2 = 50.
    EXPECT_EQ(HeardAfter(0), kTitle / 2);
    // The new CD player takes the list's volume, so track 3 is halved as well.
    list->SelectTrack(1);
    list->Play(0);
    EXPECT_EQ(HeardAfter(0), kTrack03 / 2);
}

TEST_F(MusicTest, TheListIsAFrameworkObject) {
    LogCapture log;
    IVeMusicPlayer* list = Create<IVeMusicPlayer>(kClassMetaMusic, kIidMusicPlayer);
    ASSERT_TRUE(list);
    char line[64];
    // The factory logs the new object's address, and the expected line is built with the same %p
    // format.
    std::snprintf(line, sizeof line, "VeMetaMusic_Create: %p", static_cast<void*>(list));
    EXPECT_EQ(log.Count(line), 1);
    void* asked = nullptr;
    // A successful query adds a reference, so the Release below returns 1 and the final Release
    // frees the object.
    EXPECT_EQ(list->QueryInterface(kIidUnknown, &asked), kVeOk);
    EXPECT_EQ(list->QueryInterface(kIidStorage, &asked), kVeNoInterface);
    EXPECT_EQ(list->Release(), 1u);
    IVeUnknown* other = nullptr;
    // A non-null outer object asks for aggregation, which the factory refuses.
    EXPECT_EQ(CreateMetaMusic(list, &other), kVeNoAggregation);
    list->Release();
}

TEST_F(MusicTest, InitWithoutMusicIniFails) {
    std::filesystem::remove(data_.path() / "music.ini");
    list_ = Create<IVeMusicPlayer>(kClassMetaMusic, kIidMusicPlayer);
    ASSERT_TRUE(list_);
    EXPECT_EQ(list_->Load(nullptr), kVeFail);
    // Without music.ini, Load fails and no track is selected.
    EXPECT_EQ(list_->GetTrack(), -1);
}

TEST_F(MusicTest, InitParametersReachThePlayers) {
    IVeObjHash* parameters = Create<IVeObjHash>(kClassObjHash, kIidObjHash);
    // The track's own filename replaces this parameter, so the title still plays.
    ASSERT_EQ(parameters->SetString("cpFilename", "overwritten by the track's own"), kVeOk);
    list_ = Create<IVeMusicPlayer>(kClassMetaMusic, kIidMusicPlayer);
    EXPECT_EQ(list_->Load(parameters), kVeOk);
    parameters->Release();
    list_->Play(0);
    EXPECT_EQ(HeardAfter(0), kTitle);
}

TEST_F(MusicTest, StreamedPlayerOnItsOwn) {
    IVeMusicPlayer* player = Create<IVeMusicPlayer>(kClassStreamedMusic, kIidMusicPlayer);
    ASSERT_TRUE(player);
    // Before Load there is nothing to play, so Play, Pause and Stop all fail.
    EXPECT_EQ(player->Play(0), kVeFail);
    EXPECT_EQ(player->Pause(), kVeFail);
    EXPECT_EQ(player->Stop(), kVeFail);
    LogCapture log;
    // Null parameters and a hash with no cpFilename both fail without a log line.
    EXPECT_EQ(player->Load(nullptr), kVeFail);
    IVeObjHash* parameters = Create<IVeObjHash>(kClassObjHash, kIidObjHash);
    EXPECT_EQ(player->Load(parameters), kVeFail);
    EXPECT_EQ(log.CountStartingWith("Music: "), 0) << "no file name, no log line";
    parameters->SetString("cpFilename", (data_.path() / "Music" / "title.WAV").string().c_str());  // absolute: as given
    EXPECT_EQ(player->Load(parameters), kVeOk);
    parameters->SetString("cpFilename", "music/none.wav");
    EXPECT_EQ(player->Load(parameters), kVeOk) << "a loaded player keeps its music";
    parameters->Release();
    // A streamed player holds a single track, index 0.
    EXPECT_EQ(player->CountTracks(), 1);
    EXPECT_EQ(player->SelectTrack(0), kVeOk);
    EXPECT_EQ(player->SelectTrack(1), kVeFail);
    EXPECT_EQ(player->GetTrack(), 0);
    EXPECT_EQ(player->Unknown2C(), kVeFail);
    EXPECT_EQ(player->Unknown38(), kVeFail);
    EXPECT_EQ(player->Play(1), kVeOk);
    // 2001 frames are played from a 2000-frame file, so the last frame read is frame 0 again, the
    // title's first value.
    EXPECT_EQ(HeardAfter(2000), kTitle) << "looping";
    player->Release();
}

TEST_F(MusicTest, CdPlayerOnItsOwn) {
    IVeMusicPlayer* player = Create<IVeMusicPlayer>(kClassRedbookAudio, kIidMusicPlayer);
    ASSERT_TRUE(player);
    // The CD player loads without parameters, and Play and Stop succeed before any track is
    // chosen.
    EXPECT_EQ(player->Load(nullptr), kVeOk);
    EXPECT_EQ(player->Play(0), kVeOk);
    EXPECT_EQ(player->Stop(), kVeOk);
    EXPECT_EQ(player->CountTracks(), 99);
    // Index 2 is the file of CD track 3, as in the list.
    EXPECT_EQ(player->SelectTrack(2), kVeOk);
    EXPECT_EQ(player->GetTrack(), 2);
    EXPECT_EQ(player->Play(0), kVeOk);
    EXPECT_EQ(HeardAfter(2000), -1) << "not looping: over after 2000 frames";
    EXPECT_EQ(player->Play(0), kVeOk);
    EXPECT_EQ(HeardAfter(0), kTrack03) << "a voice at its end starts over";
    player->Release();
}

TEST(MusicPathTest, NamesAreTakenInTheDataFolderUnlessAbsolute) {
    fixtures::TempFolder data;
    data.Write("Music/Theme.wav", "x");
    fixtures::WorkingFolder inside(data.path());
    EXPECT_TRUE(std::filesystem::exists(ResolveMusicPath("music\\theme.WAV"))) << "found in any letter case";
    // Absolute names, POSIX or with a drive letter, skip the data folder and resolve exactly as
    // ResolveGamePath does.
    for (const char* absolute : {"/elsewhere/a.wav", "C:\\games\\a.wav"}) {
        EXPECT_EQ(ResolveMusicPath(absolute), port::ResolveGamePath(absolute)) << absolute;
    }
}

}  // namespace
