/*
 * Builds RGBA pictures from a per-pixel colour function, blends colours, makes seamless value
 * noise from a hashed integer lattice, and turns soft shape edges and alpha into coverage values.
 * Paint samples the function at pixel centres and rounds each 0..1 channel to a byte with ToByte.
 * TileNoise hashes the four lattice corners around a point with LatticeValue, wraps them by the
 * period and blends them with a smoothstep, and TileFractal sums octaves of it. The noise depends
 * only on its arguments, so the same seed gives the same picture on every run.
 */
#include "tools/demodata/canvas.h"

#include <algorithm>
#include <cmath>

namespace demodata {
namespace {

// Clamps to 0..1, then rounds to the nearest byte: 0.5 gives 127.5 + 0.5, which truncates to 128.
std::uint8_t ToByte(float value) { return std::uint8_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

// A lattice value in 0..1 from integer coordinates and a seed.
float LatticeValue(int x, int y, std::uint32_t seed) {
    std::uint32_t h = std::uint32_t(x) * 0x8DA6B343u ^ std::uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    // Keeps the low 16 bits, so the result runs from 0 to 1 inclusive in steps of 1/65535.
    return float(h & 0xFFFF) / 65535.0f;
}

// Smoothstep: 0, 0.5 and 1 map to themselves, and the slope is flat at both ends, so neighbouring
// cells join without creases.
float Smooth(float t) { return t * t * (3 - 2 * t); }

}  // namespace

Colour Mix(const Colour& from, const Colour& to, float amount) {
    // The amount is clamped, so Mix never goes past either colour; alpha is blended like the other
    // channels.
    const float t = std::clamp(amount, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

fixtures::RgbaPicture Paint(int width, int height, const std::function<Colour(float, float)>& paint) {
    fixtures::RgbaPicture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Samples at pixel centres: for width 4, x = 0 gives u 0.125 and x = 3 gives 0.875, so
            // no sample sits on the picture's edge.
            const Colour c = paint((float(x) + 0.5f) / float(width), (float(y) + 0.5f) / float(height));
            std::uint8_t* pixel = &picture.rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            pixel[0] = ToByte(c.r);
            pixel[1] = ToByte(c.g);
            pixel[2] = ToByte(c.b);
            pixel[3] = ToByte(c.a);
        }
    return picture;
}

float TileNoise(float x, float y, int period, std::uint32_t seed) {
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = Smooth(x - float(x0)), fy = Smooth(y - float(y0));
    auto at = [&](int i, int j) {
        // Wraps negative coordinates as well: with period 4, i = -1 gives 3 and i = 4 gives 0, so
        // the corners at opposite edges share lattice values and the texture tiles.
        const int wrappedX = ((i % period) + period) % period, wrappedY = ((j % period) + period) % period;
        return LatticeValue(wrappedX, wrappedY, seed);
    };
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
}

float TileFractal(float x, float y, int period, std::uint32_t seed, int octaves) {
    float sum = 0, weight = 1, total = 0;
    for (int octave = 0; octave < octaves; ++octave) {
        // Each octave uses its own seed, so its pattern is not a scaled copy of the first.
        sum += TileNoise(x, y, period, seed + std::uint32_t(octave)) * weight;
        total += weight;
        x *= 2;
        y *= 2;
        // The period doubles along with the coordinates, so every octave still repeats over the
        // same span as the first.
        period *= 2;
        weight *= 0.5f;
    }
    // Divides by the total weight: for 4 octaves that is 1 + 0.5 + 0.25 + 0.125 = 1.875, which
    // keeps the sum in 0..1.
    return sum / total;
}

// Negative distances are inside: a distance of 0 gives 0.5, -soft/2 or less gives 1, and +soft/2
// or more gives 0.
float Inside(float distanceToEdge, float soft) { return std::clamp(0.5f - distanceToEdge / soft, 0.0f, 1.0f); }

fixtures::RgbaPicture MaskOf(const fixtures::RgbaPicture& picture) {
    fixtures::RgbaPicture mask = picture;
    for (std::size_t i = 0; i < mask.rgba.size(); i += 4) {
        const std::uint8_t alpha = picture.rgba[i + 3];
        // The alpha goes into all three colour channels and the pixel becomes opaque, so the
        // mask's grey level is the source's alpha.
        mask.rgba[i] = mask.rgba[i + 1] = mask.rgba[i + 2] = alpha;
        mask.rgba[i + 3] = 255;
    }
    return mask;
}

}  // namespace demodata
