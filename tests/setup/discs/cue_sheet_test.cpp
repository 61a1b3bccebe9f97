/*
 * Checks the cue sheet reader at three levels. ParseCueSheet turns cue text into a CueSheet
 * holding the data file name and each track's number, mode and index frames, or returns an error
 * naming the cue file. ReadCueSheet reads a cue from disk and finds its data file beside it
 * without regard to case. GeometryOfMode maps a track mode to a sector size and data offset, and
 * OpenCueImage uses the first track to refuse an image that does not start with data.
 */
#include "setup/discs/cue_sheet.h"

#include <gtest/gtest.h>

#include "tests/fixtures/temp_folder.h"

namespace fs = std::filesystem;

namespace {

TEST(CueSheet, ReadsTracksModesAndIndexFrames) {
    // Mixed-case keywords, tabs, CRLF endings, a REM line and trailing blanks must all be
    // accepted.
    const std::string text =
        "REM made by a ripper\r\n"
        "file \"Game Disc.bin\" BINARY\r\n"
        "\tTRACK 01 MODE1/2352\r\n"
        "    INDEX 01 00:00:00\r\n"
        "  track 02 audio\r\n"
        "    PREGAP 00:02:00\r\n"
        "    INDEX 00 02:28:10\r\n"
        "    index 01 02:30:10   \r\n";
    setup::CueSheet sheet;
    ASSERT_TRUE(setup::ParseCueSheet(text, "game.cue", sheet).ok());
    EXPECT_EQ(sheet.dataFileName, "Game Disc.bin");
    ASSERT_EQ(sheet.tracks.size(), 2u);
    EXPECT_EQ(sheet.tracks[0].number, 1);
    EXPECT_EQ(sheet.tracks[0].mode, "MODE1/2352");
    // Index times are minutes:seconds:frames at 75 frames a second, so 00:00:00 is frame 0.
    EXPECT_EQ(sheet.tracks[0].indexes, (std::map<int, int>{{1, 0}}));
    EXPECT_EQ(sheet.tracks[1].number, 2);
    EXPECT_EQ(sheet.tracks[1].mode, "audio");
    // 02:28:10 is (2*60+28)*75+10 = 11110 and 02:30:10 is 150*75+10 = 11260; the PREGAP line adds
    // no index entry.
    EXPECT_EQ(sheet.tracks[1].indexes, (std::map<int, int>{{0, 11110}, {1, 11260}}));
}

TEST(CueSheet, UnquotedNameIsTheWordAfterTheKeyword) {
    setup::CueSheet sheet;
    // Without quotes the name ends at the next blank, and TRACK also accepts a number with no
    // leading zero.
    ASSERT_TRUE(setup::ParseCueSheet("FILE image.bin BINARY\nTRACK 1 MODE2/2352\n", "x.cue", sheet).ok());
    EXPECT_EQ(sheet.dataFileName, "image.bin");
}

// Each case gives the exact error: a second FILE line, an empty name, no FILE line, no TRACK line
// and empty text are all refused.
TEST(CueSheet, RefusesWhatItCannotUse) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"FILE \"a.bin\" BINARY\nTRACK 01 MODE1/2352\nFILE \"b.bin\" BINARY\nTRACK 02 AUDIO\n",
         "CD images made of several files are not supported. Use a single .bin file."},
        {"FILE \"\" BINARY\nTRACK 01 MODE1/2352\n", "disc.cue has a FILE line without a name."},
        {"TRACK 01 MODE1/2352\nINDEX 01 00:00:00\n", "disc.cue is not a CD image description (.cue)."},
        {"FILE \"a.bin\" BINARY\n", "disc.cue is not a CD image description (.cue)."},
        {"", "disc.cue is not a CD image description (.cue)."},
    };
    for (const auto& c : cases) {
        setup::CueSheet sheet;
        setup::Status status = setup::ParseCueSheet(c.text, "disc.cue", sheet);
        EXPECT_EQ(status.error(), c.error) << c.text;
    }
}

TEST(CueSheet, FindsTheDataFileWithoutRegardToCase) {
    fixtures::TempFolder folder;
    const fs::path bin = folder.Write("game disc.BIN", "data");
    const fs::path cue = folder.Write("game.cue", "FILE \"Game Disc.bin\" BINARY\nTRACK 01 MODE1/2352\n");
    setup::CueSheet sheet;
    setup::Status status = setup::ReadCueSheet(cue, sheet);
    ASSERT_TRUE(status.ok()) << status.error();
    // Compared by identity, since the path found may differ in case from the name on disk.
    EXPECT_TRUE(fs::equivalent(sheet.dataFile, bin)) << sheet.dataFile;
}

TEST(CueSheet, FileErrorsNameTheFiles) {
    fixtures::TempFolder folder;
    const fs::path cue = folder.Write("game.cue", "FILE \"gone.bin\" BINARY\nTRACK 01 MODE1/2352\n");
    setup::CueSheet sheet;
    // Both errors carry full paths: first a data file absent beside the cue, then a cue file that
    // does not exist.
    EXPECT_EQ(setup::ReadCueSheet(cue, sheet).error(), cue.string() + " names gone.bin, which is not next to it.");
    const fs::path missing = folder.path() / "missing.cue";
    EXPECT_EQ(setup::ReadCueSheet(missing, sheet).error(), "Cannot read " + missing.string() + ".");
}

TEST(CueSheet, FirstTrackChoosesTheGeometry) {
    const struct {
        const char* mode;
        int sectorSize;
        int dataOffset;
    } cases[] = {{"MODE1/2048", 2048, 0}, {"mode1/2352", 2352, 16}, {"MODE2/2352", 2352, 24}};
    for (const auto& c : cases) {
        setup::SectorGeometry geometry;
        ASSERT_TRUE(setup::GeometryOfMode(c.mode, geometry).ok()) << c.mode;
        EXPECT_EQ(geometry.sectorSize, c.sectorSize) << c.mode;
        EXPECT_EQ(geometry.dataOffset, c.dataOffset) << c.mode;
    }

    fixtures::TempFolder folder;
    // Four zeroed raw sectors make the data file exist, so only the audio first track causes the
    // refusal.
    folder.Write("music.bin", std::string(4 * 2352, '\0'));
    const fs::path cue = folder.Write("music.cue", "FILE \"music.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n");
    std::unique_ptr<setup::IsoDisc> disc;
    EXPECT_EQ(setup::OpenCueImage(cue, disc).error(), "The first track of the CD image is AUDIO, not a data track.");
    // A refused image leaves the disc pointer null.
    EXPECT_EQ(disc, nullptr);
}

}  // namespace
