// The neutral 32-cube colour table as a PNG, the starting point a pack
// author grades into grade.png, and the PNG encoder the packs share (the
// Mods menu's thumbnails too). stb_image_write is compiled here, private
// to this file.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "packs/pack_state.h"
#include "platform/os/atomic_file.h"
#include "platform/os/game_path.h"
#include "startup/log.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace packs {

namespace {

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

}  // namespace

std::vector<uint8_t> EncodePng(int width, int height, int channels, const uint8_t* pixels) {
    std::vector<uint8_t> png;
    if (!stbi_write_png_to_func(&AppendBytes, &png, width, height, channels, pixels, width * channels)) png.clear();
    return png;
}

std::vector<uint8_t> NeutralTablePixels() {
    constexpr int kSide = 32, kWidth = kSide * kSide;
    std::vector<uint8_t> rgba(size_t(kWidth) * kSide * 4);
    for (int g = 0; g < kSide; ++g)
        for (int b = 0; b < kSide; ++b)
            for (int r = 0; r < kSide; ++r) {
                uint8_t* pixel = &rgba[(size_t(g) * kWidth + size_t(b) * kSide + r) * 4];
                pixel[0] = uint8_t(r * 255 / 31);
                pixel[1] = uint8_t(g * 255 / 31);
                pixel[2] = uint8_t(b * 255 / 31);
                pixel[3] = 255;
            }
    return rgba;
}

void WriteNeutralTable(const std::string& path) {
    const std::vector<uint8_t> rgba = NeutralTablePixels();
    const std::vector<uint8_t> png = EncodePng(1024, 32, 4, rgba.data());
    if (png.empty()) return;
    const bool written = port::WriteFileAtomically(port::ResolveGamePath(path), [&](std::FILE* out) {
        return std::fwrite(png.data(), 1, png.size(), out) == png.size();
    });
    if (written) PortLog("shaders: wrote %s", path.c_str());
    else PortLog("shaders: cannot write %s", path.c_str());
}

}  // namespace packs
