// The same archive through every kind of source, and unshield as a referee:
// all must give the same tree.

#include <gtest/gtest.h>

#include "setup/discs/cue_sheet.h"
#include "setup/discs/folder_disc.h"
#include "setup/discs/iso_disc.h"
#include "setup/archive/unpack.h"
#include "tests/fixtures/child_process.h"
#include "tests/fixtures/cue_image.h"
#include "tests/fixtures/file_tree.h"
#include "tests/fixtures/installer_archive.h"
#include "tests/fixtures/iso_maker.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/setup/setup_test_support.h"

namespace fs = std::filesystem;
using Tree = std::map<std::string, std::string>;

namespace {

// Game-like files: compressed text, stored binary, folders, one split over
// several volumes, and an empty file.
std::vector<fixtures::ArchiveEntry> GameFiles() {
    // page repeats numbered lines until it passes 90000 bytes: compressible text far larger than
    // one volume. binary takes one byte from each step of a linear congruential sequence until it
    // reaches 50000 bytes, data that hardly compresses.
    std::string page, binary;
    for (int i = 0; page.size() < 90000; ++i) page += "<p>Squadron " + std::to_string(i * 31 % 97) + " takes off</p>\n";
    for (std::uint32_t x = 1; binary.size() < 50000; x = x * 1103515245u + 12345u) binary += static_cast<char>(x >> 16);
    return {
        {"", "corvus.ini", "[graphics]\nmode=1\n"},
        {"Ui", "main.htm", page},
        {"Ui\\Images", "sky.raw", binary, false},
        {"maps", "empty.dat", ""},
        {"language\\english", "strings.ini", page.substr(0, 7000)},
        {"sound", "engine.wav", binary.substr(0, 20000) + page.substr(0, 20000)},
    };
}

// Builds the expected tree, path to content, with forward slashes: directory Ui\Images and name
// sky.raw become Ui/Images/sky.raw, and an empty directory gives the bare name.
Tree TreeOf(const std::vector<fixtures::ArchiveEntry>& entries) {
    Tree tree;
    for (const auto& entry : entries) {
        std::string path = (entry.directory.empty() ? "" : entry.directory + "/") + entry.name;
        for (char& c : path)
            if (c == '\\') c = '/';
        tree[path] = entry.content;
    }
    return tree;
}

// Unpacks into a fresh folder and reads the result back; EXPECT rather than ASSERT still returns
// the partial tree after a failed unpack, so the comparison shows what went wrong.
Tree Unpacked(const setup::Disc& disc, const std::string& what) {
    fixtures::TempFolder game;
    setup_test::RecordingProgress progress;
    setup::Status status = setup::Unpack(disc, game.path(), progress);
    EXPECT_TRUE(status.ok()) << what << ": " << status.error();
    return fixtures::ReadFileTree(game.path());
}

fixtures::InstallerArchive GameArchive() {
    fixtures::ArchiveLayout layout;
    // 30000 bytes per volume splits the archive, so some files cross volume boundaries.
    layout.volumeCapacity = 30000;
    return fixtures::WriteInstallerArchive(GameFiles(), layout);
}

TEST(DiscTree, FolderIsoAndEveryCueGeometryGiveTheSameTree) {
    const Tree expected = TreeOf(GameFiles());
    const fixtures::InstallerArchive archive = GameArchive();
    ASSERT_GE(archive.files.size(), 4u);  // the header and at least three volumes
    fixtures::TempFolder work;
    // The archive goes into cd/APPS, where FolderDisc looks and from which the ISO is built.
    archive.WriteTo(work.path() / "cd" / "APPS");
    // Enough names that the APPS directory spans several sectors.
    constexpr int kFillers = 150;
    for (int i = 0; i < kFillers; ++i) work.Write("cd/APPS/FILLER" + std::to_string(i) + ".TXT", "filler");
    EXPECT_EQ(Unpacked(setup::FolderDisc(work.path() / "cd"), "folder"), expected);

    const fs::path iso = work.path() / "corvus.iso";
    // The ISO is built from the same cd folder by an outside tool; without that tool the rest of
    // the test is skipped.
    if (!fixtures::MakeIsoImage(work.path() / "cd", iso)) GTEST_SKIP() << "xorriso is not installed";
    std::unique_ptr<setup::IsoDisc> disc;
    ASSERT_TRUE(setup::IsoDisc::Open(iso, {2048, 0}, disc).ok());
    // Only the plain files of APPS are listed: the fillers plus each archive file.
    EXPECT_EQ(disc->files().size(), kFillers + archive.files.size());
    EXPECT_EQ(Unpacked(*disc, "iso"), expected);

    const std::string isoBytes = fixtures::ReadFile(iso);
    for (const char* mode : {"MODE1/2048", "MODE1/2352", "MODE2/2352"}) {
        fixtures::CueImageSpec spec;
        spec.dataMode = mode;
        spec.iso = isoBytes;
        // Raw-sector images also carry two audio tracks, so the bin holds more than the data
        // track.
        if (spec.dataMode != "MODE1/2048") spec.audioTracks = {std::string(10000, '\x11'), std::string(3000, '\x22')};
        // mode[4] is the digit after MODE and mode + 6 is the sector size, so MODE1/2352 gives
        // corvus-1-2352.
        const std::string base = std::string("corvus-") + (mode[4] == '1' ? "1-" : "2-") + (mode + 6);
        const fixtures::CueImageFiles files = fixtures::WriteCueImage(work.path() / "images", base, spec);
        // The disc pointer is replaced by each opened image in turn.
        setup::Status status = setup::OpenCueImage(files.cue, disc);
        ASSERT_TRUE(status.ok()) << mode << ": " << status.error();
        EXPECT_EQ(Unpacked(*disc, mode), expected) << mode;
    }
}

TEST(DiscTree, UnshieldExtractsTheSameTree) {
    const std::optional<fs::path> unshield = fixtures::FindProgram("unshield");
    if (!unshield) GTEST_SKIP() << "unshield is not installed";
    fixtures::TempFolder work;
    const fs::path apps = work.path() / "APPS";
    GameArchive().WriteTo(apps);
    const Tree ours = Unpacked(setup::FolderDisc(work.path()), "folder");

    fixtures::ChildRun run;
    run.program = unshield->string();
    const fs::path out = work.path() / "unshield";
    // The cabinet is named by its first volume, DATA1.CAB, and out receives the extracted files.
    run.arguments = {"-R", "-d", out.string(), "x", (apps / "DATA1.CAB").string()};
    ASSERT_EQ(fixtures::RunChild(run).exitCode, 0);
    // unshield puts each file group in a folder of its name.
    EXPECT_EQ(fixtures::ReadFileTree(out / "Files"), ours);
    // This also checks that our unpack matches the entries the archive was built from, so all
    // three trees agree.
    EXPECT_EQ(ours, TreeOf(GameFiles()));
}

}  // namespace
