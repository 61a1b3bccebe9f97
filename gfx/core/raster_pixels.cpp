// Pixel formats of the lockable raster copies, and the alpha analysis made
// when a picture is uploaded.

#include <cstring>
#include <deque>
#include <vector>

#include "gfx/core/raster.h"

namespace gfx {

namespace {

// Repeats the top bits into the low ones: 31 gives 255 and 16 gives 132.
uint8_t Expand5(uint32_t x) { return uint8_t((x << 3) | (x >> 2)); }
// Rounded x*255/max: Scale5(31) is 255, Scale6(32) is 130 and Scale4(8) is 136.
uint8_t Scale5(uint32_t x) { return uint8_t((x * 255 + 15) / 31); }
uint8_t Scale6(uint32_t x) { return uint8_t((x * 255 + 31) / 63); }
uint8_t Scale4(uint32_t x) { return uint8_t((x * 255 + 7) / 15); }

}  // namespace

// 888 takes 4 bytes, like 8888; 16, 555, 1555, 565, 4444 and any unlisted format take 2.
int BytesPerPixel(int format) {
    switch (format) {
    case kFormatLum8: return 1;
    case kFormat8888:
    case kFormat888: return 4;
    default: return 2;
    }
}

// Only these three formats have their alpha analysed in UnlockRaster.
bool FormatHasAlpha(int format) { return format == kFormat1555 || format == kFormat4444 || format == kFormat8888; }

// Each channel is truncated to its top bits: red 200 in 565 is 25<<11, 51200; kFormat16 and any
// unlisted format use the 8888 layout.
uint32_t PackColour(RGBA c, int format) {
    switch (format) {
    // One alpha bit, set from alpha 128 upwards.
    case kFormat1555: return uint32_t(c.a >= 128) << 15 | uint32_t(c.r >> 3) << 10 | uint32_t(c.g >> 3) << 5 | (c.b >> 3);
    case kFormat565: return uint32_t(c.r >> 3) << 11 | uint32_t(c.g >> 2) << 5 | (c.b >> 3);
    case kFormat4444: return uint32_t(c.a >> 4) << 12 | uint32_t(c.r >> 4) << 8 | uint32_t(c.g >> 4) << 4 | (c.b >> 4);
    // Weighted 30/59/11 percent, so white stays 255.
    case kFormatLum8: return (30u * c.r + 59u * c.g + 11u * c.b) / 100u;
    case kFormat888: return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
    case kFormat555: return uint32_t(c.r >> 3) << 10 | uint32_t(c.g >> 3) << 5 | (c.b >> 3);
    default: return uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
    }
}

// Formats without alpha come back opaque, and luminance comes back as grey.
RGBA UnpackColour(uint32_t p, int format) {
    switch (format) {
    case kFormat1555:
        return {Expand5((p >> 10) & 31), Expand5((p >> 5) & 31), Expand5(p & 31), uint8_t(p & 0x8000 ? 255 : 0)};
    case kFormat565: return {Scale5((p >> 11) & 31), Scale6((p >> 5) & 63), Scale5(p & 31), 255};
    case kFormat4444: return {Scale4((p >> 8) & 15), Scale4((p >> 4) & 15), Scale4(p & 15), Scale4((p >> 12) & 15)};
    case kFormatLum8: return {uint8_t(p), uint8_t(p), uint8_t(p), 255};
    case kFormat888: return {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255};
    case kFormat555: return {Expand5((p >> 10) & 31), Expand5((p >> 5) & 31), Expand5(p & 31), 255};
    default: return {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
    }
}

// Requires a non-null copy; reads 1, 2 or 4 bytes in native order and writes rows of exactly
// width*4 bytes.
void RasterToRGBA(const RasterData& data, int width, int height, std::vector<uint8_t>& rgba) {
    rgba.resize(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = data.pixels + size_t(y) * size_t(data.stride);
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = 0;
            const uint8_t* at = row + size_t(x) * size_t(data.bytesPerPixel);
            if (data.bytesPerPixel == 1) {
                pixel = *at;
            } else if (data.bytesPerPixel == 2) {
                uint16_t value;
                std::memcpy(&value, at, 2);
                pixel = value;
            } else {
                std::memcpy(&pixel, at, 4);
            }
            RGBA c = UnpackColour(pixel, data.format);
            uint8_t* out = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
        }
    }
}

AlphaAnalysis AnalyseAlpha(uint8_t* rgba, int width, int height) {
    AlphaAnalysis result;
    const size_t texels = size_t(width) * size_t(height);
    if (!rgba || texels == 0) return result;
    size_t transparent = 0, nearBinary = 0, belowHalf = 0;
    for (size_t i = 0; i < texels; ++i) {
        uint8_t a = rgba[i * 4 + 3];
        transparent += a == 0;
        // Alpha below 16 or above 239 counts as near-binary.
        nearBinary += a < 16 || a > 239;
        belowHalf += a < 128;
    }
    // Rounded down: 85 near-binary texels out of 100 give 85.
    result.nearBinaryPercent = int(nearBinary * 100 / texels);
    // A picture with no alpha below 128 is never a cutout and is not recoloured.
    if (belowHalf == 0) return result;

    // Only colour is copied, never alpha; each texel is queued once, and ties go to whichever
    // visible texel was queued first.
    if (transparent > 0 && transparent < texels) {
        // Breadth first from every visible texel: each transparent texel
        // takes the colour of the nearest one.
        std::vector<bool> reached(texels);
        std::deque<size_t> queue;
        for (size_t i = 0; i < texels; ++i)
            if (rgba[i * 4 + 3] > 0) reached[i] = true, queue.push_back(i);
        while (!queue.empty()) {
            size_t i = queue.front();
            queue.pop_front();
            int x = int(i % size_t(width)), y = int(i / size_t(width));
            const int neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : neighbours) {
                if (n[0] < 0 || n[0] >= width || n[1] < 0 || n[1] >= height) continue;
                size_t j = size_t(n[1]) * size_t(width) + size_t(n[0]);
                if (reached[j]) continue;
                reached[j] = true;
                std::memcpy(&rgba[j * 4], &rgba[i * 4], 3);
                queue.push_back(j);
            }
        }
    }
    // Integer comparison with no rounding: 80 near-binary texels out of 100 give 8000 >= 8000, so
    // the picture is a cutout.
    result.cutout = nearBinary * 100 >= texels * 80;
    return result;
}

}  // namespace gfx
