// Immediate drawing from the game's vertex layouts: converted into the
// renderer's (colour bytes reordered, 2D positions scaled for the screen)
// in scratch arrays that keep their capacity, so a frame of text and HUD
// allocates nothing once they have grown.

#include "gfx/core/immediate.h"

#include <cstddef>
#include <vector>

#include "gfx/core/matrix.h"
#include "render/gl/immediate.h"

namespace gfx {

namespace {

// A scale about a centre point applied to every 2D vertex; the default factor of 1 leaves
// positions unchanged.
struct Im2DScale {
    float factor = 1;
    float centreX = 0;
    float centreY = 0;
};
Im2DScale g_scale;

// Scratch arrays shared by every call. The pointers returned from them stay valid only until the
// next conversion.
std::vector<render::Im2DVertex> g_im2d;
std::vector<render::Im3DVertex> g_im3d;

// Filled by Im3DTransform and cleared by Im3DEnd. The vertices are borrowed, so the caller's array
// must outlive the draw calls between the two.
struct Im3DBatch {
    const Im3DVertex* vertices = nullptr;
    int count = 0;
    // Filled in column-major order from the batch's matrix.
    float world[16];
};
Im3DBatch g_batch;

// Unpacks ARGB with alpha in the top byte; for example 0x80FF0000 gives r 255, g 0, b 0, a 128.
void Colour(uint32_t argb, uint8_t& r, uint8_t& g, uint8_t& b, uint8_t& a) {
    r = uint8_t(argb >> 16);
    g = uint8_t(argb >> 8);
    b = uint8_t(argb);
    a = uint8_t(argb >> 24);
}

const render::Im2DVertex* Convert2D(const Im2DVertex* vertices, int count) {
    g_im2d.resize(size_t(count));
    const Im2DScale s = g_scale;
    for (int i = 0; i < count; ++i) {
        const Im2DVertex& in = vertices[i];
        render::Im2DVertex& out = g_im2d[size_t(i)];
        // With factor 2 about centre 320, an x of 330 becomes 340.
        out.x = (in.x - s.centreX) * s.factor + s.centreX;
        out.y = (in.y - s.centreY) * s.factor + s.centreY;
        out.z = in.z;
        // A reciprocal depth of zero or less is replaced by 1.
        out.rhw = in.recipZ > 0 ? in.recipZ : 1.0f;
        Colour(in.colour, out.r, out.g, out.b, out.a);
        out.u = in.u;
        out.v = in.v;
    }
    return g_im2d.data();
}

const render::Im3DVertex* Convert3D() {
    // Converted again on every draw, so several draws after one transform each repeat the work.
    g_im3d.resize(size_t(g_batch.count));
    for (int i = 0; i < g_batch.count; ++i) {
        const Im3DVertex& in = g_batch.vertices[i];
        render::Im3DVertex& out = g_im3d[size_t(i)];
        out.x = in.position.x, out.y = in.position.y, out.z = in.position.z;
        out.nx = in.normal.x, out.ny = in.normal.y, out.nz = in.normal.z;
        Colour(in.colour, out.r, out.g, out.b, out.a);
        out.u = in.u;
        out.v = in.v;
    }
    return g_im3d.data();
}

// Indices past the vertex array would make the driver read outside it.
bool IndicesInRange(const uint16_t* indices, int indexCount, int vertexCount) {
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount) return false;
    return true;
}

}  // namespace

bool Im2DRenderPrimitive(int type, const Im2DVertex* vertices, int count) {
    if (!vertices || count < 1) return false;
    render::DrawIm2D(type, Convert2D(vertices, count), count, nullptr, 0);
    return true;
}

bool Im2DRenderIndexedPrimitive(int type, const Im2DVertex* vertices, int count, const uint16_t* indices,
                                int indexCount) {
    // With an index count of zero or less, the vertices are drawn unindexed and no index array is
    // needed.
    if (!vertices || count < 1 || (indexCount > 0 && !indices)) return false;
    if (indexCount > 0 && !IndicesInRange(indices, indexCount, count)) return false;
    render::DrawIm2D(type, Convert2D(vertices, count), count, indices, indexCount);
    return true;
}

void SetIm2DScale(float factor, float centreX, float centreY) { g_scale = {factor, centreX, centreY}; }

bool Im3DTransform(const Im3DVertex* vertices, int count, const Matrix* matrix) {
    if (!vertices || count < 1) return false;
    g_batch.vertices = vertices;
    g_batch.count = count;
    // The identity is used when no matrix is given.
    MatrixToColumnMajor(matrix ? *matrix : IdentityMatrix(), g_batch.world);
    return true;
}

bool Im3DRenderPrimitive(int type) {
    if (!g_batch.vertices) return false;
    render::DrawIm3D(type, Convert3D(), g_batch.count, nullptr, 0, g_batch.world);
    return true;
}

bool Im3DRenderIndexedPrimitive(int type, const uint16_t* indices, int indexCount) {
    if (!g_batch.vertices || !indices || indexCount < 1) return false;
    if (!IndicesInRange(indices, indexCount, g_batch.count)) return false;
    render::DrawIm3D(type, Convert3D(), g_batch.count, indices, indexCount, g_batch.world);
    return true;
}

bool Im3DRenderTriangle(int i1, int i2, int i3) {
    // Each index is checked to fit 16 bits before narrowing; the batch and range checks come from
    // Im3DRenderIndexedPrimitive.
    if (i1 < 0 || i2 < 0 || i3 < 0 || i1 > 0xFFFF || i2 > 0xFFFF || i3 > 0xFFFF) return false;
    const uint16_t indices[3] = {uint16_t(i1), uint16_t(i2), uint16_t(i3)};
    return Im3DRenderIndexedPrimitive(3, indices, 3);
}

bool Im3DEnd() {
    // Reports whether a batch was open.
    bool had = g_batch.vertices != nullptr;
    g_batch.vertices = nullptr;
    g_batch.count = 0;
    return had;
}

}  // namespace gfx
