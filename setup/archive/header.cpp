/*
 * Parses the archive header from one byte buffer into directory names and file descriptors. The
 * u32 at 12 locates the cabinet descriptor, and the descriptor gives the table base, both counts
 * and the first file descriptor's offset from that base. Directory and file name offsets are taken
 * from the same base. Both counts are checked against the buffer before storage is made for them.
 * The result is built aside and moved into `parsed` only when every field reads, so a failure
 * leaves `parsed` empty.
 */
#include "setup/archive/header.h"

#include <cstring>

#include "setup/archive/byte_reader.h"

namespace setup {
namespace {

// Where the fields lie: in the header file, in the cabinet descriptor
// (from D) and in a file descriptor.
constexpr std::uint64_t kDescriptorOffset = 12;
// Offsets from here to kFirstFileDescriptor are relative to the cabinet descriptor, not to the
// file's start.
constexpr std::uint64_t kFileTableOffset = 12;
constexpr std::uint64_t kDirectoryCount = 28;
constexpr std::uint64_t kFileCount = 40;
constexpr std::uint64_t kFirstFileDescriptor = 44;

// Descriptors lie back to back, 87 bytes apart; the u16 volume at 85 ends exactly at 87.
constexpr std::uint64_t kFileDescriptorSize = 87;
constexpr std::uint64_t kFlags = 0;
constexpr std::uint64_t kExpandedSize = 2;
constexpr std::uint64_t kStoredSize = 10;
constexpr std::uint64_t kDataOffset = 18;
constexpr std::uint64_t kMd5 = 26;
constexpr std::uint64_t kNameOffset = 58;
constexpr std::uint64_t kDirectoryIndex = 62;
constexpr std::uint64_t kVolume = 85;

bool ReadFile(const ByteReader& in, std::uint64_t at, std::uint64_t table, ArchiveFile& file) {
    std::uint32_t nameOffset = 0;
    if (!in.U16(at + kFlags, file.flags) || !in.U64(at + kExpandedSize, file.expandedSize) ||
        !in.U64(at + kStoredSize, file.storedSize) || !in.U64(at + kDataOffset, file.dataOffset) ||
        !in.Fits(at + kMd5, file.md5.size()) || !in.U32(at + kNameOffset, nameOffset) ||
        !in.U16(at + kDirectoryIndex, file.directory) || !in.U16(at + kVolume, file.volume)) {
        return false;
    }
    std::memcpy(file.md5.data(), in.At(at + kMd5), file.md5.size());
    // Set before Skipped() is asked, which reads it. Skipped entries never have their name offset
    // followed, so a bad offset there is not damage.
    file.hasName = nameOffset != 0;
    if (file.Skipped()) return true;
    return in.String(table + nameOffset, file.name);
}

}  // namespace

Status ParseArchiveHeader(std::span<const std::uint8_t> bytes, ArchiveHeader& parsed) {
    parsed = ArchiveHeader{};
    const ByteReader in(bytes);
    const Status damaged = Status::Error(kArchiveDamaged);

    std::uint32_t descriptor = 0, tableOffset = 0, directoryCount = 0, fileCount = 0, firstFile = 0;
    if (!in.U32(kDescriptorOffset, descriptor) || !in.U32(descriptor + kFileTableOffset, tableOffset) ||
        !in.U32(descriptor + kDirectoryCount, directoryCount) || !in.U32(descriptor + kFileCount, fileCount) ||
        !in.U32(descriptor + kFirstFileDescriptor, firstFile)) {
        return damaged;
    }
    // Summed in 64 bits so two large u32 offsets cannot wrap to a small one.
    const std::uint64_t table = std::uint64_t{descriptor} + tableOffset;

    // Both tables are checked whole before anything is allocated for them.
    if (!in.Fits(table, std::uint64_t{directoryCount} * 4)) return damaged;
    const std::uint64_t firstDescriptor = table + firstFile;
    // Example: a 1000-byte header claiming 100 files needs 8700 bytes from firstDescriptor and
    // fails here, before any resize.
    if (!in.Fits(firstDescriptor, std::uint64_t{fileCount} * kFileDescriptorSize)) return damaged;

    ArchiveHeader result;
    result.directories.resize(directoryCount);
    for (std::uint32_t i = 0; i < directoryCount; ++i) {
        std::uint32_t nameOffset = 0;
        if (!in.U32(table + 4 * std::uint64_t{i}, nameOffset) ||
            !in.String(table + nameOffset, result.directories[i])) {
            return damaged;
        }
    }
    result.files.resize(fileCount);
    for (std::uint32_t i = 0; i < fileCount; ++i) {
        if (!ReadFile(in, firstDescriptor + kFileDescriptorSize * i, table, result.files[i])) return damaged;
    }
    parsed = std::move(result);
    return {};
}

}  // namespace setup
