// The PNG writer of corvus_page: stb_image_write compiled here once.

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "ui/page/page_picture.h"

namespace page_tool {

bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
    return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

}  // namespace page_tool
