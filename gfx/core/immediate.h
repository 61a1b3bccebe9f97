#pragma once
// Immediate 2D and 3D drawing as the game fills its vertices. See
// immediate.cpp.

#include <cstdint>

#include "gfx/core/types.h"

namespace gfx {

struct Matrix;

// 32 bytes: screen position, reciprocal camera z, a r g b colour, u v.
struct Im2DVertex {
    float x, y, z;
    float recipZ;
    uint32_t colour;  // a r g b, as the fog colour
    uint32_t pad;
    float u, v;
};
static_assert(sizeof(Im2DVertex) == 32);

struct Im3DVertex {
    V3d position;
    V3d normal;
    uint32_t colour;  // a r g b
    float u, v;
};
static_assert(sizeof(Im3DVertex) == 36);

bool Im2DRenderPrimitive(int type, const Im2DVertex* vertices, int count);
bool Im2DRenderIndexedPrimitive(int type, const Im2DVertex* vertices, int count, const uint16_t* indices,
                                int indexCount);
// Screen positions are scaled about the centre (the menus' fit to the
// screen); factor 1 draws them as given.
void SetIm2DScale(float factor, float centreX, float centreY);

// Remembers the vertices and the matrix (null: identity) until Im3DEnd.
bool Im3DTransform(const Im3DVertex* vertices, int count, const Matrix* matrix);
bool Im3DRenderPrimitive(int type);
bool Im3DRenderIndexedPrimitive(int type, const uint16_t* indices, int indexCount);
bool Im3DRenderTriangle(int i1, int i2, int i3);
bool Im3DEnd();

}  // namespace gfx
