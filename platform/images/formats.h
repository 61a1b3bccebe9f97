#pragma once
// The framework's pixel-format codes: their sizes, their packing (through
// the rendering layer's raster formats) and pixel access by size. See
// image_formats.cpp.

#include <cstdint>

#include "gfx/core/types.h"

namespace port::images {

// 16 as a format means 565.
std::uint32_t NormaliseFormat(std::uint32_t code);
// The rendering layer's raster format that packs pixels of the code.
int RasterFormatOf(std::uint32_t code);
// (low byte + 7) / 8, and 2 when the low byte is 0.
int BytesPerPixelOf(std::uint32_t code);
bool FormatHasAlpha(std::uint32_t code);

// Colours as 0xAARRGGBB words and as bytes.
gfx::RGBA ColourFromWord(std::uint32_t argb);
std::uint32_t ColourToPixel(std::uint32_t argb, std::uint32_t code);
std::uint32_t PackPixel(gfx::RGBA colour, std::uint32_t code);
// Alpha is 255 when the format has none.
gfx::RGBA UnpackPixel(std::uint32_t pixel, std::uint32_t code);

// A pixel of 1 to 4 bytes, little-endian (wider pixels use their first 4).
std::uint32_t LoadPixel(const std::uint8_t* at, int bytesPerPixel);
void StorePixel(std::uint8_t* at, int bytesPerPixel, std::uint32_t pixel);

}  // namespace port::images
