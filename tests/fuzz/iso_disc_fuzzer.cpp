// CD images from anywhere: opening one and reading every file it maps must
// neither crash, hang nor allocate more than the image holds. The first
// byte picks the sector geometry; the rest follows the 16 sectors of the
// system area (never read), so that the volume descriptor lies at its
// start where the fuzzer finds it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "setup/discs/iso_disc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static constexpr setup::SectorGeometry kGeometries[] = {{2048, 0}, {2352, 16}, {2352, 24}};
    const setup::SectorGeometry geometry = kGeometries[data[0] % 3];
    std::vector<std::uint8_t> bytes(16 * static_cast<std::size_t>(geometry.sectorSize), 0);
    bytes.insert(bytes.end(), data + 1, data + size);
    auto image = std::make_unique<setup::MemoryImage>(std::move(bytes));
    std::unique_ptr<setup::IsoDisc> disc;
    if (!setup::IsoDisc::Open(std::move(image), "fuzz.iso", geometry, disc).ok()) return 0;
    for (const auto& [name, entry] : disc->files()) {
        if (!disc->Has(name)) std::abort();
        setup::Bytes contents;
        if (disc->Read(name, contents).ok() && contents.size() != entry.length) std::abort();
    }
    return 0;
}
