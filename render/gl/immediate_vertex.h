#pragma once
// The renderer's immediate vertex layouts (attribute locations 0, 2 and 5
// are shared with mesh drawing).

#include <cstdint>

namespace render {

struct Im2DVertex {
    float x, y;  // pixels
    float z;     // 0..1
    float rhw;   // reciprocal w
    uint8_t r, g, b, a;
    float u, v;
};
static_assert(sizeof(Im2DVertex) == 28);

struct Im3DVertex {
    float x, y, z;
    float nx, ny, nz;  // not read
    uint8_t r, g, b, a;
    float u, v;
};
static_assert(sizeof(Im3DVertex) == 36);

// The rendering layer's primitive types.
enum PrimitiveType {
    kPrimitiveLines = 1,
    kPrimitiveLineStrip = 2,
    kPrimitiveTriangles = 3,
    kPrimitiveTriangleStrip = 4,
    kPrimitiveTriangleFan = 5,
    kPrimitivePoints = 6,
};

}  // namespace render
