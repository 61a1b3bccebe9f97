#pragma once
// PortImageParams: a parameter set from which an image is made. See
// image_params.cpp.

#include "platform/images/interfaces.h"

namespace port::images {

// A new, empty set holding one reference; null without memory.
IPortImageParams* MakeImageParams();

}  // namespace port::images
