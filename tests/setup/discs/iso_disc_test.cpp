/*
 * Builds small ISO 9660 images byte by byte in memory and checks how IsoDisc opens them. IsoDisc
 * finds the primary volume descriptor at sector 16 and follows the root directory to APPS. It
 * lists the plain files of APPS, read across all of its sectors, under names compared without
 * regard to case or the ;1 suffix. The same image is also laid out as a data track of each mode to
 * test every sector geometry, and damaged images show which error each kind of damage gives.
 */
#include "setup/discs/iso_disc.h"

#include <gtest/gtest.h>

#include "tests/fixtures/cue_image.h"
#include "tests/fixtures/installer_archive.h"
#include "tests/fixtures/temp_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kSector = 2048;

// One directory record, its length byte counting the padded name unless
// `length` says otherwise.
std::string Record(const std::string& name, std::uint32_t sector, std::uint32_t size, bool directory,
                   std::size_t length = 0) {
    // The length is 33 fixed bytes plus the name, plus one pad byte when the name length is even:
    // APPS gives 33+4+1 = 38 and DATA1.HDR;1 gives 33+11 = 44. Byte 2 holds the first sector, byte
    // 10 the size, byte 25 the flags (2 marks a directory) and byte 32 the name length.
    std::string record(length ? length : 33 + name.size() + (name.size() % 2 == 0 ? 1 : 0), '\0');
    record[0] = static_cast<char>(record.size());
    fixtures::PutU32(record, 2, sector);
    fixtures::PutU32(record, 10, size);
    record[25] = directory ? 2 : 0;
    record[32] = static_cast<char>(name.size());
    // A forced length too short for the name leaves the name out, as the 33-byte record in the
    // short-record test needs.
    if (33 + name.size() <= record.size()) record.replace(33, name.size(), name);
    return record;
}

// A hand-made ISO 9660 image: a primary volume descriptor at sector 16 and
// whatever directories and files a test lays out after it.
class MiniIso {
public:
    // Sectors 0 to 15 stay zero, and sector 16 starts with descriptor type 1 and the standard
    // identifier.
    MiniIso() : image_(17 * kSector, '\0') {
        image_[16 * kSector] = 1;
        image_.replace(16 * kSector + 1, 5, "CD001");
    }

    std::uint32_t AddFile(const std::string& bytes) {
        const std::uint32_t first = static_cast<std::uint32_t>(image_.size() / kSector);
        image_ += bytes;
        // Pads to a whole sector, so the next file or directory starts on a sector boundary; for
        // example, 12 bytes added to the 17-sector image return 17 and leave 18 sectors.
        image_.resize((image_.size() + kSector - 1) / kSector * kSector, '\0');
        return first;
    }
    // Each inner list fills one sector.
    std::uint32_t AddDirectory(const std::vector<std::vector<std::string>>& sectors) {
        const std::uint32_t first = static_cast<std::uint32_t>(image_.size() / kSector);
        for (const auto& records : sectors) {
            std::string sector;
            for (const std::string& record : records) sector += record;
            // The resize cuts a list longer than 2048 bytes, so each list must fit in one sector.
            sector.resize(kSector, '\0');
            image_ += sector;
        }
        return first;
    }
    void SetRoot(std::uint32_t sector, std::uint32_t length) {
        // The root directory record sits at offset 156 of the descriptor, so its first sector is
        // at 158 and its byte length at 166.
        fixtures::PutU32(image_, 16 * kSector + 158, sector);
        fixtures::PutU32(image_, 16 * kSector + 166, length);
    }
    std::string& bytes() { return image_; }

private:
    std::string image_;
};

// An image whose APPS holds DATA1.HDR, a folder and, on a second sector,
// DATA1.CAB.
std::string TypicalImage() {
    MiniIso iso;
    // Layout: the header at sector 17, the 5000-byte volume at 18 to 20, APPS at 21 and 22, and
    // the root at 23.
    const std::uint32_t header = iso.AddFile("header bytes");
    const std::uint32_t volume = iso.AddFile(std::string(5000, 'v'));
    // The names made of byte 0 and byte 1 are the directory's own and parent entries; these and
    // SUB must not show up as files.
    const std::uint32_t apps = iso.AddDirectory({
        {Record(std::string(1, '\0'), 0, 0, true), Record(std::string(1, '\1'), 0, 0, true),
         Record("DATA1.HDR;1", header, 12, false), Record("SUB", 0, 0, true)},
        {Record("DATA1.CAB;1", volume, 5000, false)},
    });
    // README.TXT lies in the root, outside APPS, and must stay invisible.
    const std::uint32_t root = iso.AddDirectory({{Record("README.TXT;1", header, 12, false),
                                                  Record("APPS", apps, 2 * kSector, true)}});
    iso.SetRoot(root, kSector);
    return iso.bytes();
}

std::unique_ptr<setup::ImageSource> Memory(const std::string& bytes) {
    return std::make_unique<setup::MemoryImage>(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

setup::Status OpenMemory(const std::string& bytes, std::unique_ptr<setup::IsoDisc>& disc,
                         setup::SectorGeometry geometry = {}) {
    // Opens the bytes as an in-memory image named disc.iso, the name the error texts quote.
    return setup::IsoDisc::Open(Memory(bytes), "disc.iso", geometry, disc);
}

std::string ReadText(const setup::Disc& disc, const std::string& name) {
    setup::Bytes bytes;
    setup::Status status = disc.Read(name, bytes);
    EXPECT_TRUE(status.ok()) << status.error();
    return std::string(bytes.begin(), bytes.end());
}

TEST(IsoDisc, MapsTheFilesOfAppsAcrossItsSectorsInEveryGeometry) {
    const std::string iso = TypicalImage();
    const struct {
        const char* mode;
        setup::SectorGeometry geometry;
    } cases[] = {{"MODE1/2048", {2048, 0}}, {"MODE1/2352", {2352, 16}}, {"MODE2/2352", {2352, 24}}};
    for (const auto& c : cases) {
        std::unique_ptr<setup::IsoDisc> disc;
        // The same image laid out as a data track of the given mode, opened with the matching
        // geometry.
        setup::Status status = OpenMemory(fixtures::DataTrackBytes(iso, c.mode), disc, c.geometry);
        ASSERT_TRUE(status.ok()) << c.mode << ": " << status.error();
        EXPECT_EQ(disc->files().size(), 2u) << c.mode;  // no folders, nothing from the root
        EXPECT_TRUE(disc->Has("data1.hdr")) << c.mode;
        EXPECT_FALSE(disc->Has("README.TXT")) << c.mode;
        EXPECT_EQ(ReadText(*disc, "data1.hdr"), "header bytes") << c.mode;
        // DATA1.CAB is found in the second sector of APPS, and its 5000 bytes span three image
        // sectors.
        EXPECT_EQ(ReadText(*disc, "Data1.Cab"), std::string(5000, 'v')) << c.mode;
    }
}

TEST(IsoDisc, MissingNamesAndAMissingAppsFolder) {
    std::unique_ptr<setup::IsoDisc> disc;
    ASSERT_TRUE(OpenMemory(TypicalImage(), disc).ok());
    setup::Bytes bytes;
    EXPECT_EQ(disc->Read("DATA2.CAB", bytes).error(), "DATA2.CAB is missing on the CD.");

    MiniIso bare;
    const std::uint32_t file = bare.AddFile("x");
    bare.SetRoot(bare.AddDirectory({{Record("APPS", file, 1, false)}}), kSector);  // a file, not a folder
    ASSERT_TRUE(OpenMemory(bare.bytes(), disc).ok());
    // An APPS that is a file is not an error: the disc opens and holds no files.
    EXPECT_TRUE(disc->files().empty());
}

TEST(IsoDisc, ARecordShorterThan34BytesEndsItsSector) {
    MiniIso iso;
    const std::uint32_t data = iso.AddFile("abc");
    // BAD's 33-byte length is under 34, the smallest record with a one-byte name, so the rest of
    // that sector, B.TXT included, is skipped; reading resumes in the next sector with C.TXT.
    const std::uint32_t apps = iso.AddDirectory({
        {Record("A.TXT;1", data, 3, false), Record("BAD", data, 3, false, 33), Record("B.TXT;1", data, 3, false)},
        {Record("C.TXT;1", data, 3, false)},
    });
    iso.SetRoot(iso.AddDirectory({{Record("APPS", apps, 2 * kSector, true)}}), kSector);
    std::unique_ptr<setup::IsoDisc> disc;
    ASSERT_TRUE(OpenMemory(iso.bytes(), disc).ok());
    EXPECT_TRUE(disc->Has("A.TXT"));
    EXPECT_FALSE(disc->Has("B.TXT"));
    EXPECT_TRUE(disc->Has("C.TXT"));
}

TEST(IsoDisc, RefusesImagesWithoutAFileSystem) {
    const std::string typical = TypicalImage();
    std::string noSignature = typical;
    // Only the identifier changes, so everything else in the image stays as in the typical image.
    noSignature.replace(16 * kSector + 1, 5, "CD002");
    // 16*kSector+3 cuts inside the identifier; +169 keeps the identifier but ends before the
    // 34-byte root record at offset 156 is complete; 19*kSector keeps the descriptor but cuts off
    // APPS at 21 and the root at 23.
    const struct {
        const char* what;
        std::string image;
        const char* error;
    } cases[] = {
        {"no CD001", noSignature, "disc.iso holds no CD file system."},
        {"ends before sector 16", typical.substr(0, 16 * kSector + 3), "disc.iso holds no CD file system."},
        {"a short descriptor", typical.substr(0, 16 * kSector + 169), "The installer archive is damaged."},
        {"directories cut off", typical.substr(0, 19 * kSector), "The CD image is shorter than its file system says."},
    };
    for (const auto& c : cases) {
        std::unique_ptr<setup::IsoDisc> disc;
        EXPECT_EQ(OpenMemory(c.image, disc).error(), c.error) << c.what;
        // No disc is handed back on any of these failures.
        EXPECT_EQ(disc, nullptr) << c.what;
    }
}

TEST(IsoDisc, AFileRunningPastTheImageEndIsAShortImage) {
    MiniIso iso;
    // The directories first (sectors 17 and 18), the file last (19).
    constexpr std::uint32_t kData = 19;
    const std::uint32_t apps = iso.AddDirectory({{Record("BIG.CAB;1", kData, 3 * kSector, false),
                                                  Record("HUGE.CAB;1", kData, 0xfffffff0u, false)}});
    iso.SetRoot(iso.AddDirectory({{Record("APPS", apps, kSector, true)}}), kSector);
    ASSERT_EQ(iso.AddFile(std::string(3 * kSector, 'x')), kData);
    // Cut inside the file's last sector.
    std::string image = iso.bytes();
    // The image is one byte short of BIG.CAB's last sector while the directories stay whole, so
    // Open succeeds and only Read fails.
    image.erase(image.size() - 1);
    std::unique_ptr<setup::IsoDisc> disc;
    ASSERT_TRUE(OpenMemory(image, disc).ok());
    setup::Bytes bytes;
    EXPECT_EQ(disc->Read("BIG.CAB", bytes).error(), "The CD image is shorter than its file system says.");
    EXPECT_EQ(disc->Read("HUGE.CAB", bytes).error(), "The CD image is shorter than its file system says.");
}

TEST(IsoDisc, AMissingImageFileCannotBeRead) {
    fixtures::TempFolder folder;
    const fs::path missing = folder.path() / "gone.iso";
    std::unique_ptr<setup::IsoDisc> disc;
    // Opening by path reads the file, and a missing file gives the read error with its path.
    EXPECT_EQ(setup::IsoDisc::Open(missing, {}, disc).error(), "Cannot read " + missing.string() + ".");
}

}  // namespace
