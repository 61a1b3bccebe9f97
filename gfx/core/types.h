#pragma once
// Small value types of the rendering layer.

#include <cstdint>

namespace gfx {

struct V2d {
    float x, y;
};

struct V3d {
    float x, y, z;
};

struct Rect {
    int x, y, w, h;
};

struct Line {
    V3d start, end;
};

struct Plane {
    V3d normal;  // outward, unit length
    float distance;  // normal . a point of the plane
};

// Colours as four 8-bit channels, and as four floats in 0..1.
struct RGBA {
    uint8_t r, g, b, a;
};
struct RGBAReal {
    float r, g, b, a;
};

}  // namespace gfx
