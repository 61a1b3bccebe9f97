/*
 * Keeps one table of how many times textures are halved for each edge class and applies it to RGBA
 * pictures. SetTextureHalvings clamps and stores the table, and TextureHalvingsFor reads it by the
 * picture's longer edge. HalveTextureImage then box-filters the picture that many times. A later
 * set affects only later lookups.
 */
#include "gfx/core/texture_scaling.h"

#include <algorithm>
#include <cstddef>

namespace gfx {
namespace {

std::array<int, kTextureEdgeClasses> g_halvings = {0, 0, 0, 0};
constexpr int kClassEdges[kTextureEdgeClasses] = {64, 128, 256, 512};

}  // namespace

void SetTextureHalvings(const std::array<int, kTextureEdgeClasses>& halvings) {
    for (int i = 0; i < kTextureEdgeClasses; ++i)
        g_halvings[std::size_t(i)] = std::clamp(halvings[std::size_t(i)], 0, kMostTextureHalvings);
}

int TextureHalvingsFor(int width, int height) {
    // The longer edge must equal a class exactly: 256 x 64 uses the 256 class, while 300 x 300
    // matches none and gets 0.
    const int edge = std::max(width, height);
    for (int i = 0; i < kTextureEdgeClasses; ++i)
        if (edge == kClassEdges[i]) return g_halvings[std::size_t(i)];
    return 0;
}

void HalveTextureImage(TextureImage& image, int times) {
    for (int round = 0; round < times && (image.width > 1 || image.height > 1); ++round) {
        if (image.width <= 0 || image.height <= 0 ||
            image.rgba.size() < std::size_t(image.width) * std::size_t(image.height) * 4)
            return;
        const int width = std::max(1, image.width / 2), height = std::max(1, image.height / 2);
        std::vector<uint8_t> halved(std::size_t(width) * std::size_t(height) * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Clamping matters only for an edge of 1: on a 1 x 8 strip, x0 and x1 are both 0,
                // so each column pixel is counted twice.
                const int x0 = std::min(2 * x, image.width - 1), x1 = std::min(2 * x + 1, image.width - 1);
                const int y0 = std::min(2 * y, image.height - 1), y1 = std::min(2 * y + 1, image.height - 1);
                for (int c = 0; c < 4; ++c) {
                    auto at = [&](int px, int py) {
                        return int(image.rgba[(std::size_t(py) * std::size_t(image.width) + std::size_t(px)) * 4 + std::size_t(c)]);
                    };
                    const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                    // Adding 2 before dividing by 4 rounds to nearest, so a sum of 10 gives 3
                    // rather than 2.
                    halved[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4 + std::size_t(c)] = uint8_t((sum + 2) / 4);
                }
            }
        image.rgba = std::move(halved);
        image.width = width;
        image.height = height;
    }
}

}  // namespace gfx
