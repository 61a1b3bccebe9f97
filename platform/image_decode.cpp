// Bringing pictures into memory and choosing their decoder. Every file is
// opened through the game path resolver, read whole and decoded from memory,
// so that the decoders never touch the file system.

#include "platform/image_decode.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/game_path.h"

namespace port::images {

namespace {

// Both readers take the file or stream in chunks of this size.
constexpr std::uint32_t kReadSize = 16 * 1024;

}  // namespace

// The product is computed in 64 bits, so it cannot overflow for sides within kMaxPictureSide. Zero
// or negative sides are refused.
bool PictureSizeAllowed(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

bool DecodePicture(std::span<const std::uint8_t> bytes, Picture& picture, std::string& reason) {
    // A "BM" prefix goes to the bitmap decoder; everything else goes to stb, asking for 4
    // channels.
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return DecodeBmp(bytes, picture, reason);
    // Cleared first, so a failed decode leaves an empty picture.
    picture = Picture{};
    if (!DecodeWithStb(bytes, 4, picture.width, picture.height, picture.rgba, reason)) return false;
    return true;
}

bool ReadGameFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    const std::string native = ResolveGamePath(path);
    // The deleter closes the file on every return path.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(native.c_str(), "rb"), &std::fclose);
    if (!file) return false;
    std::uint8_t buffer[kReadSize];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        // The limit is checked before appending, so bytes never exceeds kMaxEncodedBytes.
        if (bytes.size() + got > kMaxEncodedBytes) return false;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    // fread returning 0 means either end of file or an error; only ferror tells them apart.
    return std::ferror(file.get()) == 0;
}

bool ReadWholeStream(IVeStream* stream, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    if (!stream) return false;
    for (;;) {
        const std::size_t at = bytes.size();
        // A stream can overshoot the limit by up to one chunk before this check stops it.
        if (at > kMaxEncodedBytes) return false;
        bytes.resize(at + kReadSize);
        std::uint32_t got = 0;
        const VeResult result = stream->Read(bytes.data() + at, kReadSize, &got);
        bytes.resize(at + std::min(got, kReadSize));
        // A short read ends the loop, so a stream whose length is an exact multiple of kReadSize
        // needs one more Read that returns 0.
        if (result < 0 || got < kReadSize) break;
    }
    // Rejects whatever came in during the chunk that crossed the limit.
    return bytes.size() <= kMaxEncodedBytes;
}

}  // namespace port::images
