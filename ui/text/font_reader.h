#pragma once
// The font reader's own helpers beside its interface (ui/text/interfaces.h)
// and create function (ui/text/classes.h). See font_reader.cpp.

#include <cstdint>

#include "ui/text/interfaces.h"

// Whether the font holds its rasteriser (made at the first draw or measure,
// dropped by every property change). False for other objects.
bool FontReaderHasDrawingObjects(IVeFontReader* font);

// The antialiased glyph of a work bitmap (rows of 512 pixels) drawn four
// times larger: each 4 x 4 block of 555 pixels becomes one 4444 pixel at the
// block's glyph position, white with 4-bit alpha by coverage (the sum s of
// the block's 15-bit values gives (s / 8) | 0x0FFF; an empty block 0x0FFF).
void AverageCoverageBlocks(std::uint16_t* work, int width, int height);
