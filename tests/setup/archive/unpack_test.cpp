/*
 * Drives setup::Unpack over an in-memory disc built from the fixture archive writer and compares
 * the files written into a temporary game folder with the entries. Progress is recorded as steps,
 * messages and fractions, and the final message counts unpacked and unverified files. The cases
 * cover files split across volumes, entries that are skipped or cannot be verified, names that
 * leave the game folder, damaged data and headers, a stop request between files, and a folder that
 * cannot be written.
 */
#include "setup/archive/unpack.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "setup/archive/header.h"
#include "tests/fixtures/file_tree.h"
#include "tests/fixtures/installer_archive.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/setup/setup_test_support.h"

namespace fs = std::filesystem;
using fixtures::ArchiveEntry;
using Tree = std::map<std::string, std::string>;

namespace {

// The exact error text the header parser and the unpacker give for damage; the cases compare
// against it literally.
constexpr const char* kDamaged = "The installer archive is damaged.";

// Text that compresses, with some variety so that blocks differ.
std::string Text(std::size_t size, char seed) {
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i) text += std::string("line ") + seed + std::to_string(i * 7919 % 1000) + "\n";
    text.resize(size);
    return text;
}

// The three-argument ArchiveEntry is compressed; passing false here makes a stored entry with no
// kFileCompressed flag.
ArchiveEntry Stored(std::string directory, std::string name, std::string content) {
    return ArchiveEntry(std::move(directory), std::move(name), std::move(content), false);
}

// What one Unpack run leaves behind: its status, the recorded progress and the written tree, keyed
// by '/'-separated paths.
struct UnpackRun {
    setup::Status status;
    setup_test::RecordingProgress progress;
    Tree tree;
};

// Unpacks `disc` into a fresh folder and keeps what it wrote.
void UnpackDisc(const setup::Disc& disc, UnpackRun& run) {
    // The temporary folder is removed when this function returns, so the tree is read into `run`
    // before that.
    fixtures::TempFolder game;
    run.status = setup::Unpack(disc, game.path(), run.progress);
    run.tree = fixtures::ReadFileTree(game.path());
}

setup_test::MemoryDisc DiscOf(const fixtures::InstallerArchive& archive) { return setup_test::MemoryDisc(archive.files); }

// Mixes compressed and stored entries, including an empty file of each kind, in nested
// directories. The archive writes directories with backslashes, while the tree keys use '/'.
TEST(Unpack, WritesEveryFileWithItsFoldersAndReports) {
    const std::vector<ArchiveEntry> entries = {
        {"", "corvus.ini", "[graphics]\nmode=1\n"},
        {"Ui", "main.htm", Text(100000, 'a')},
        Stored("Ui\\Images", "logo.bmp", Text(3000, 'b')),
        {"maps", "empty.dat", ""},
        Stored("maps", "nothing.txt", ""),
    };
    const fixtures::InstallerArchive archive = fixtures::WriteInstallerArchive(entries);
    UnpackRun run;
    UnpackDisc(DiscOf(archive), run);
    ASSERT_TRUE(run.status.ok()) << run.status.error();
    EXPECT_EQ(run.tree, (Tree{{"corvus.ini", entries[0].content},
                              {"Ui/main.htm", entries[1].content},
                              {"Ui/Images/logo.bmp", entries[2].content},
                              {"maps/empty.dat", ""},
                              {"maps/nothing.txt", ""}}));
    EXPECT_EQ(run.progress.steps, std::vector<std::string>{"Unpacking the game files"});
    EXPECT_EQ(run.progress.messages, std::vector<std::string>{"5 files unpacked"});
    ASSERT_FALSE(run.progress.fractions.empty());
    // Fractions may repeat but must never go backwards, and the last one reported is exactly 1.0.
    EXPECT_TRUE(std::is_sorted(run.progress.fractions.begin(), run.progress.fractions.end()));
    EXPECT_DOUBLE_EQ(run.progress.fractions.back(), 1.0);
}

TEST(Unpack, SplitFilesGatherTheirPartsFromTheFollowingVolumes) {
    const std::string compressed = Text(40000, 'c');
    const std::string compressedBlocks = fixtures::CompressedBlocks(compressed, 32768);
    const struct {
        const char* what;
        std::vector<ArchiveEntry> entries;
        std::size_t capacity;
        std::size_t volumes;
    } cases[] = {
        // 100 bytes of stored data before it, 250 stored: 100 + 150.
        {"100 + 150", {Stored("", "before.bin", std::string(100, 'x')), Stored("", "split.bin", Text(250, 'd')),
                       Stored("", "after.bin", "z")}, 200, 2},
        // The next volume's continuation is shorter than what is missing:
        // 20 + 120 + 110.
        {"over three volumes", {Stored("", "before.bin", std::string(100, 'x')), Stored("", "split.bin", Text(250, 'e'))},
         120, 3},
        {"compressed, cut inside a block", {Stored("", "before.bin", std::string(10, 'x')), {"Ui", "big.htm", compressed}},
         compressedBlocks.size() / 2, 3},
    };
    for (const auto& c : cases) {
        fixtures::ArchiveLayout layout;
        // The volume capacity forces the writer to split the second entry across volumes; the two
        // checks below confirm that the split and the expected last volume really happened.
        layout.volumeCapacity = c.capacity;
        const fixtures::InstallerArchive archive = fixtures::WriteInstallerArchive(c.entries, layout);
        ASSERT_TRUE(archive.placements[1].split) << c.what;
        ASSERT_EQ(archive.files.count("DATA" + std::to_string(c.volumes) + ".CAB"), 1u) << c.what;
        UnpackRun run;
        UnpackDisc(DiscOf(archive), run);
        ASSERT_TRUE(run.status.ok()) << c.what << ": " << run.status.error();
        Tree expected;
        // A root entry has no directory prefix; every other entry becomes "<directory>/<name>".
        for (const ArchiveEntry& entry : c.entries)
            expected[(entry.directory.empty() ? "" : entry.directory + "/") + entry.name] = entry.content;
        EXPECT_EQ(run.tree, expected) << c.what;
        EXPECT_EQ(run.progress.messages.back(), std::to_string(c.entries.size()) + " files unpacked") << c.what;
    }
}

TEST(Unpack, OddEntriesAreReportedAndTheRestGoesOn) {
    std::vector<ArchiveEntry> entries = {
        {"", "corvus.ini", "ini"},
        {"sound", "secret1.wav", "obfuscated"},
        {"sound", "secret2.wav", "obfuscated"},
        {"", "ghost.txt", "invalid"},
        {"", "nameless.txt", "no name"},
        {"maps", "bad.dat", "digest differs"},
        Stored("", "tail.txt", Text(2000, 'f')),
    };
    entries[1].extraFlags = entries[2].extraFlags = setup::kFileObfuscated;
    entries[3].extraFlags = setup::kFileInvalid;
    entries[4].noName = true;
    entries[5].wrongDigest = true;
    UnpackRun run;
    UnpackDisc(DiscOf(fixtures::WriteInstallerArchive(entries)), run);
    ASSERT_TRUE(run.status.ok()) << run.status.error();
    EXPECT_EQ(run.tree, (Tree{{"corvus.ini", "ini"}, {"maps/bad.dat", "digest differs"}, {"tail.txt", entries[6].content}}));
    EXPECT_EQ(run.progress.messages,
              (std::vector<std::string>{"Skipped (obfuscated): sound/secret1.wav", "Skipped (obfuscated): sound/secret2.wav",
                                        "Could not verify: maps/bad.dat", "2 files unpacked, 3 not verified"}));
}

TEST(Unpack, TwoObfuscatedFilesEndTheFinalMessage) {
    std::vector<ArchiveEntry> entries = {{"", "a.txt", "a"}, {"", "b.txt", "b"}, {"", "c.txt", "c"}};
    // Two of the three entries are flagged, so the total reads 1 unpacked and 2 not verified.
    entries[0].extraFlags = entries[2].extraFlags = setup::kFileObfuscated;
    UnpackRun run;
    UnpackDisc(DiscOf(fixtures::WriteInstallerArchive(entries)), run);
    ASSERT_TRUE(run.status.ok());
    EXPECT_EQ(run.progress.messages.back(), "1 files unpacked, 2 not verified");
}

TEST(Unpack, AStrayByteAfterTheLastBlockIsLeftOver) {
    ArchiveEntry entry{"", "tail.htm", Text(70000, 'g')};
    // One extra stored byte after the last compressed block is ignored: the file still comes out
    // whole and counts as unpacked.
    entry.storedTail = "\x5a";
    UnpackRun run;
    UnpackDisc(DiscOf(fixtures::WriteInstallerArchive({entry})), run);
    ASSERT_TRUE(run.status.ok()) << run.status.error();
    EXPECT_EQ(run.tree, (Tree{{"tail.htm", entry.content}}));
    EXPECT_EQ(run.progress.messages.back(), "1 files unpacked");
}

TEST(Unpack, AnUnderstatedSizeStillInflatesWholeButDoesNotVerify) {
    const ArchiveEntry entry{"", "page.htm", Text(70000, 'u')};
    const fixtures::InstallerArchive archive = fixtures::WriteInstallerArchive({entry});
    setup_test::MemoryDisc disc = DiscOf(archive);
    // Writes 100 into the 64-bit field at offset 2 of the first descriptor. The whole 70000 bytes
    // still come out, but the file counts as not verified instead of unpacked.
    fixtures::PutU64(disc.files()["DATA1.HDR"], archive.firstFileDescriptor + 2, 100);
    UnpackRun run;
    UnpackDisc(disc, run);
    ASSERT_TRUE(run.status.ok()) << run.status.error();
    EXPECT_EQ(run.tree, (Tree{{"page.htm", entry.content}}));
    EXPECT_EQ(run.progress.messages.back(), "0 files unpacked, 1 not verified");
}

// The game folder sits two levels inside `outside`, so any name that escapes it would show up in
// the tree read from `outside`. Each case covers one form: a parent step, a leading separator, an
// absolute path, a drive letter and a drive-relative name. A refused entry is reported with '/'
// separators and counts as not verified.
TEST(Unpack, NamesThatLeaveTheGameFolderAreRefused) {
    const struct {
        const char* directory;
        const char* name;
        const char* shown;
    } cases[] = {
        {"", "../escape.txt", "../escape.txt"},
        {"..", "escape.txt", "../escape.txt"},
        {"Ui\\..\\..", "escape.txt", "Ui/../../escape.txt"},
        {"\\Windows", "escape.txt", "/Windows/escape.txt"},
        {"", "/tmp/escape.txt", "/tmp/escape.txt"},
        {"C:\\Games", "escape.txt", "C:/Games/escape.txt"},
        {"", "c:escape.txt", "c:escape.txt"},
    };
    for (const auto& c : cases) {
        fixtures::TempFolder outside;
        const fs::path game = outside.MakeFolder("deep/er/game");
        const fixtures::InstallerArchive archive =
            fixtures::WriteInstallerArchive({{c.directory, c.name, "evil"}, {"", "corvus.ini", "ini"}});
        setup_test::RecordingProgress progress;
        setup::Status status = setup::Unpack(DiscOf(archive), game, progress);
        ASSERT_TRUE(status.ok()) << c.shown << ": " << status.error();
        EXPECT_EQ(fixtures::ReadFileTree(outside.path()), (Tree{{"deep/er/game/corvus.ini", "ini"}})) << c.shown;
        EXPECT_EQ(progress.messages, (std::vector<std::string>{std::string("Refused (outside the game folder): ") + c.shown,
                                                               "1 files unpacked, 1 not verified"}));
    }
}

TEST(Unpack, DamageEndsTheUnpackAndKeepsWhatWasWritten) {
    const std::vector<ArchiveEntry> entries = {{"", "first.txt", "first"}, {"Ui", "second.htm", Text(5000, 'h')}};
    const fixtures::InstallerArchive archive = fixtures::WriteInstallerArchive(entries);
    const fixtures::ArchivePlacement& second = archive.placements[1];
    const std::string& volume = archive.files.at("DATA1.CAB");

    std::string truncated = volume.substr(0, volume.size() - 1);
    std::string longBlock = volume;
    // Overwrites the 16-bit block length at the start of the second file's data with that file's
    // whole stored size, so the block claims more bytes than follow it.
    fixtures::PutU16(longBlock, second.offset, static_cast<std::uint16_t>(second.storedSize));
    std::string badBlock = volume;
    badBlock[second.offset + 2] = '\x07';  // a block type that does not exist
    const struct {
        const char* what;
        std::string volume;
        const char* error;
    } cases[] = {
        {"truncated volume", truncated, kDamaged},
        {"block length past the data", longBlock, kDamaged},
        {"a block that does not inflate", badBlock, "The installer archive is damaged (a block does not unpack)."},
    };
    // Every case damages only the second file, so first.txt is already on disk when the unpack
    // stops and must stay there.
    for (const auto& c : cases) {
        setup_test::MemoryDisc disc = DiscOf(archive);
        disc.files()["DATA1.CAB"] = c.volume;
        UnpackRun run;
        UnpackDisc(disc, run);
        EXPECT_EQ(run.status.error(), c.error) << c.what;
        EXPECT_EQ(run.tree, (Tree{{"first.txt", "first"}})) << c.what;
    }
}

TEST(Unpack, SizesTheVolumesCannotHoldAreDamageNotAllocations) {
    fixtures::ArchiveLayout layout;
    layout.volumeCapacity = 200;
    const fixtures::InstallerArchive archive = fixtures::WriteInstallerArchive(
        {Stored("", "before.bin", std::string(100, 'x')), Stored("", "split.bin", Text(250, 'i'))}, layout);
    // Offset 10 in a descriptor holds the stored size; the split file's field lies one descriptor
    // further on.
    const std::size_t stored = archive.firstFileDescriptor + 10;
    const std::size_t splitStored = stored + fixtures::kFileDescriptorSize;
    const struct {
        const char* what;
        std::size_t field;
        const char* error;
    } cases[] = {
        {"unsplit file", stored, kDamaged},
        // Volumes are gathered until one is missing.
        {"split file", splitStored, "DATA3.CAB is missing on the CD."},
    };
    for (const auto& c : cases) {
        setup_test::MemoryDisc disc = DiscOf(archive);
        // A stored size of 2^60 is checked against the data the volumes hold. For the unsplit file
        // that is plain damage. For the split file, volumes are read until DATA3.CAB is not found,
        // since the archive has only two.
        fixtures::PutU64(disc.files()["DATA1.HDR"], c.field, std::uint64_t{1} << 60);
        UnpackRun run;
        UnpackDisc(disc, run);
        EXPECT_EQ(run.status.error(), c.error) << c.what;
    }
}

TEST(Unpack, HeaderFailuresWriteNothing) {
    const fixtures::InstallerArchive archive = fixtures::WriteInstallerArchive({{"", "a.txt", "a"}});
    setup_test::MemoryDisc counted = DiscOf(archive);
    // A descriptor count of 5000 reaches past the end of the header, so parsing fails before
    // anything is written.
    fixtures::PutU32(counted.files()["DATA1.HDR"], archive.descriptorOffset + 40, 5000);
    setup_test::MemoryDisc noHeader({{"DATA1.CAB", archive.files.at("DATA1.CAB")}});
    setup_test::MemoryDisc noVolume({{"DATA1.HDR", archive.files.at("DATA1.HDR")}});
    const struct {
        const char* what;
        const setup::Disc& disc;
        const char* error;
    } cases[] = {
        {"descriptor count past the end", counted, kDamaged},
        {"no header", noHeader, "This is not the Corvus CD: APPS/DATA1.HDR is missing."},
        {"no volume", noVolume, "DATA1.CAB is missing on the CD."},
    };
    for (const auto& c : cases) {
        UnpackRun run;
        UnpackDisc(c.disc, run);
        EXPECT_EQ(run.status.error(), c.error) << c.what;
        EXPECT_TRUE(run.tree.empty()) << c.what;
    }
}

TEST(Unpack, StopsBetweenFilesWhenAsked) {
    // Asks for a stop as soon as the first fraction is reported. Unpack finishes the file it is on
    // and begins no later one, so a.txt exists and c.txt does not.
    class StopAfterFirst : public setup_test::RecordingProgress {
        void Fraction(double value) override {
            RecordingProgress::Fraction(value);
            stop = true;
        }
    } progress;
    fixtures::TempFolder game;
    const fixtures::InstallerArchive archive =
        fixtures::WriteInstallerArchive({{"", "a.txt", "a"}, {"", "b.txt", "b"}, {"", "c.txt", "c"}});
    EXPECT_EQ(setup::Unpack(DiscOf(archive), game.path(), progress).error(), "Stopped.");
    // What was started is finished; nothing after the stop is begun.
    const Tree written = fixtures::ReadFileTree(game.path());
    EXPECT_EQ(written.count("a.txt"), 1u);
    EXPECT_EQ(written.count("c.txt"), 0u);
}

TEST(Unpack, AFolderThatCannotBeWrittenNamesTheFile) {
    fixtures::TempFolder game;
    // A plain file named Ui stands where the folder must be created, so writing Ui/main.htm fails.
    game.Write("Ui", "a file where the folder should be");
    const fixtures::InstallerArchive archive = fixtures::WriteInstallerArchive({{"Ui", "main.htm", "page"}});
    setup_test::RecordingProgress progress;
    // The expected message names the target with the platform's own separators, as make_preferred
    // gives them.
    const std::string target = (game.path() / "Ui" / "main.htm").make_preferred().string();
    EXPECT_EQ(setup::Unpack(DiscOf(archive), game.path(), progress).error(),
              "Cannot write " + target + ". Is the folder writable?");
}

}  // namespace
