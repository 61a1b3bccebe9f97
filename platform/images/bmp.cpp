// Windows bitmaps through SDL2's BMP reader. SDL sizes its surface from the
// header before it reads a single pixel, so the header is read here first
// and a picture beyond the limits never reaches SDL.

#include <SDL.h>

#include <cstring>
#include <memory>

#include "platform/images/decode.h"

namespace port::images {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;  // OS/2 1.x: 16-bit sizes

std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
}

std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint16_t(bytes[at] | bytes[at + 1] << 8);
}

// The size the header declares; false when it has none or a bad one.
bool HeaderSize(std::span<const std::uint8_t> bytes, std::int64_t& width, std::int64_t& height, std::string& reason) {
    if (bytes.size() < kFileHeaderSize + 4 + 8 || bytes[0] != 'B' || bytes[1] != 'M') {
        reason = "not a Windows bitmap";
        return false;
    }
    const std::uint32_t infoSize = ReadU32(bytes, kFileHeaderSize);
    if (infoSize == kCoreHeaderSize) {
        width = ReadU16(bytes, 18);
        height = ReadU16(bytes, 20);
    } else if (infoSize >= 16) {
        width = std::int32_t(ReadU32(bytes, 18));
        height = std::int32_t(ReadU32(bytes, 22));
        if (height < 0) height = -height;  // rows stored top first
    } else {
        reason = "unknown bitmap header";
        return false;
    }
    if (!PictureSizeAllowed(width, height)) {
        reason = width <= 0 || height <= 0 ? "empty picture" : "picture too large";
        return false;
    }
    return true;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

bool DecodeBmp(std::span<const std::uint8_t> bytes, Picture& picture, std::string& reason) {
    picture = Picture{};
    std::int64_t width = 0, height = 0;
    if (bytes.size() > kMaxEncodedBytes) {
        reason = "file too large";
        return false;
    }
    if (!HeaderSize(bytes, width, height, reason)) return false;
    SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    Surface loaded(memory ? SDL_LoadBMP_RW(memory, 1) : nullptr);
    Surface rgba(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
    if (!rgba) {
        reason = SDL_GetError();
        return false;
    }
    if (rgba->w != width || rgba->h != height) {
        reason = "size differs from the header";
        return false;
    }
    picture.width = rgba->w;
    picture.height = rgba->h;
    const std::size_t rowBytes = std::size_t(rgba->w) * 4;
    picture.rgba.resize(rowBytes * std::size_t(rgba->h));
    const bool mustLock = SDL_MUSTLOCK(rgba.get());
    if (mustLock) SDL_LockSurface(rgba.get());
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&picture.rgba[std::size_t(y) * rowBytes],
                    static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * std::size_t(rgba->pitch), rowBytes);
    if (mustLock) SDL_UnlockSurface(rgba.get());
    return true;
}

}  // namespace port::images
