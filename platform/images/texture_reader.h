#pragma once
// The texture image reader: texture pictures found by base name along the
// image search path, with an optional mask merged into alpha. The rendering
// layer's texture loading reads through it. See image_texture_reader.cpp.

#include <string>

#include "platform/images/decode.h"

namespace port::images {

// Folders separated by ";" (empty pieces dropped), each used exactly as
// written, so each must end with its separator; null or empty: none.
void SetImageSearchPath(const char* text);
// The first of base + ".tga", ".bmp", ".png" (in that order) that opens for
// reading: as given without a search path, else in each folder in turn;
// empty when none does.
std::string FindImageFile(const std::string& baseName);
// ".bmp" files through SDL, the others through stb_image.
bool ReadPicture(const std::string& path, Picture& picture);
// The picture of a base name, with the mask's largest of red, green and
// blue as alpha when the mask is found and has the same size; marked as
// having alpha when any alpha is not 255.
bool ReadTexturePicture(const char* name, const char* maskName, Picture& picture);
bool PictureExists(const char* name);

// The rendering layer's image reader (gfx::SetTextureImageReader), which
// hands over the search path text with every read.
bool ReadTextureImage(const char* name, const char* maskName, const char* searchPath, gfx::TextureImage& image);
// Installs ReadTextureImage in the rendering layer; the display calls it
// when it starts the layer.
void InstallTextureImageReader();

}  // namespace port::images
