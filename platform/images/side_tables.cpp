// The image side tables. Ordered maps: few images have entries, and a
// destroyed image must leave no entry behind for the next object that gets
// its address.

#include "platform/images/side_tables.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace port::images {

namespace {

std::map<const IPortImage*, std::uint32_t> g_colourKeys;
std::map<const IPortImage*, float> g_sourceScales;
std::map<const IPortImage*, DisplayTransform> g_displayTransforms;

// Far beyond any picture, and inside int for any rectangle the game passes.
int RoundToPixel(float v) { return int(std::clamp(std::floor(v + 0.5f), -1.0e9f, 1.0e9f)); }

// A scale that is not a positive finite number would divide the copies by
// zero or make infinite rectangles: it counts as no scale.
bool Usable(float scale) { return std::isfinite(scale) && scale > 0; }

}  // namespace

void SetColourKey(const IPortImage* image, std::uint32_t pixel) { g_colourKeys[image] = pixel; }

std::optional<std::uint32_t> ColourKeyOf(const IPortImage* image) {
    auto found = g_colourKeys.find(image);
    if (found == g_colourKeys.end()) return std::nullopt;
    return found->second;
}

void SetSourceScale(const IPortImage* image, float scale) {
    if (scale == 1.0f || !Usable(scale)) g_sourceScales.erase(image);
    else g_sourceScales[image] = scale;
}

void ClearSourceScale(const IPortImage* image) { g_sourceScales.erase(image); }

float SourceScaleOf(const IPortImage* image) {
    auto found = g_sourceScales.find(image);
    return found == g_sourceScales.end() ? 1.0f : found->second;
}

void SetDisplayTransform(const IPortImage* image, const DisplayTransform& transform) {
    const bool identity = transform.scaleX == 1.0f && transform.scaleY == 1.0f;
    if (identity || !Usable(transform.scaleX) || !Usable(transform.scaleY) || !std::isfinite(transform.centreX) ||
        !std::isfinite(transform.centreY))
        g_displayTransforms.erase(image);
    else g_displayTransforms[image] = transform;
}

void ClearDisplayTransform(const IPortImage* image) { g_displayTransforms.erase(image); }

std::optional<DisplayTransform> DisplayTransformOf(const IPortImage* image) {
    auto found = g_displayTransforms.find(image);
    if (found == g_displayTransforms.end()) return std::nullopt;
    return found->second;
}

float LargestDisplayScale(const IPortImage* image) {
    std::optional<DisplayTransform> transform = DisplayTransformOf(image);
    return transform ? std::max(transform->scaleX, transform->scaleY) : 1.0f;
}

float MapX(const DisplayTransform& t, float x) { return (x - t.centreX) * t.scaleX + t.centreX; }
float MapY(const DisplayTransform& t, float y) { return (y - t.centreY) * t.scaleY + t.centreY; }

VeRect MapRect(const DisplayTransform& t, const VeRect& r) {
    const int left = RoundToPixel(MapX(t, float(r.x))), top = RoundToPixel(MapY(t, float(r.y)));
    const int right = RoundToPixel(MapX(t, float(r.x) + float(r.width)));
    const int bottom = RoundToPixel(MapY(t, float(r.y) + float(r.height)));
    return {left, top, right - left, bottom - top};
}

void ForgetImage(const IPortImage* image) {
    g_colourKeys.erase(image);
    g_sourceScales.erase(image);
    g_displayTransforms.erase(image);
}

}  // namespace port::images
