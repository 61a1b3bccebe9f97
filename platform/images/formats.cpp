// Framework pixel formats. The packing itself is the rendering layer's (one
// conversion table for rasters and images alike); this file maps the codes
// onto it and reads and writes pixels of any width.

#include "platform/images/formats.h"

#include <algorithm>
#include <cstring>

#include "gfx/core/raster.h"
#include "platform/images/interfaces.h"

namespace port::images {

namespace {

// Maps the framework's pixel-format codes onto the rendering layer's raster formats through the
// kFormats table, with any code not listed treated as 8888. Packing and unpacking colours go
// through gfx::PackColour and gfx::UnpackColour with that raster format, so images and rasters
// share one conversion. LoadPixel and StorePixel move single pixels of 1 to 4 bytes in
// little-endian order.
struct FormatRow {
    std::uint32_t code;
    int rasterFormat;
};

// Both 16 and kImageFormat565 map to 565, and both 24 and kImageFormat888 map to 888.
// kImageFormat8888 is absent and reaches 8888 through the default.
constexpr FormatRow kFormats[] = {
    {kImageFormat565, gfx::kFormat565},   {16, gfx::kFormat565},
    {kImageFormat555, gfx::kFormat555},   {kImageFormat1555, gfx::kFormat1555},
    {kImageFormat4444, gfx::kFormat4444}, {kImageFormatLum8, gfx::kFormatLum8},
    {kImageFormat888, gfx::kFormat888},   {24, gfx::kFormat888},
};

}  // namespace

std::uint32_t NormaliseFormat(std::uint32_t code) { return code == 16 ? kImageFormat565 : code; }

int RasterFormatOf(std::uint32_t code) {
    for (const FormatRow& row : kFormats)
        if (row.code == code) return row.rasterFormat;
    return gfx::kFormat8888;
}

// Example: 0x40110 has low byte 16 and gives 2 bytes, 0x40118 gives 3, 0x20108 gives 1, and a low
// byte of 0 gives 2.
int BytesPerPixelOf(std::uint32_t code) {
    const std::uint32_t bits = code & 0xFFu;
    return bits == 0 ? 2 : int((bits + 7) / 8);
}

bool FormatHasAlpha(std::uint32_t code) { return (code & kImageFormatAlphaBit) != 0; }

// Example: 0x80FF0000 gives red 255, green 0, blue 0 and alpha 0x80.
gfx::RGBA ColourFromWord(std::uint32_t argb) {
    return {std::uint8_t(argb >> 16), std::uint8_t(argb >> 8), std::uint8_t(argb), std::uint8_t(argb >> 24)};
}

std::uint32_t ColourToPixel(std::uint32_t argb, std::uint32_t code) { return PackPixel(ColourFromWord(argb), code); }

std::uint32_t PackPixel(gfx::RGBA colour, std::uint32_t code) { return gfx::PackColour(colour, RasterFormatOf(code)); }

gfx::RGBA UnpackPixel(std::uint32_t pixel, std::uint32_t code) {
    gfx::RGBA colour = gfx::UnpackColour(pixel, RasterFormatOf(code));
    // For a code without the alpha bit, such as 565 or 888, alpha is forced to 255, whatever the
    // unpacking produced.
    if (!FormatHasAlpha(code)) colour.a = 255;
    return colour;
}

std::uint32_t LoadPixel(const std::uint8_t* at, int bytesPerPixel) {
    std::uint8_t bytes[4] = {};
    // Bytes past the pixel's size stay zero, so a 3-byte 888 pixel loads with a zero top byte; a
    // size above 4 reads only 4 bytes.
    std::memcpy(bytes, at, size_t(std::min(bytesPerPixel, 4)));
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

void StorePixel(std::uint8_t* at, int bytesPerPixel, std::uint32_t pixel) {
    const std::uint8_t bytes[4] = {std::uint8_t(pixel), std::uint8_t(pixel >> 8), std::uint8_t(pixel >> 16),
                                   std::uint8_t(pixel >> 24)};
    // Only the low bytesPerPixel bytes of the word are written.
    std::memcpy(at, bytes, size_t(std::min(bytesPerPixel, 4)));
}

}  // namespace port::images
