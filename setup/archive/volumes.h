#pragma once
// The data volumes DATA<n>.CAB of the installer archive and the stored
// bytes of one file in them, also when they run over several volumes.
// Only the volume used last is held in memory: switching to another one
// lets the previous one go first.

#include <cstdint>
#include <span>
#include <vector>

#include "setup/archive/header.h"
#include "setup/discs/disc.h"

namespace setup {

class ArchiveVolumes {
public:
    explicit ArchiveVolumes(const Disc& disc) : disc_(disc) {}

    // The whole volume `number`, read through the disc unless it is the
    // one held.
    Status Load(unsigned number, std::span<const std::uint8_t>& volume);

    // The volume held in memory is `number`.
    bool Holds(unsigned number) const { return held_ && number_ == number; }

    // The stored bytes of file `index`. For a file inside one volume the
    // span points into the held volume (valid until the next call); a split
    // file is gathered into `gathered`, which is left alone otherwise. A range outside its volume fails
    // with "The installer archive is damaged.".
    Status StoredData(std::uint32_t index, const ArchiveFile& file, Bytes& gathered,
                      std::span<const std::uint8_t>& stored);

private:
    const Disc& disc_;
    bool held_ = false;
    unsigned number_ = 0;
    Bytes bytes_;
};

}  // namespace setup
