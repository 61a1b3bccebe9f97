#pragma once
// Random access to the bytes of a CD image: a file on disk, or bytes in
// memory (for the fuzzers and small tests).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace setup {

class ImageSource {
public:
    virtual ~ImageSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Reads up to `count` bytes at `position`; returns how many arrived.
    virtual std::size_t ReadAt(std::uint64_t position, std::uint8_t* out, std::size_t count) = 0;
};

// Opens an image file; nullptr when it cannot be read.
std::unique_ptr<ImageSource> OpenImageFile(const std::filesystem::path& path);

class MemoryImage : public ImageSource {
public:
    explicit MemoryImage(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    std::size_t ReadAt(std::uint64_t position, std::uint8_t* out, std::size_t count) override;

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace setup
