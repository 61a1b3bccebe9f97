#pragma once
// Drawing an image onto the display. See image_display.cpp.

#include "platform/images/interfaces.h"

namespace port::images {

// IPortImageFactory::DrawToDisplay: a rectangle of the image (null: all)
// drawn into a rectangle of the display's raster (its property 33; null
// rectangle: the source rectangle), through one shared texture.
VeResult DrawImageToDisplay(IPortImage* display, const VeRect* destination, IPortImage* image, const VeRect* source);

}  // namespace port::images
