/*
 * Drives the immediate-mode 2D and 3D draws on small 8 x 8 render targets and reads pixels back to
 * check blending, texturing, alpha testing, fog, tint, indexing and world transforms. Each case
 * builds a Target, which binds a fresh target cleared to kDestination and resets the global render
 * state with depth testing off. The case then edits CurrentRenderState, draws the quad from
 * DrawQuad or its own vertices, and compares ReadPixel against an expected colour within a
 * tolerance. The render state and the tint are global, so each case relies on Target's constructor
 * and destructor, and on explicit resets, to keep its settings out of the next case.
 */
#include "render/gl/immediate.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "render/gl/texture.h"
#include "render/gl/render_state.h"
#include "tests/render/renderer_fixture.h"

namespace {

using render::RenderState;

// The destination every case starts from, and the colour drawn.
const float kDestination[4] = {51 / 255.0f, 102 / 255.0f, 153 / 255.0f, 204 / 255.0f};
// The same colour as kDestination in bytes; cases that expect nothing to be drawn compare against
// it.
const Pixel kDestinationPixel = {51, 102, 153, 204};

// Binds a fresh 8 x 8 target for one case, then unbinds and deletes it when the case's scope ends.
// Constructing it inside a loop gives every case the same starting picture and a default state.
struct Target {
    render::RenderTarget* target = render::MakeRenderTarget(8, 8, false);
    Target() {
        render::SetRenderTarget(target);
        render::Clear(kDestination, true);
        // The render state is global, so it is reset after binding; depth testing is switched off
        // so only the state each case sets decides what reaches the target.
        render::CurrentRenderState() = RenderState();
        render::CurrentRenderState().zTest = false;
    }
    ~Target() {
        // The default state is restored before unbinding, so the next test does not inherit this
        // case's blend, texture or fog settings.
        render::CurrentRenderState() = RenderState();
        render::SetRenderTarget(nullptr);
        render::DeleteRenderTarget(target);
    }
};

// A 4 x 4 pixel quad at the top left, u and v from 0 to 1.
void DrawQuad(Pixel colour, float rhw = 1) {
    // u and v are x / 4 and y / 4, so the 4 x 4 quad spans the texture exactly once; pixel (1, 1)
    // has its centre at 1.5, which is u = v = 0.375.
    auto vertex = [&](float x, float y) {
        return render::Im2DVertex{x,
                                  y,
                                  0,
                                  rhw,
                                  uint8_t(colour.r),
                                  uint8_t(colour.g),
                                  uint8_t(colour.b),
                                  uint8_t(colour.a),
                                  x / 4,
                                  y / 4};
    };
    render::Im2DVertex quad[4] = {vertex(0, 0), vertex(4, 0), vertex(4, 4), vertex(0, 4)};
    // Drawn as a fan of the four corners in order, with no indices.
    render::DrawIm2D(render::kPrimitiveTriangleFan, quad, 4, nullptr, 0);
}

// A texture kept for the whole run (its raster pointer is any non-null).
render::Texture* Texture2x2() {
    static const uint8_t pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // Created on the first call and never deleted, so every case that asks for it shares one
    // texture object.
    static render::Texture* texture = render::MakeTexture(2, 2, pixels);
    return texture;
}
// Each call makes a new 1 x 1 white texture with the given alpha; the caller owns it and must free
// it with DeleteTexture.
render::Texture* Texture1x1(uint8_t alpha) {
    const uint8_t pixel[4] = {255, 255, 255, alpha};
    render::Texture* texture = render::MakeTexture(1, 1, pixel);
    return texture;
}
int g_someRaster;

// Sets the three fields the textured cases need together: a non-null raster, the texture itself,
// and whether its alpha takes part.
void UseTexture(RenderState& state, render::Texture* texture, bool hasAlpha) {
    state.raster = &g_someRaster;
    state.texture = texture;
    state.rasterHasAlpha = hasAlpha;
}

// For each source and destination factor pair, draws a half-transparent orange quad with vertex
// alpha on and checks the blended pixel. The pair 2 / 2 expects the clamped sum, for example green
// 128 + 102 = 230 and red 255 + 51 capped at 255.
TEST(Immediate2D, BlendFactors) {
    REQUIRE_RENDERER();
    struct Case {
        int source, destination;
        Pixel expected;
    };
    const Case cases[] = {
        {5, 6, {153, 115, 76, 166}},   {2, 2, {255, 230, 153, 255}}, {1, 3, {51, 51, 0, 102}},
        {9, 1, {51, 51, 0, 102}},      {4, 10, {41, 125, 61, 105}},  {7, 8, {214, 123, 31, 143}},
        {11, 2, {102, 128, 153, 255}},
    };
    for (const Case& c : cases) {
        Target target;
        RenderState& state = render::CurrentRenderState();
        // Without vertexAlpha the quad's alpha would not take part; the "vertex alpha off" case in
        // the next test shows such a fragment written as is.
        state.vertexAlpha = true;
        state.sourceBlend = c.source;
        state.destinationBlend = c.destination;
        DrawQuad({255, 128, 0, 128});
        // Pixel (1, 1) lies well inside the 4 x 4 quad, away from its edges.
        Pixel got = ReadPixel(1, 1);
        EXPECT_TRUE(Near(got, c.expected, 3)) << c.source << "/" << c.destination << ": " << got;
    }
}

TEST(Immediate2D, TextureAlphaTestFogAndTint) {
    REQUIRE_RENDERER();
    // A step table: entry 0 is 0 and every other entry is 255. The fog table cases rely on the
    // entry nearest the fog start being chosen at depth 10 and a far entry at depth 60.
    uint8_t stepTable[256];
    for (uint8_t& entry : stepTable) entry = 255;
    stepTable[0] = 0;
    int stepIndex = render::RegisterFogTable(stepTable);
    // Alpha 5 and alpha 20 sit on either side of the alpha floor that the dropped and blended
    // cases check.
    render::Texture* faint = Texture1x1(5);
    render::Texture* light = Texture1x1(20);

    struct Case {
        const char* name;
        std::function<void(RenderState&)> setup;
        Pixel colour;
        float rhw;
        int x, y;
        Pixel expected;
    };
    const Pixel white = {255, 255, 255, 255};
    // Linear fog to black between depth 10 and 110. With rhw 1 / 60 the depth is 60, so the fog
    // amount is (60 − 10) / (110 − 10) = 0.5 and white becomes grey 128.
    auto fog = [](RenderState& state) {
        state.fog = true;
        state.fogColour[0] = state.fogColour[1] = state.fogColour[2] = 0;
        state.fogStart = 10;
        state.fogEnd = 110;
    };
    // The lambdas capture faint, light, stepIndex and fog by reference, so every case must run
    // before the textures are deleted below. The blended case matches an over blend with texel
    // alpha 20: red 51 + (255 − 51) × 20 / 255 ≈ 67, alpha 20 × 20 / 255 + 204 × 235 / 255 ≈ 190.
    // The additive case expects the destination plus an untinted 100 (51 + 100 = 151), not a
    // tinted 50.
    const Case cases[] = {
        {"no texture: vertex colour", [](RenderState&) {}, {10, 20, 30, 255}, 1, 1, 1, {10, 20, 30, 255}},
        {"nearest texels, top left", [](RenderState& s) { UseTexture(s, Texture2x2(), false), s.filter = 1; },
         white, 1, 0, 0, {255, 0, 0, 255}},
        {"nearest texels, top right", [](RenderState& s) { UseTexture(s, Texture2x2(), false), s.filter = 1; },
         white, 1, 3, 0, {0, 255, 0, 255}},
        {"nearest texels, bottom left", [](RenderState& s) { UseTexture(s, Texture2x2(), false), s.filter = 1; },
         white, 1, 0, 3, {0, 0, 255, 255}},
        {"texture times vertex colour", [](RenderState& s) { UseTexture(s, Texture2x2(), false), s.filter = 1; },
         {255, 128, 255, 255}, 1, 3, 3, {255, 128, 255, 255}},
        // Mip nearest magnifies linearly in 2D: a mix of the four texels.
        {"2D mip filter magnifies linearly", [](RenderState& s) { UseTexture(s, Texture2x2(), false), s.filter = 3; },
         white, 1, 1, 1, {159, 64, 64, 255}},
        {"opaque, vertex alpha off: every fragment kept", [](RenderState&) {}, {255, 128, 0, 0}, 1, 1, 1,
         {255, 128, 0, 0}},
        {"alpha below the floor is dropped", [&](RenderState& s) { UseTexture(s, faint, true); }, white, 1, 1, 1,
         kDestinationPixel},
        {"alpha above the floor blends", [&](RenderState& s) { UseTexture(s, light, true); }, white, 1, 1, 1,
         {67, 114, 161, 190}},
        {"fog off", [](RenderState&) {}, white, 1 / 60.0f, 1, 1, white},
        {"linear fog halfway", fog, white, 1 / 60.0f, 1, 1, {128, 128, 128, 255}},
        {"fog table, nearest entry", [&](RenderState& s) { fog(s), s.fogTableIndex = stepIndex; }, white, 1 / 10.0f,
         1, 1, white},
        {"fog table, far entries", [&](RenderState& s) { fog(s), s.fogTableIndex = stepIndex; }, white, 1 / 60.0f, 1,
         1, {0, 0, 0, 255}},
        {"tint", [](RenderState&) { render::SetTint(true); }, white, 1, 1, 1, {128, 128, 128, 255}},
        {"no tint on additive light",
         [](RenderState& s) { render::SetTint(true), s.vertexAlpha = true, s.sourceBlend = 2, s.destinationBlend = 2; },
         {100, 100, 100, 255}, 1, 1, 1, {151, 202, 253, 255}},
    };
    // The tint light is global and set once for all cases; the tint case expects white × 0.5 =
    // 128. It is put back to 1 after the loop.
    render::SetTintLight(0.5f, 0.5f, 0.5f);
    for (const Case& c : cases) {
        Target target;
        // Setup edits the state Target has just reset; SetTint is global rather than part of
        // RenderState, so Target cannot undo it.
        c.setup(render::CurrentRenderState());
        DrawQuad(c.colour, c.rhw);
        // Tint is switched off right after the draw so it cannot reach the next case.
        render::SetTint(false);
        Pixel got = ReadPixel(c.x, c.y);
        // A tolerance of 3 absorbs rounding in blending and filtering.
        EXPECT_TRUE(Near(got, c.expected, 3)) << c.name << ": " << got;
    }
    render::SetTintLight(1, 1, 1);
    render::DeleteTexture(faint);
    render::DeleteTexture(light);
}

// Draws one green quad three ways that must give the same pixel: an indexed triangle list, a fan
// whose index count is 0 so its vertices are drawn in order, and an unknown type with indices.
TEST(Immediate2D, IndexedArrayAndEmptyIndexDrawsAgree) {
    REQUIRE_RENDERER();
    render::Im2DVertex quad[4] = {{0, 0, 0, 1, 0, 255, 0, 255, 0, 0},
                                  {4, 0, 0, 1, 0, 255, 0, 255, 0, 0},
                                  {4, 4, 0, 1, 0, 255, 0, 255, 0, 0},
                                  {0, 4, 0, 1, 0, 255, 0, 255, 0, 0}};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    struct Case {
        int type;
        const uint16_t* indices;
        int indexCount;
    };
    const Case cases[] = {{render::kPrimitiveTriangles, indices, 6},
                          {render::kPrimitiveTriangleFan, indices, 0},
                          {99, indices, 6}};  // an unknown type draws triangles
    for (const Case& c : cases) {
        Target target;
        render::DrawIm2D(c.type, quad, 4, c.indices, c.indexCount);
        EXPECT_TRUE(Near(ReadPixel(3, 3), {0, 255, 0, 255})) << c.type << "/" << c.indexCount;
    }
}

TEST(Immediate2D, TheSharedIndexBufferFollowsBothVertexArrays) {
    REQUIRE_RENDERER();
    Target target;
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Identity view and projection make the 3D vertices' coordinates clip-space coordinates.
    render::SetCamera(identity, identity);
    auto quad = [](float x) {
        std::array<render::Im2DVertex, 4> q;
        const float corners[4][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
        // Each quad is 2 pixels square, blue, with its left edge at x.
        for (int i = 0; i < 4; ++i) q[size_t(i)] = {x + corners[i][0], corners[i][1], 0, 1, 0, 0, 255, 255, 0, 0};
        return q;
    };
    const uint16_t quadIndices[6] = {0, 1, 2, 0, 2, 3};
    // A 3D triangle over the bottom half, indexed from its last vertex.
    const render::Im3DVertex triangle[4] = {{9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                            {-1, -1, 0, 0, 0, 0, 0, 255, 0, 255, 0, 0},
                                            {3, -1, 0, 0, 0, 0, 0, 255, 0, 255, 0, 0},
                                            {-1, 0, 0, 0, 0, 0, 0, 255, 0, 255, 0, 0}};
    // The indices start at 1, leaving vertex 0 at (9, 9) off screen unused. If the 2D quad's
    // indices were drawn instead, vertex 0 would be used and the bottom-left pixel would stay
    // undrawn.
    const uint16_t triangleIndices[3] = {1, 2, 3};
    auto first = quad(0), second = quad(4);
    render::DrawIm2D(render::kPrimitiveTriangles, first.data(), 4, quadIndices, 6);
    render::DrawIm3D(render::kPrimitiveTriangles, triangle, 4, triangleIndices, 3, nullptr);
    render::DrawIm2D(render::kPrimitiveTriangles, second.data(), 4, quadIndices, 6);
    // (1, 1) comes from the first quad, (4, 0) from the second quad drawn after the 3D call, and
    // (1, 7) on the bottom row from the triangle.
    EXPECT_TRUE(Near(ReadPixel(1, 1), {0, 0, 255, 255})) << ReadPixel(1, 1);
    EXPECT_TRUE(Near(ReadPixel(4, 0), {0, 0, 255, 255})) << ReadPixel(4, 0);
    EXPECT_TRUE(Near(ReadPixel(1, 7), {0, 255, 0, 255})) << ReadPixel(1, 7);
}

TEST(Immediate3D, WorldAndCamera) {
    REQUIRE_RENDERER();
    Target target;
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    render::SetCamera(identity, identity);
    // A triangle in the left half of clip space, moved right by the world
    // matrix into the right half.
    render::Im3DVertex triangle[3] = {{-1, -1, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0},
                                      {0, -1, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0},
                                      {0, 1, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0}};
    // The translation sits in elements 12 to 14. Adding 1 to x moves the triangle from x in [−1,
    // 0] to [0, 1].
    const float moveRight[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};
    render::DrawIm3D(render::kPrimitiveTriangles, triangle, 3, nullptr, 0, moveRight);
    // (6, 6) lies in the lower right, inside the moved triangle. (1, 6) in the left half keeps the
    // destination colour, which proves the world matrix was applied.
    EXPECT_TRUE(Near(ReadPixel(6, 6), {255, 0, 0, 255})) << ReadPixel(6, 6);
    EXPECT_TRUE(Near(ReadPixel(1, 6), kDestinationPixel)) << ReadPixel(1, 6);
}

}  // namespace
