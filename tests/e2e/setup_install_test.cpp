// corvus_setup as a whole program on every kind of source: an installed
// copy, a copy of the CD, an .iso made by xorriso and a .cue/.bin with
// audio tracks made by sox. The WAVs it writes are checked with soxi and
// against bchunk's; the tools are Linux programs, so those checks skip
// elsewhere.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "setup/driver/completeness.h"
#include "setup/driver/process.h"
#include "tests/fixtures/child_process.h"
#include "tests/fixtures/cue_image.h"
#include "tests/fixtures/installer_archive.h"
#include "tests/fixtures/iso_maker.h"
#include "tests/fixtures/sound_tools.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/setup/game_copy_support.h"

namespace fs = std::filesystem;

namespace {

// Runs corvus_setup and keeps only its exit code; its output is not read.
int ExitCodeOf(const std::vector<std::string>& arguments) {
    fixtures::ChildRun run;
    run.program = CORVUS_SETUP_PROGRAM;
    run.arguments = arguments;
    return fixtures::RunChild(run).exitCode;
}

// What the program printed, when it ran through and exited with 0.
std::optional<std::string> OutputOf(const std::vector<std::string>& arguments) {
    return fixtures::RunTool(CORVUS_SETUP_PROGRAM, arguments);
}

// The console endings: a source without audio tracks installs no music, and a cue image with
// tracks installs it.
constexpr const char* kCompleteWithoutMusic = "\nGame files: complete.\nMusic: missing (the game runs without it).\n";
constexpr const char* kCompleteWithMusic = "\nGame files: complete.\nMusic: complete.\n";

// Checks that the completeness check passes and that the map holds exactly 5000 'm' bytes, so its
// content was copied and not only its name.
void ExpectCompleteGame(const fs::path& game) {
    EXPECT_TRUE(setup::CheckGameFolder(game).complete());
    EXPECT_EQ(fixtures::ReadFile(game / "maps/flanders.bsp"), std::string(5000, 'm'));
}

TEST(SetupInstallRun, EverySourceKindGivesACompleteGame) {
    fixtures::TempFolder work;
    const fs::path cd = work.path() / "cd";
    // The CD copy holds the installer archive under APPS, while the installed copy holds the same
    // entries as plain files.
    fixtures::WriteInstallerArchive(setup_test::CompleteGameEntries()).WriteTo(cd / "APPS");
    const fs::path copy = work.path() / "installed";
    setup_test::WriteEntriesAsFiles(setup_test::CompleteGameEntries(), copy);
    const fs::path iso = work.path() / "corvus.iso";
    // The iso case is added only when the image could be made; the skip comes at the end, so the
    // other cases still run and count.
    const bool haveIso = fixtures::MakeIsoImage(cd, iso);

    struct Case {
        const char* what;
        fs::path source;
    };
    std::vector<Case> cases = {{"installed copy", copy}, {"copy of the CD", cd}};
    if (haveIso) cases.push_back({"iso", iso});
    for (const Case& c : cases) {
        const fs::path game = work.path() / (std::string("game ") + c.what);
        EXPECT_EQ(ExitCodeOf({c.source.string(), game.string()}), 0) << c.what;
        ExpectCompleteGame(game);
    }
    // Skipping here keeps the install checks above; their failures still count.
    if (!fixtures::HaveTool("sh")) GTEST_SKIP() << "the console text is read through a shell";
    const std::optional<std::string> printed = OutputOf({cd.string(), (work.path() / "again").string()});
    ASSERT_TRUE(printed);
    EXPECT_TRUE(printed->starts_with("Unpacking the game files ...\n")) << *printed;
    EXPECT_TRUE(printed->ends_with(kCompleteWithoutMusic)) << *printed;
    // Reports the missing iso case as a skip, even though every other check has passed.
    if (!haveIso) GTEST_SKIP() << "xorriso is not installed";
}

// A folder with only corvus.ini and maps is incomplete, and a plain text file is not a source:
// both end with 1. Three positional arguments are a usage error and end with 2.
TEST(SetupInstallRun, IncompleteOrUnknownSourcesEndWithCode1) {
    fixtures::TempFolder work;
    work.Write("partial/corvus.ini", "x");
    work.MakeFolder("partial/maps");
    work.Write("notes.txt", "x");
    EXPECT_EQ(ExitCodeOf({(work.path() / "partial").string(), (work.path() / "game").string()}), 1);
    EXPECT_EQ(ExitCodeOf({(work.path() / "notes.txt").string(), (work.path() / "game").string()}), 1);
    EXPECT_EQ(ExitCodeOf({"a", "b", "c"}), 2);
}

// Two seconds of a tone made by sox, as 16-bit stereo PCM.
std::optional<std::string> SoxTone(const fs::path& folder, int frequency) {
    // sox writes headerless signed 16-bit little-endian stereo at 44100 Hz, so two seconds give 2
    // x 44100 x 2 x 2 = 352800 bytes; a failed run gives nullopt.
    const fs::path raw = folder / ("tone" + std::to_string(frequency) + ".raw");
    if (!fixtures::RunTool("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", "-e", "signed-integer", "-L",
                                   "-t", "raw", raw.string(), "synth", "2.0", "sine", std::to_string(frequency)}))
        return std::nullopt;
    return fixtures::ReadFile(raw);
}

// Drops the first 44 bytes, the size of a canonical WAV header with no extra chunks; a file of 44
// bytes or fewer gives an empty string.
std::string DataChunk(const std::string& wav) { return wav.size() > 44 ? wav.substr(44) : std::string(); }

TEST(SetupInstallRun, CueImageGivesTheGameAndItsMusic) {
    for (const char* tool : {"sox", "soxi", "bchunk"})
        if (!fixtures::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    fixtures::TempFolder work;
    fixtures::TempFolder staging;
    // The archive is staged in its own folder, so the iso holds only APPS and not the test's other
    // files.
    fixtures::WriteInstallerArchive(setup_test::CompleteGameEntries()).WriteTo(staging.path() / "APPS");
    const fs::path isoFile = work.path() / "data.iso";
    if (!fixtures::MakeIsoImage(staging.path(), isoFile)) GTEST_SKIP() << "xorriso is not installed";
    fixtures::CueImageSpec spec;
    spec.iso = fixtures::ReadFile(isoFile);
    // Four tones become the audio tracks after the data track, numbered 2 to 5 in the checks
    // below.
    for (int frequency : {220, 330, 440, 550}) {
        std::optional<std::string> tone = SoxTone(work.path(), frequency);
        ASSERT_TRUE(tone);
        spec.audioTracks.push_back(*tone);
    }
    const fixtures::CueImageFiles image = fixtures::WriteCueImage(work.path() / "image", "image", spec);
    // The .bin is named; its .cue is found beside it in another case.
    fs::rename(image.cue, image.cue.parent_path() / "IMAGE.CUE");
    const fs::path game = work.path() / "game";
    const std::optional<std::string> printed = OutputOf({image.bin.string(), game.string()});
    ASSERT_TRUE(printed);
    EXPECT_NE(printed->find("Copying the music ...\n"), std::string::npos);
    EXPECT_TRUE(printed->ends_with(kCompleteWithMusic)) << *printed;
    ExpectCompleteGame(game);

    // bchunk writes every track; its audio tracks are 02 to 05 too.
    const fs::path referee = work.path() / "bchunk";
    fs::create_directories(referee);
    ASSERT_TRUE(fixtures::RunTool("bchunk", {"-w", image.bin.string(), (image.cue.parent_path() / "IMAGE.CUE").string(),
                                             (referee / "t").string()}));
    for (int track = 2; track <= 5; ++track) {
        const fs::path wav = game / "music" / setup::MusicFileName(track);
        // soxi must report 44100 Hz, two channels and 16 bits for each written track.
        EXPECT_EQ(fixtures::RunTool("soxi", {"-r", wav.string()}), "44100\n") << track;
        EXPECT_EQ(fixtures::RunTool("soxi", {"-c", wav.string()}), "2\n") << track;
        EXPECT_EQ(fixtures::RunTool("soxi", {"-b", wav.string()}), "16\n") << track;
        const std::string ours = DataChunk(fixtures::ReadFile(wav));
        char name[16];
        // bchunk names its output from the base "t" plus a two-digit track number, so track 2 is
        // t02.wav.
        std::snprintf(name, sizeof name, "t%02d.wav", track);
        const std::string theirs = DataChunk(fixtures::ReadFile(referee / name));
        // bchunk runs each track to the next one's INDEX 01, through the
        // pregap; both start at INDEX 01, so the frames both read agree.
        const std::size_t common = std::min(ours.size(), theirs.size());
        // The shared length must exceed two seconds of CD audio (2 x 176400 bytes, from 44100 x 2
        // channels x 2 bytes) less one 2352-byte sector, so nearly the whole tone is compared.
        ASSERT_GT(common, 2u * 176400 - 2352) << track;
        EXPECT_TRUE(ours.compare(0, common, theirs, 0, common) == 0) << track;
        // The track's data starts with the exact tone it was made from; track 2 uses
        // audioTracks[0].
        EXPECT_EQ(ours.substr(0, spec.audioTracks[track - 2].size()), spec.audioTracks[track - 2]) << track;
    }
}

TEST(SetupInstallRun, MusicFromAnotherSourceAfterTheInstall) {
    fixtures::TempFolder work;
    const fs::path copy = work.path() / "installed";
    setup_test::WriteEntriesAsFiles(setup_test::CompleteGameEntries(), copy);
    fixtures::CueImageSpec spec;
    // The data track is 20 zeroed 2048-byte sectors, and each audio track is 75 sectors of 2352
    // bytes, one second of CD audio, filled with its own track number as the byte.
    spec.iso = std::string(20 * 2048, '\0');
    for (int track = 2; track <= 5; ++track) spec.audioTracks.push_back(std::string(75 * 2352, static_cast<char>(track)));
    const fixtures::CueImageFiles image = fixtures::WriteCueImage(work.path(), "music", spec);
    const fs::path game = work.path() / "game";
    // --music takes the music from the cue image, while the game files come from the installed
    // copy.
    EXPECT_EQ(ExitCodeOf({"--music", image.cue.string(), copy.string(), game.string()}), 0);
    EXPECT_TRUE(setup::CheckGameFolder(game).musicComplete());
    // track04 is the third audio track, so it must equal audioTracks[2], the bytes of value 4.
    EXPECT_EQ(DataChunk(fixtures::ReadFile(game / "music/track04.wav")), spec.audioTracks[2]);
}

#ifndef _WIN32
// The game is started beside the tool, in the game folder, with the game
// folder in CORVUS_DATA when it lies elsewhere.
TEST(SetupStartGame, StartsTheGameBesideTheTool) {
    fixtures::TempFolder programs, game;
    // With no corvus_port in the programs folder, StartGame fails with this message.
    const setup::Status missing = setup::StartGame(programs.path(), game.path());
    EXPECT_EQ(missing.error(), "corvus_port is not next to this program.");

    // The fake game records its working folder and CORVUS_DATA in a temporary file, then renames
    // it, so started.txt only appears once it is fully written.
    const fs::path fake = programs.Write("corvus_port", "#!/bin/sh\necho \"$PWD|$CORVUS_DATA\" > started.tmp\n"
                                                        "mv started.tmp started.txt\n");
    // owner_all includes the execute bit the script needs to run.
    fs::permissions(fake, fs::perms::owner_all);
    struct Case {
        fs::path gameFolder;
        std::string expected;
    };
    // A game folder apart from the programs gives its canonical path as the working folder and its
    // path in CORVUS_DATA; the programs folder itself gives an empty CORVUS_DATA.
    const Case cases[] = {
        {game.path(), fs::canonical(game.path()).string() + "|" + game.str() + "\n"},
        {programs.path(), fs::canonical(programs.path()).string() + "|\n"},
    };
    for (const Case& c : cases) {
        const setup::Status status = setup::StartGame(programs.path(), c.gameFolder);
        ASSERT_TRUE(status.ok()) << status.error();
        const fs::path started = c.gameFolder / "started.txt";
        // The game runs on its own; wait for its note (no time is checked).
        for (int i = 0; i < 6000 && !fs::exists(started); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(fixtures::ReadFile(started), c.expected);
    }
}
#endif

}  // namespace
