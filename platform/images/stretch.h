#pragma once
// The browser's page backgrounds: a picture stretched over a whole image.
// See image_stretch.cpp.

#include "platform/images/interfaces.h"

namespace port::images {

// Clip rectangle in the destination's logical units: left, top, right, bottom.
struct ImageClip {
    float x0, y0, x1, y1;
};

// Stretches the top-left width x height of the source (each clipped to the
// source's size) over the whole destination, bilinearly; with a clip only
// the part inside it is written. Nothing happens when either size is 1 or
// less or the destination is empty.
VeResult StretchToImage(IPortImage* destination, IPortImage* source, int width, int height, const ImageClip* clip);

}  // namespace port::images
