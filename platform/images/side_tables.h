#pragma once
// What only a few images have, kept beside them in process-wide tables
// keyed by the image's identity: a colour key, a source scale and a display
// transform. Any image-shaped object can have entries; a PortImage removes
// its own when it is destroyed. See image_side_tables.cpp.

#include <cstdint>
#include <optional>

#include "platform/images/interfaces.h"

namespace port::images {

// Maps logical rectangles to pixels: x' = floor((x - cx) * sx + cx + 0.5),
// likewise y and the far corner.
struct DisplayTransform {
    float scaleX = 1, scaleY = 1;
    float centreX = 0, centreY = 0;
};

// A pixel value in the image's own format that a copy leaves out.
void SetColourKey(const IPortImage* image, std::uint32_t pixel);
std::optional<std::uint32_t> ColourKeyOf(const IPortImage* image);

// The image's pixels are `scale` times its logical size (high-resolution
// pictures); 1 removes the entry.
void SetSourceScale(const IPortImage* image, float scale);
void ClearSourceScale(const IPortImage* image);
float SourceScaleOf(const IPortImage* image);  // 1 without an entry

// Scales of exactly 1 and 1 remove the entry.
void SetDisplayTransform(const IPortImage* image, const DisplayTransform& transform);
void ClearDisplayTransform(const IPortImage* image);
std::optional<DisplayTransform> DisplayTransformOf(const IPortImage* image);
// The larger of the two scales; 1 without a transform.
float LargestDisplayScale(const IPortImage* image);

VeRect MapRect(const DisplayTransform& transform, const VeRect& rectangle);
// A coordinate mapped without rounding.
float MapX(const DisplayTransform& transform, float x);
float MapY(const DisplayTransform& transform, float y);

// Removes every entry of an image that is going away.
void ForgetImage(const IPortImage* image);

}  // namespace port::images
