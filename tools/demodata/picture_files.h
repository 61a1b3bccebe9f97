#pragma once
// A picture written into the demo folder in one of the three file formats
// the game reads; the extension follows the format.

#include <string>

#include "tests/fixtures/image_files.h"

namespace demodata {

class DemoFolder;

enum class PictureFormat { kJpeg, kPng, kBmp };

// `path` without extension.
void PutPicture(DemoFolder& folder, const std::string& path, PictureFormat format, const fixtures::RgbaPicture& picture);

}  // namespace demodata
