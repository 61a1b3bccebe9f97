// Installer archive headers from anywhere: parsing must neither crash nor
// allocate what a field merely claims. Each parsed file's stored data is
// then gathered and inflated from the same bytes taken as volumes 1 to 3,
// which covers split files and the block reader too.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "setup/archive/header.h"
#include "setup/archive/volumes.h"
#include "setup/archive/inflate_blocks.h"

namespace {

class FuzzDisc : public setup::Disc {
public:
    explicit FuzzDisc(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool Has(std::string_view name) const override { return name == "DATA1.CAB" || name == "DATA2.CAB" || name == "DATA3.CAB"; }
    setup::Status Read(std::string_view name, setup::Bytes& contents) const override {
        if (!Has(name)) return setup::MissingOnDisc(name);
        contents.assign(bytes_.begin(), bytes_.end());
        return {};
    }

private:
    std::span<const std::uint8_t> bytes_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    setup::ArchiveHeader header;
    if (!setup::ParseArchiveHeader(bytes, header).ok()) return 0;
    FuzzDisc disc(bytes);
    setup::ArchiveVolumes volumes(disc);
    setup::Bytes gathered, inflated;
    // A few files are enough: each is a fresh path through the same code.
    for (std::size_t i = 0; i < header.files.size() && i < 16; ++i) {
        const setup::ArchiveFile& file = header.files[i];
        if (file.Skipped()) continue;
        std::span<const std::uint8_t> stored;
        if (!volumes.StoredData(static_cast<std::uint32_t>(i), file, gathered, stored).ok()) continue;
        if (file.Has(setup::kFileCompressed)) (void)setup::InflateBlocks(stored, file.expandedSize, inflated);
    }
    return 0;
}
