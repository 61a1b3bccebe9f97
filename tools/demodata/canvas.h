#pragma once
// Drawing helpers for the demo's pictures: pictures painted pixel by pixel
// from a function, shapes with soft edges, and smooth value noise with a
// fixed seed. Pictures are the fixture writers' RGBA rows.

#include <cstdint>
#include <functional>

#include "tests/fixtures/image_files.h"

namespace demodata {

struct Colour {
    float r = 0, g = 0, b = 0, a = 1;  // 0..1
};

Colour Mix(const Colour& from, const Colour& to, float amount);

// Each pixel from paint(u, v) with u, v the pixel centre in 0..1.
fixtures::RgbaPicture Paint(int width, int height, const std::function<Colour(float u, float v)>& paint);

// Smooth noise in 0..1 that repeats every `period` units on both axes, so
// textures made from it tile without seams.
float TileNoise(float x, float y, int period, std::uint32_t seed);
// Several octaves of TileNoise.
float TileFractal(float x, float y, int period, std::uint32_t seed, int octaves = 4);

// 1 inside, 0 outside, with an edge `soft` wide.
float Inside(float distanceToEdge, float soft = 0.02f);

// The coverage picture (its red channel) as a mask: white where drawn.
fixtures::RgbaPicture MaskOf(const fixtures::RgbaPicture& picture);

}  // namespace demodata
