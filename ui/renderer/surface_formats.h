#pragma once
// The formats of drawing surfaces: pixel-format codes and the rendering
// layer's raster formats both ways, the fallback formats tried when a raster
// cannot be made, and the power-of-two sizes of textures. See
// surface_formats.cpp.

#include <cstdint>
#include <span>

namespace ui {

// The raster format bits a code asks for (0 for codes outside the table).
int RasterFormatOfCode(std::uint32_t code);
// The code of a raster format made (0 for formats outside the table); both
// 16-bit and 555 give 555.
std::uint32_t CodeOfRasterFormat(int rasterFormat);
// The raster formats to try, in order, after the asked one failed: by the
// code's depth byte (16, 24, 32; none for others) and the order byte (key 16).
std::span<const int> FallbackRasterFormats(std::uint32_t code, std::uint8_t order);
// The nearest power of two (of 1 .. 2048, and 4096 above); exactly between
// two, the lower. Values below 1 are kept.
int NearestPowerOfTwo(int value);

}  // namespace ui
