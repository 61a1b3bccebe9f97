#pragma once
// The installer folder inside a CD image's ISO 9660 file system.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "setup/discs/disc.h"
#include "setup/discs/image_source.h"

namespace setup {

// Where the 2048 user-data bytes of a sector lie in the image.
struct SectorGeometry {
    int sectorSize = 2048;  // 2048 or 2352
    int dataOffset = 0;     // 0, 16 (MODE1/2352) or 24 (MODE2/2352)
};

class IsoDisc : public Disc {
public:
    static constexpr int kUserDataSize = 2048;

    struct Entry {
        std::uint32_t firstSector = 0;
        std::uint32_t length = 0;
    };

    // Opens an image file: "Cannot read <path>." when it cannot be opened,
    // "<path> holds no CD file system." without the ISO 9660 signature.
    static Status Open(const std::filesystem::path& path, SectorGeometry geometry, std::unique_ptr<IsoDisc>& disc);
    // The same over any image source; `name` is the image's name in errors.
    static Status Open(std::unique_ptr<ImageSource> image, const std::string& name, SectorGeometry geometry,
                       std::unique_ptr<IsoDisc>& disc);

    bool Has(std::string_view name) const override;
    Status Read(std::string_view name, Bytes& contents) const override;

    // The files directly inside the root's APPS folder, by upper-cased name
    // without the version suffix.
    const std::map<std::string, Entry>& files() const { return files_; }

private:
    IsoDisc(std::unique_ptr<ImageSource> image, SectorGeometry geometry)
        : image_(std::move(image)), geometry_(geometry) {}

    // Reads a whole sector's user data; false when the image ends first.
    bool ReadSector(std::uint32_t sector, std::uint8_t* out) const;
    struct Record {
        std::string name;
        Entry entry;
        bool directory = false;
    };
    Status ReadDirectory(const Entry& directory, std::vector<Record>& records) const;
    Status MapFiles(const std::uint8_t* volumeDescriptor);

    std::unique_ptr<ImageSource> image_;
    SectorGeometry geometry_;
    std::map<std::string, Entry> files_;
};

}  // namespace setup
