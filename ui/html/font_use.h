#pragma once
// What the browser asks of a font reader: made by class number with a
// pixel height, styles and a face; advances; single characters rendered
// into rasters. See font_use.cpp.

#include <array>
#include <cstdint>
#include <unordered_map>

#include "ui/text/interfaces.h"
#include "ui/html/model.h"

namespace html {

struct FontStyle {
    std::int32_t pixelHeight = 0;
    bool bold = false, italic = false, underlined = false;
    const char* face = "arial";
};

// Null when the class table has no font reader.
Ref<IVeFontReader> MakeFontReader(const FontStyle& style);

// Pixel heights a reader is asked for stay within what it can draw.
std::int32_t ReaderPixelHeight(std::int64_t wanted);

// Advances of the 256 page characters, measured once per reader (character
// 127, the non-breaking space, measures as a space; failures as 0).
class Advances {
public:
    std::int32_t Of(IVeFontReader* reader, unsigned char character);

private:
    std::unordered_map<IVeFontReader*, std::array<std::int32_t, 256>> measured_;
};

// A raster of the character's advance by `height` from the parameter set,
// colour key 0, the character drawn in `colour` (0xRRGGBB); null when the
// character has no width or a step fails.
Ref<IPortImage> RenderGlyph(IVeFontReader* reader, unsigned char character, std::uint32_t colour, std::int32_t height,
                            IPortImageParams* rasterParams);

// An empty raster of the size from the parameter set, colour key 0.
Ref<IPortImage> MakeKeyedRaster(IPortImageParams* rasterParams, std::int32_t width, std::int32_t height);

}  // namespace html
