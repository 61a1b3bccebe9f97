/*
 * Parses the DATA1.HDR that fixtures::WriteInstallerArchive produces. It checks the directory
 * table and the per-file descriptors: name, directory index, flags, sizes, data offset and volume.
 * It also checks that any offset, count or name that reaches past the end of the buffer fails with
 * the damaged message and leaves no partial file list behind.
 */
#include "setup/archive/header.h"

#include <gtest/gtest.h>

#include "tests/fixtures/installer_archive.h"

namespace {

// Views the string's bytes as the span ParseArchiveHeader takes, so the string must stay alive for
// the whole call.
setup::Status Parse(const std::string& header, setup::ArchiveHeader& parsed) {
    return setup::ParseArchiveHeader(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(header.data()), header.size()), parsed);
}

// Three entries cover the descriptor kinds: a compressed file in the root (the three-argument
// entry), a stored file in a second directory, and a file flagged kFileInvalid.
std::vector<fixtures::ArchiveEntry> TwoFiles() {
    fixtures::ArchiveEntry stored("Ui\\Images", "logo.bmp", "BMlogo", false);
    fixtures::ArchiveEntry invalid{"", "ghost.txt", "boo"};
    invalid.extraFlags = setup::kFileInvalid;
    return {{"", "corvus.ini", "[graphics]\n"}, stored, invalid};
}

TEST(ArchiveHeader, ReadsDirectoriesAndDescriptors) {
    const fixtures::InstallerArchive archive = fixtures::WriteInstallerArchive(TwoFiles());
    setup::ArchiveHeader header;
    ASSERT_TRUE(Parse(archive.files.at("DATA1.HDR"), header).ok());
    // The root directory is the empty name and comes first, so logo.bmp's directory index is 1.
    EXPECT_EQ(header.directories, (std::vector<std::string>{"", "Ui\\Images"}));
    ASSERT_EQ(header.files.size(), 3u);
    const setup::ArchiveFile& ini = header.files[0];
    EXPECT_EQ(ini.name, "corvus.ini");
    EXPECT_TRUE(ini.Has(setup::kFileCompressed));
    // 11 is the length of "[graphics]\n", the expanded size before compression.
    EXPECT_EQ(ini.expandedSize, 11u);
    EXPECT_EQ(ini.storedSize, archive.placements[0].storedSize);
    EXPECT_EQ(ini.dataOffset, archive.placements[0].offset);
    EXPECT_EQ(ini.volume, 1);
    const setup::ArchiveFile& logo = header.files[1];
    EXPECT_EQ(logo.name, "logo.bmp");
    EXPECT_EQ(logo.directory, 1);
    // The stored entry carries no flags, not even kFileCompressed.
    EXPECT_EQ(logo.flags, 0);
    EXPECT_EQ(logo.storedSize, 6u);
    EXPECT_TRUE(header.files[2].Skipped());
}

TEST(ArchiveHeader, AnyFieldOutsideTheFileIsDamage) {
    const fixtures::InstallerArchive archive = fixtures::WriteInstallerArchive(TwoFiles());
    const std::string good = archive.files.at("DATA1.HDR");
    const std::uint32_t d = archive.descriptorOffset;
    const std::uint32_t t = archive.fileTableOffset;
    const std::uint32_t first = archive.firstFileDescriptor;
    // Each case either cuts the file to `cut` bytes or, when `cut` is 0, overwrites the u32 at
    // `at`. The offsets are relative to the descriptor, the file table and the first file
    // descriptor that the writer reports.
    const struct {
        const char* what;
        std::size_t at;       // a u32 field to change
        std::uint32_t value;  // its new value
        std::size_t cut;      // or the length to cut the file to
    } cases[] = {
        {"too short for the descriptor offset", 0, 0, 14},
        {"descriptor past the end", 12, 0xfffffff0u, 0},
        {"file table past the end", d + 12, 0x7ffffff0u, 0},
        {"descriptor count past the end", d + 40, 1000, 0},
        {"huge descriptor count", d + 40, 0xffffffffu, 0},
        {"huge directory count", d + 28, 0x40000000u, 0},
        {"first descriptor past the end", d + 44, 0x7ffffff0u, 0},
        {"directory name past the end", t + 4, 0x7ffffff0u, 0},
        {"file name past the end", first + 58, 0x7ffffff0u, 0},
        {"a name cut off before its terminator", 0, 0, good.find(std::string("logo.bmp") + '\0') + 8},
    };
    for (const auto& c : cases) {
        std::string header = good;
        if (c.cut) header.resize(c.cut);
        else fixtures::PutU32(header, c.at, c.value);
        setup::ArchiveHeader parsed;
        EXPECT_EQ(Parse(header, parsed).error(), "The installer archive is damaged.") << c.what;
        // A failed parse must not leave the descriptors it had already read in `parsed`.
        EXPECT_TRUE(parsed.files.empty()) << c.what;
    }
}

}  // namespace
