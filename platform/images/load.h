#pragma once
// Reading image files into PortImages, and the ".ini" image descriptions.
// See image_load.cpp and image_description.cpp.

#include <span>
#include <string>
#include <string_view>

#include "platform/images/decode.h"
#include "platform/images/interfaces.h"

namespace port::images {

// IPortImageFactory::LoadImageFile.
VeResult LoadImageFile(IVeStorage* fileSystem, const char* path, IPortImageParams* params, IPortImage** out);

// The value of a key in an image description ("key = value" lines; keys
// compared without regard to case; the first match wins); empty when absent.
std::string DescriptionValue(std::string_view text, std::string_view key);

// The picture an image description names: its "Image" bitmap, with black
// pixels of its "Mask" bitmap made transparent black. Both are read through
// the file system, relative to the description's folder.
bool ReadImageDescription(IVeStorage* fileSystem, const std::string& path, std::span<const std::uint8_t> text,
                          Picture& picture);

}  // namespace port::images
