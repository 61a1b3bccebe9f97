#pragma once
// Texture down-scaling by edge length: before a part of a mission loads,
// the game chooses how many times textures of each edge class (64, 128,
// 256 and 512 pixels) are halved so that the part fits its share of
// texture memory; every texture read from a picture afterwards is halved
// that many times. Pictures of other sizes stay as they are.

#include <array>

#include "gfx/core/texture.h"

namespace gfx {

inline constexpr int kTextureEdgeClasses = 4;  // 64, 128, 256, 512
inline constexpr int kMostTextureHalvings = 3;

// Halvings per edge class, each kept within 0 .. kMostTextureHalvings.
void SetTextureHalvings(const std::array<int, kTextureEdgeClasses>& halvings);
// How often a picture of this size is halved now.
int TextureHalvingsFor(int width, int height);
// Halves the picture `times` times by averaging each 2 x 2 block (an odd
// last row or column is averaged with itself); never below one pixel.
void HalveTextureImage(TextureImage& image, int times);

}  // namespace gfx
