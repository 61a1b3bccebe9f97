#pragma once
// Copies between images: one to one, or scaled when the source is a
// high-resolution picture or the destination has a display transform. See
// image_copy.cpp and image_scaled_copy.cpp.

#include <cstddef>

#include "platform/images/object.h"
#include "platform/images/side_tables.h"

namespace port::images {

// PortImage::CopyFrom: a rectangle of the source (null: all of it) into a
// rectangle of the destination (null: at the origin).
VeResult CopyIntoImage(PortImage& destination, const VeRect* destinationRectangle, IPortImage* source,
                       const VeRect* sourceRectangle);

struct ScaledCopyRequest {
    DisplayTransform mapping;  // applied to the destination rectangle
    bool destinationHasTransform = false;
    VeRect destination = {};
    VeRect source = {};  // logical: times sourceScale gives pixels
    float sourceScale = 1;
};
// The scaled copy from a locked source. Its colours and coverages are
// cached per region, keyed by the inputs and a hash of the source pixels.
VeResult ScaledCopy(PortImage& destination, const ImageView& source, const ScaledCopyRequest& request);

// The cache's accounted size (9 bytes a pixel, 128 an entry) and entries;
// it empties itself past 64 MiB.
std::size_t ScaledCopyCacheBytes();
std::size_t ScaledCopyCacheEntries();
void ClearScaledCopyCache();

}  // namespace port::images
