/*
 * Reads one pixel's colour from BMP bytes held in a string, taking the pixel offset, size and
 * depth from the header.
 */
#pragma once
// Pixels of the game's BMP screenshots.

#include <cstdint>
#include <cstring>
#include <string>

namespace e2e {

struct Rgb {
    int r, g, b;
};

// A pixel of an uncompressed 24- or 32-bit BMP; (-1, -1, -1) outside it.
inline Rgb BmpPixel(const std::string& bmp, int x, int y) {
    if (bmp.size() < 54) return {-1, -1, -1};
    auto word = [&bmp](std::size_t at) {
        std::uint32_t value = 0;
        std::memcpy(&value, bmp.data() + at, 4);
        return value;
    };
    const std::uint32_t offset = word(10);
    const std::int32_t width = std::int32_t(word(18)), height = std::int32_t(word(22));
    // Bits per pixel over 8: 24 gives 3 bytes, 32 gives 4.
    const int bytes = (bmp[28] & 0xFF) / 8;
    if (x < 0 || y < 0 || x >= width || y >= (height < 0 ? -height : height) || (bytes != 3 && bytes != 4))
        return {-1, -1, -1};
    // Each row is padded to a multiple of 4 bytes: width 641 at 3 bytes takes 1923, stored as
    // 1924.
    const std::size_t stride = (std::size_t(width) * std::size_t(bytes) + 3) / 4 * 4;
    // A positive height stores rows bottom-up, so y 0 is the last row.
    const std::size_t row = height > 0 ? std::size_t(height - 1 - y) : std::size_t(y);
    const std::size_t at = offset + row * stride + std::size_t(x) * std::size_t(bytes);
    if (at + 3 > bmp.size()) return {-1, -1, -1};
    // Each pixel's bytes lie blue, green, red.
    return {bmp[at + 2] & 0xFF, bmp[at + 1] & 0xFF, bmp[at] & 0xFF};
}

}  // namespace e2e
