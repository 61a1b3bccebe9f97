/*
 * Reads files out of the APPS folder of an ISO 9660 image in any of three sector geometries. Open
 * checks the geometry and reads the primary volume descriptor at sector 16. MapFiles then lists
 * the root directory, finds APPS, and records each plain file in it by upper-cased name, with its
 * first sector and length. Afterwards Has and Read use only that map, and Read gathers a file's
 * sectors, stripping raw sector framing. Every sector is located as number × sector size + data
 * offset.
 */
#include "setup/discs/iso_disc.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "setup/driver/text.h"

namespace fs = std::filesystem;

namespace setup {
namespace {

// Sector 16 holds the primary volume descriptor.
constexpr std::uint32_t kVolumeDescriptorSector = 16;
// These point into the root directory record at byte 156 of the descriptor: 156 + kRecordExtent =
// 158 for the first sector, and 156 + kRecordDataLength = 166 for the length.
constexpr std::size_t kRootRecordFirstSector = 158;
constexpr std::size_t kRootRecordLength = 166;
// 156 + kShortestRecord = 170, so the descriptor must reach the end of the root record.
constexpr std::size_t kShortestVolumeDescriptor = 170;

// A directory record: its length byte first, then these fields.
constexpr std::size_t kShortestRecord = 34;
constexpr std::size_t kRecordExtent = 2;
constexpr std::size_t kRecordDataLength = 10;
constexpr std::size_t kRecordFlags = 25;
constexpr std::size_t kRecordNameLength = 32;
constexpr std::size_t kRecordName = 33;
constexpr std::uint8_t kDirectoryFlag = 0x02;

// Little-endian: ISO 9660 stores both byte orders, and the little-endian copy comes first.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Rounds up: 2049 bytes need 2 sectors, and 0 bytes need none.
std::uint64_t SectorsFor(std::uint64_t length) {
    return (length + IsoDisc::kUserDataSize - 1) / IsoDisc::kUserDataSize;
}

}  // namespace

Status IsoDisc::Open(const fs::path& path, SectorGeometry geometry, std::unique_ptr<IsoDisc>& disc) {
    std::unique_ptr<ImageSource> image = OpenImageFile(path);
    if (!image) return Status::Error("Cannot read " + path.string() + ".");
    return Open(std::move(image), path.string(), geometry, disc);
}

Status IsoDisc::Open(std::unique_ptr<ImageSource> image, const std::string& name, SectorGeometry geometry,
                     std::unique_ptr<IsoDisc>& disc) {
    disc.reset();
    // Only the geometries of the three cue modes are accepted: 2048 at 0, or 2352 at 16 or 24.
    const bool knownGeometry = (geometry.sectorSize == 2048 && geometry.dataOffset == 0) ||
                               (geometry.sectorSize == 2352 && (geometry.dataOffset == 16 || geometry.dataOffset == 24));
    if (!knownGeometry) {
        return Status::Error("Sectors of " + std::to_string(geometry.sectorSize) + " bytes with data at " +
                             std::to_string(geometry.dataOffset) + " are not a CD image geometry.");
    }
    if (!image) return Status::Error("Cannot read " + name + ".");
    std::unique_ptr<IsoDisc> opened(new IsoDisc(std::move(image), geometry));

    std::array<std::uint8_t, kUserDataSize> descriptor{};
    // Example: with 2352-byte sectors and data at 16, the descriptor begins at 16 × 2352 + 16 =
    // 37648.
    const std::uint64_t position =
        std::uint64_t{kVolumeDescriptorSector} * static_cast<std::uint64_t>(geometry.sectorSize) +
        static_cast<std::uint64_t>(geometry.dataOffset);
    const std::size_t got = opened->image_->ReadAt(position, descriptor.data(), descriptor.size());
    // Fewer than 6 bytes or no "CD001" at byte 1 means no ISO file system. A descriptor that has
    // it but ends before the root record is reported as damaged instead.
    if (got < 6 || std::memcmp(descriptor.data() + 1, "CD001", 5) != 0)
        return Status::Error(name + " holds no CD file system.");
    if (got < kShortestVolumeDescriptor) return Status::Error(kArchiveDamaged);

    Status mapped = opened->MapFiles(descriptor.data());
    if (!mapped.ok()) return mapped;
    // disc is set only after the whole map is built, so on any error it stays empty.
    disc = std::move(opened);
    return {};
}

bool IsoDisc::ReadSector(std::uint32_t sector, std::uint8_t* out) const {
    const std::uint64_t position = std::uint64_t{sector} * static_cast<std::uint64_t>(geometry_.sectorSize) +
                                   static_cast<std::uint64_t>(geometry_.dataOffset);
    // False when the image ends before the sector's 2048 bytes of user data.
    return image_->ReadAt(position, out, kUserDataSize) == kUserDataSize;
}

Status IsoDisc::ReadDirectory(const Entry& directory, std::vector<Record>& records) const {
    records.clear();
    std::array<std::uint8_t, kUserDataSize> sector{};
    const std::uint64_t count = SectorsFor(directory.length);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t number = directory.firstSector + i;
        if (number > UINT32_MAX || !ReadSector(static_cast<std::uint32_t>(number), sector.data()))
            return Status::Error(kImageTooShort);
        // A record never crosses a sector; a zero length byte pads the rest,
        // and a record too short or running past the end leaves no more to
        // trust in this sector.
        std::size_t at = 0;
        while (at < sector.size()) {
            const std::size_t length = sector[at];
            if (length == 0 || length < kShortestRecord || at + length > sector.size()) break;
            const std::uint8_t* record = sector.data() + at;
            const std::size_t nameLength = record[kRecordNameLength];
            if (kRecordName + nameLength > length) break;
            std::string name(reinterpret_cast<const char*>(record + kRecordName), nameLength);
            at += length;
            // The single bytes 0 and 1 name the directory itself and its parent; skipping them
            // leaves only real entries.
            if (name == std::string(1, '\0') || name == std::string(1, '\1')) continue;
            // The version after ';' is cut off: "DATA1.HDR;1" becomes "DATA1.HDR".
            name = name.substr(0, name.find(';'));
            records.push_back({std::move(name),
                               {ReadU32(record + kRecordExtent), ReadU32(record + kRecordDataLength)},
                               (record[kRecordFlags] & kDirectoryFlag) != 0});
        }
    }
    return {};
}

Status IsoDisc::MapFiles(const std::uint8_t* volumeDescriptor) {
    const Entry root{ReadU32(volumeDescriptor + kRootRecordFirstSector), ReadU32(volumeDescriptor + kRootRecordLength)};
    std::vector<Record> records;
    Status status = ReadDirectory(root, records);
    if (!status.ok()) return status;
    auto apps = std::find_if(records.begin(), records.end(),
                             [](const Record& r) { return r.directory && AsciiUpper(r.name) == "APPS"; });
    // Without APPS the map stays empty; the unpacker reports the missing
    // archive by its name.
    if (apps == records.end()) return {};
    // The entry is copied out first because the next ReadDirectory clears records, which would
    // leave apps dangling.
    const Entry folder = apps->entry;
    status = ReadDirectory(folder, records);
    if (!status.ok()) return status;
    for (const Record& record : records) {
        // Subdirectories are left out, and a name that appears twice keeps its last entry.
        if (!record.directory) files_[AsciiUpper(record.name)] = record.entry;
    }
    return {};
}

bool IsoDisc::Has(std::string_view name) const { return files_.count(AsciiUpper(name)) != 0; }

Status IsoDisc::Read(std::string_view name, Bytes& contents) const {
    contents.clear();
    auto found = files_.find(AsciiUpper(name));
    if (found == files_.end()) return MissingOnDisc(name);
    const Entry& entry = found->second;
    const std::uint64_t count = SectorsFor(entry.length);
    // An empty file reads as empty without touching the image.
    if (count == 0) return {};
    // Checked before anything is allocated: a record may claim more than
    // the image holds.
    const std::uint64_t sectorSize = static_cast<std::uint64_t>(geometry_.sectorSize);
    // Example: a 5000-byte file at sector 20, with 2352-byte sectors and data at 16, takes 3
    // sectors and needs (20 + 2) × 2352 + 16 + 2048 = 53808 bytes of image.
    const std::uint64_t end = (entry.firstSector + count - 1) * sectorSize +
                              static_cast<std::uint64_t>(geometry_.dataOffset) + kUserDataSize;
    if (end > image_->Size()) return Status::Error(kImageTooShort);

    // As in FolderDisc::Read, a buffer that is too small is released before the larger one is
    // taken. The buffer holds whole sectors and is cut to length at the end.
    if (count * kUserDataSize > contents.capacity()) Bytes().swap(contents);
    contents.resize(static_cast<std::size_t>(count * kUserDataSize));
    if (geometry_.sectorSize == kUserDataSize) {
        // With 2048-byte sectors the user data lies back to back, so the whole file is one read.
        if (image_->ReadAt(entry.firstSector * sectorSize, contents.data(), contents.size()) != contents.size()) {
            contents.clear();
            return Status::Error(kImageTooShort);
        }
    } else {
        // Raw sectors: read a run of them at a time and keep each one's
        // user data.
        constexpr std::uint64_t kRun = 64;
        // Holds at most 64 × 2352 = 150528 bytes and is reused for every run.
        std::vector<std::uint8_t> raw(static_cast<std::size_t>(kRun * sectorSize));
        for (std::uint64_t done = 0; done < count;) {
            const std::uint64_t run = std::min(kRun, count - done);
            const std::size_t want = static_cast<std::size_t>(run * sectorSize);
            const std::size_t got = image_->ReadAt((entry.firstSector + done) * sectorSize, raw.data(), want);
            // The last sector of the image may end right after its user data.
            const std::size_t needed = want - static_cast<std::size_t>(sectorSize) +
                                       static_cast<std::size_t>(geometry_.dataOffset) + kUserDataSize;
            // Example: a run of 64 sectors of 2352 bytes with data at 16 wants 150528 bytes but
            // needs only 150240, since the last 288 bytes after the final sector's user data may
            // be missing.
            if (got < needed) {
                contents.clear();
                return Status::Error(kImageTooShort);
            }
            for (std::uint64_t i = 0; i < run; ++i) {
                std::memcpy(contents.data() + (done + i) * kUserDataSize,
                            raw.data() + i * sectorSize + static_cast<std::uint64_t>(geometry_.dataOffset),
                            kUserDataSize);
            }
            done += run;
        }
    }
    // Cuts off the last sector's padding; shrinking keeps the storage.
    contents.resize(entry.length);
    return {};
}

}  // namespace setup
