#pragma once
// Page drawing onto the browser's surface and the link operations that
// read the laid-out boxes. See draw.cpp, text_draw.cpp and links.cpp.

#include <cstdint>

#include "platform/images/interfaces.h"
#include "ui/html/model.h"

namespace html {

struct DrawContext {
    IPortImage* surface = nullptr;         // "rpPrimary"
    IPortImageParams* rasterParams = nullptr;  // "rcpCreate"
    IVeObjHash* fontCache = nullptr;       // readers of scaled text too
    IVeObjHash* root = nullptr;
    VeRect clip = {};
    bool stretchBackground = false;        // menu stretching is on
    float scale = 1;                       // the surface's scale factor
    bool surfaceTransformed = false;       // the surface maps logical rectangles
};

VeResult DrawPage(std::int32_t x, std::int32_t y, DrawContext& context);

// Rectangles in page units.
bool Intersect(const VeRect& a, const VeRect& b, VeRect& out);
bool Contains(const VeRect& outer, const VeRect& inner);

// Copies the source part of the raster into the destination rectangle,
// clipped; the source part shrinks in proportion with the destination.
void BlitClipped(DrawContext& context, IPortImage* raster, const VeRect& destination, const VeRect& source,
                 const VeRect& clip);

// A text object's fragments in its link state's colour (text_draw.cpp).
void DrawText(DrawContext& context, IVeObjHash* text, std::int32_t originX, std::int32_t originY, const VeRect& clip);
// The text colour (0xRRGGBB) for a text object in its state.
std::uint32_t TextColour(IVeObjHash* root, IVeObjHash* text);

// links.cpp
std::int32_t LinkAtPoint(IVeObjHash* root, std::int32_t x, std::int32_t y);
VeResult SetLinkState(IVeObjHash* root, std::int32_t index, std::int32_t state, IVeObjHash* rasterCache);
VeResult GetLinkState(IVeObjHash* root, std::int32_t index);

}  // namespace html
