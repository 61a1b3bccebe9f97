/*
 * Checks three GL behaviours of camera rasters. Camera rasters of equal size hand out one shared
 * render target that stays usable after one of its owners is destroyed. FXAA softens a hard-edged
 * triangle without touching pixels far from the edge. PresentRaster draws a camera raster onto the
 * current window and runs a callback, inside which the test reads the window back. Every test is
 * gated by REQUIRE_MESH_RENDERER, so it stops early when no suitable GL context exists.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "render/gl/texture.h"
#include "render/gl/immediate.h"
#include "tests/render/mesh/mesh_scene.h"

namespace {

using meshtest::Scene;
using meshtest::kHeight;
using meshtest::kWidth;

// Reads the render target pointer kept in the raster's private data; two rasters "share" a target
// exactly when this returns the same pointer.
render::RenderTarget* TargetOf(gfx::Raster* raster) { return gfx::GetRasterData(raster)->renderTarget; }

// a and b are both 32 x 32 and must share one target. c is 32 x 16 and must get another. A
// camera-texture raster of the same size also gets its own target, and that target's texture is
// flagged as a render target.
TEST(RasterObjects, CameraRastersOfOneSizeShareATargetUntilTheLastGoes) {
    REQUIRE_MESH_RENDERER();
    gfx::Raster* a = gfx::CreateRaster(32, 32, 0, gfx::kRasterCamera);
    gfx::Raster* b = gfx::CreateRaster(32, 32, 0, gfx::kRasterCamera);
    gfx::Raster* c = gfx::CreateRaster(32, 16, 0, gfx::kRasterCamera);
    gfx::Raster* texture = gfx::CreateRaster(32, 32, 0, gfx::kRasterCameraTexture);
    ASSERT_NE(TargetOf(a), nullptr);
    EXPECT_EQ(TargetOf(a), TargetOf(b));
    EXPECT_NE(TargetOf(a), TargetOf(c));
    EXPECT_NE(TargetOf(a), TargetOf(texture));
    EXPECT_TRUE(gfx::GetRasterData(texture)->texture->isRenderTarget);
    // Destroying a must not take the shared target with it, because b still points at it; the fill
    // and read-back below prove that it is still alive.
    gfx::DestroyRaster(a);
    // b still draws into the shared target.
    const gfx::Rect all = {0, 0, 32, 32};
    // Pure blue packs to a 565 value that unpacks back to full 255 blue, so the read-back can be
    // compared with {0, 0, 255, 255}.
    ASSERT_TRUE(gfx::FillRaster(b, &all, gfx::PackColour({0, 0, 255, 255}, gfx::kFormat565)));
    ASSERT_TRUE(gfx::TargetRaster(b));
    EXPECT_TRUE(Near(ReadPixel(5, 5), {0, 0, 255, 255})) << ReadPixel(5, 5);
    // The target is unbound before the rasters are destroyed, so nothing destroyed is left bound.
    render::SetRenderTarget(nullptr);
    for (gfx::Raster* r : {b, c, texture}) gfx::DestroyRaster(r);
}

// Counts the pixels whose red byte lies strictly between 30 and 225, i.e. neither near black nor
// near white. Only every fourth byte (R) is inspected. For example, a red value of 128 counts,
// while 0 or 255 does not.
int IntermediatePixels(const std::vector<uint8_t>& rgba) {
    int count = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) count += rgba[i] > 30 && rgba[i] < 225;
    return count;
}

// The white triangle (0,0), (64,48), (0,48) fills the lower-left half below the diagonal y =
// 0.75x. Depth testing is turned off so the triangle is always drawn. Without anti-aliasing the
// edge has no grey pixels at all. After FXAA there must be more than 20 grey pixels, while pixels
// far from the edge keep their exact value (tolerance 0). For example, at (40,8) the diagonal lies
// at y = 30, so that pixel is outside the triangle and stays black.
TEST(Fxaa, SmoothsAHardDiagonalAndLeavesFlatAreas) {
    REQUIRE_MESH_RENDERER();
    Scene scene;
    render::RenderState& state = render::CurrentRenderState();
    state.zTest = false;
    const render::Im2DVertex white[3] = {{0, 0, 0, 1, 255, 255, 255, 255, 0, 0},
                                         {float(kWidth), float(kHeight), 0, 1, 255, 255, 255, 255, 0, 0},
                                         {0, float(kHeight), 0, 1, 255, 255, 255, 255, 0, 0}};
    render::DrawIm2D(render::kPrimitiveTriangles, white, 3, nullptr, 0);
    ASSERT_EQ(IntermediatePixels(scene.Pixels()), 0) << "the edge starts hard";

    // FXAA is applied in place on the scene raster's render target, so scene.Pixels() afterwards
    // reads the filtered image.
    render::ApplyFxaa(TargetOf(scene.raster));
    EXPECT_GT(IntermediatePixels(scene.Pixels()), 20) << "the staircase is blended";
    EXPECT_TRUE(Near(ReadPixel(60, 2), {0, 0, 0, 255}, 0)) << ReadPixel(60, 2);
    EXPECT_TRUE(Near(ReadPixel(2, 45), {255, 255, 255, 255}, 0)) << ReadPixel(2, 45);
    EXPECT_TRUE(Near(ReadPixel(40, 8), {0, 0, 0, 255}, 0)) << ReadPixel(40, 8);
}

// The camera is cleared red and its top-left quarter is filled green. Inside the callback that
// PresentRaster passes the window size to, the test samples the window at 1/8 and 7/8 of each
// axis. With the expected 64 x 64 window those are (8,8) and (56,56): green in the upper-left
// quarter, red in the lower right.
TEST(Present, DrawsTheRasterOverTheWindowBeforeTheSwap) {
    REQUIRE_MESH_RENDERER();
    Scene scene;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    const gfx::RGBA red = {255, 0, 0, 255};
    gfx::ClearCamera(scene.camera, &red, gfx::kClearImage);
    const gfx::Rect topLeft = {0, 0, kWidth / 2, kHeight / 2};
    gfx::FillRaster(scene.raster, &topLeft, gfx::PackColour({0, 255, 0, 255}, gfx::kFormat565));

    int width = 0, height = 0;
    Pixel top = {}, bottom = {};
    render::PresentRaster(window, scene.raster, [&](int w, int h) {
        width = w;
        height = h;
        top = ReadPixel(w / 8, h / 8);
        bottom = ReadPixel(w * 7 / 8, h * 7 / 8);
    });
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 64);
    EXPECT_TRUE(Near(top, {0, 255, 0, 255})) << top;
    EXPECT_TRUE(Near(bottom, {255, 0, 0, 255})) << bottom;
}

}  // namespace
