#pragma once
// Where the installer archive is read from. The game's files sit on its CD
// in an installer archive (APPS/DATA1.HDR with its DATA<n>.CAB volumes);
// the setup tool reaches that folder through `Disc`:
//   - `FolderDisc` reads it from the file system: the CD in a drive (a
//     mounted CD is a folder) or a folder copied from the CD;
//   - `IsoDisc` reads it straight out of a CD image: an .iso, or the data
//     track of a .bin that a cue sheet describes (cue_sheet.h), in any of
//     the three sector geometries.
// The unpacker (unpack.h) asks a disc for the archive's files by name and
// holds the disc for one install. Names are looked up without regard to
// case, as on the CD. Nothing here writes anywhere.

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <string_view>
#include <vector>

#include "setup/driver/status.h"

namespace setup {

// Bytes that are about to be overwritten: growing does not zero them first
// (volumes run to hundreds of megabytes).
template <class T>
struct UninitializedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    template <class U>
    void construct(U* place) noexcept {
        ::new (static_cast<void*>(place)) U;
    }
    template <class U, class... Arguments>
    void construct(U* place, Arguments&&... arguments) {
        ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
    }
};
using Bytes = std::vector<std::uint8_t, UninitializedAllocator<std::uint8_t>>;

class Disc {
public:
    virtual ~Disc() = default;

    // The installer folder holds a file of this name.
    virtual bool Has(std::string_view name) const = 0;
    // The file's whole contents; a missing file fails with the name followed
    // by " is missing on the CD.".
    virtual Status Read(std::string_view name, Bytes& contents) const = 0;
};

// The error of a name the disc does not hold.
Status MissingOnDisc(std::string_view name);

}  // namespace setup
