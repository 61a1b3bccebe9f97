/*
 * Gives random access to an image, either through an open file stream or from bytes in memory.
 * Both clamp a read to the bytes that remain and return 0 at or past the end, so callers learn of
 * a short image from the count.
 */
#include "setup/discs/image_source.h"

#include <algorithm>
#include <cstring>

namespace fs = std::filesystem;

namespace setup {
namespace {

class ImageFile : public ImageSource {
public:
    ImageFile(std::ifstream in, std::uint64_t size) : in_(std::move(in)), size_(size) {}

    std::uint64_t Size() const override { return size_; }

    std::size_t ReadAt(std::uint64_t position, std::uint8_t* out, std::size_t count) override {
        if (position >= size_) return 0;
        count = static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - position));
        // A previous read that ran to the end leaves eofbit and failbit set, which would make the
        // seek and read fail; clearing first lets each call stand alone.
        in_.clear();
        in_.seekg(static_cast<std::streamoff>(position));
        in_.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count));
        return static_cast<std::size_t>(in_.gcount());
    }

private:
    std::ifstream in_;
    std::uint64_t size_;
};

}  // namespace

std::unique_ptr<ImageSource> OpenImageFile(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return nullptr;
    // The size is taken once at open, and reads past it are refused even if the file grows later.
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    return std::make_unique<ImageFile>(std::move(in), size);
}

std::size_t MemoryImage::ReadAt(std::uint64_t position, std::uint8_t* out, std::size_t count) {
    if (position >= bytes_.size()) return 0;
    count = static_cast<std::size_t>(std::min<std::uint64_t>(count, bytes_.size() - position));
    std::memcpy(out, bytes_.data() + position, count);
    return count;
}

}  // namespace setup
