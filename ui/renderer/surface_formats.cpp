/*
 * Converts between pixel-format codes and raster formats through one pair table, lists fallback
 * raster formats for a depth and an order, and rounds sizes to powers of two. Every lookup is a
 * linear scan, and the first match wins in either direction.
 */
#include "ui/renderer/surface_formats.h"

#include "gfx/core/raster.h"
#include "platform/images/interfaces.h"

namespace ui {

namespace {

struct FormatPair {
    std::uint32_t code;
    int rasterFormat;
};
constexpr int kFormatPalette8 = 0x2000, kFormatPalette4 = 0x4000;
// Each row pairs a code with a raster format. RasterFormatOfCode and CodeOfRasterFormat both scan
// this table, so an entry listed earlier hides a later one with the same value.
constexpr FormatPair kFormats[] = {
    {kImageFormat1555, gfx::kFormat1555}, {kImageFormat565, gfx::kFormat565}, {kImageFormat4444, gfx::kFormat4444},
    {kImageFormatLum8, gfx::kFormatLum8}, {kImageFormat8888, gfx::kFormat8888}, {kImageFormat888, gfx::kFormat888},
    {kImageFormat555, gfx::kFormat555}, {16, gfx::kFormat16},  {24, 0x800},
    {32, 0x900},                          {0x10108, kFormatPalette8},             {0x10104, kFormatPalette4},
};

using gfx::kFormat1555, gfx::kFormat4444, gfx::kFormat555, gfx::kFormat565, gfx::kFormat8888, gfx::kFormat888;
// Rows: depth 16, 24, 32; columns: order 0, 1, other.
constexpr int kFallbacks16[3][6] = {{kFormat565, kFormat1555, kFormat888, kFormat8888, kFormat4444, kFormat555},
                                    {kFormat1555, kFormat8888, kFormat4444, kFormat565, kFormat888},
                                    {kFormat4444, kFormat8888, kFormat1555, kFormat565, kFormat888}};
constexpr int kFallbacks24[3][5] = {{kFormat888, kFormat8888, kFormat565, kFormat1555, kFormat4444},
                                    {kFormat888, kFormat8888, kFormat1555, kFormat4444, kFormat565},
                                    {kFormat888, kFormat8888, kFormat4444, kFormat1555, kFormat565}};
constexpr int kFallbacks32[3][5] = {{kFormat8888, kFormat888, kFormat565, kFormat1555, kFormat4444},
                                    {kFormat8888, kFormat1555, kFormat4444, kFormat888, kFormat565},
                                    {kFormat8888, kFormat4444, kFormat1555, kFormat888, kFormat565}};

}  // namespace

int RasterFormatOfCode(std::uint32_t code) {
    for (const FormatPair& pair : kFormats)
        if (pair.code == code) return pair.rasterFormat;
    return 0;
}

std::uint32_t CodeOfRasterFormat(int rasterFormat) {
    // The 16 entry would map back to code 16, so it is caught first and reported as 555.
    if (rasterFormat == gfx::kFormat16) return kImageFormat555;
    for (const FormatPair& pair : kFormats)
        if (pair.rasterFormat == rasterFormat) return pair.code;
    return 0;
}

std::span<const int> FallbackRasterFormats(std::uint32_t code, std::uint8_t order) {
    // Every order above 1 shares the third row.
    const int column = order == 0 ? 0 : order == 1 ? 1 : 2;
    // Only the low byte selects a table. A palette code such as 0x10108 has low byte 8, so it
    // falls to the default and yields an empty span.
    switch (code & 0xFF) {
        case 16: {
            // The first list is one longer: the zero that ends the others is no format.
            const int* row = kFallbacks16[column];
            return {row, std::size_t(column == 0 ? 6 : 5)};
        }
        case 24: return kFallbacks24[column];
        case 32: return kFallbacks32[column];
        default: return {};
    }
}

// Halves from 2048 down to the largest power of two not above the value, then takes the nearer of
// it and its double. For 100: lower 64, upper 128, and 28 < 36 gives 128. For 96: 32 is not less
// than 32, so the result is 64.
int NearestPowerOfTwo(int value) {
    if (value < 1) return value;
    int lower = 2048;
    while (lower > value) lower /= 2;
    const int upper = lower * 2;
    return upper - value < value - lower ? upper : lower;
}

}  // namespace ui
