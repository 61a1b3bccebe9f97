#include "setup/archive/volumes.h"

#include <algorithm>
#include <string>

#include "setup/archive/byte_reader.h"

namespace setup {
namespace {

// The volume header after the 20-byte common header: u32 pairs (low,
// high) read as 64-bit values. The file that begins in a volume and runs
// on into the next is the volume's last file; the part of a file that
// began in an earlier volume is its first.
struct SplitFields {
    std::uint64_t offset;
    std::uint64_t storedLength;      // compressed files
    std::uint64_t expandedLength;    // stored files: their bytes as they are
};
constexpr std::uint64_t kLastFileIndex = 32;
constexpr SplitFields kFirstFile{36, 52, 44};
constexpr SplitFields kLastFile{60, 76, 68};

Status Damaged() { return Status::Error(kArchiveDamaged); }

// One part of a split file: its range, checked against the volume, and how
// much of it is still wanted.
Status TakePart(std::span<const std::uint8_t> volume, const SplitFields& fields, bool compressed,
                std::uint64_t missing, Bytes& gathered) {
    const ByteReader in(volume);
    std::uint64_t offset = 0, length = 0;
    if (!in.U64(fields.offset, offset) || !in.U64(compressed ? fields.storedLength : fields.expandedLength, length) ||
        !in.Fits(offset, length)) {
        return Damaged();
    }
    const std::size_t take = static_cast<std::size_t>(std::min(length, missing));
    gathered.insert(gathered.end(), volume.begin() + static_cast<std::ptrdiff_t>(offset),
                    volume.begin() + static_cast<std::ptrdiff_t>(offset + take));
    return {};
}

}  // namespace

Status ArchiveVolumes::Load(unsigned number, std::span<const std::uint8_t>& volume) {
    if (!held_ || number_ != number) {
        // The previous volume's contents go; its memory may take the next.
        bytes_.clear();
        held_ = false;
        Status status = disc_.Read("DATA" + std::to_string(number) + ".CAB", bytes_);
        if (!status.ok()) return status;
        held_ = true;
        number_ = number;
    }
    volume = bytes_;
    return {};
}

Status ArchiveVolumes::StoredData(std::uint32_t index, const ArchiveFile& file, Bytes& gathered,
                                  std::span<const std::uint8_t>& stored) {
    stored = {};
    std::span<const std::uint8_t> volume;
    Status status = Load(file.volume, volume);
    if (!status.ok()) return status;

    std::uint32_t lastIndex = 0;
    const bool startsSplit = file.Has(kFileSplit) && ByteReader(volume).U32(kLastFileIndex, lastIndex) &&
                             lastIndex == index;
    if (!startsSplit) {
        if (!ByteReader(volume).Fits(file.dataOffset, file.storedSize)) return Damaged();
        stored = volume.subspan(static_cast<std::size_t>(file.dataOffset), static_cast<std::size_t>(file.storedSize));
        return {};
    }

    // Gathered part by part, never reserved from the header's claim: a size
    // the volumes cannot hold ends with a missing volume or damage, not
    // with an allocation of what was claimed.
    const bool compressed = file.Has(kFileCompressed);
    gathered.clear();
    status = TakePart(volume, kLastFile, compressed, file.storedSize, gathered);
    for (unsigned next = file.volume + 1u; status.ok() && gathered.size() < file.storedSize; ++next) {
        status = Load(next, volume);
        if (status.ok()) status = TakePart(volume, kFirstFile, compressed, file.storedSize - gathered.size(), gathered);
    }
    if (!status.ok()) {
        gathered.clear();
        return status;
    }
    stored = gathered;
    return {};
}

}  // namespace setup
