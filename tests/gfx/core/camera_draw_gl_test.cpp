/*
 * Draws through a live renderer into a 64 x 48 camera raster and reads pixels back to check
 * orientation, 2D scaling, sub-raster clears, fills, texture locks and fog tables. Scene attaches
 * a frame and the raster to a camera, resets the GL render state, begins the camera update and
 * clears to black. Its destructor ends the update, drops the render target and resets the state
 * again, so no test inherits another's state. Each test draws after that setup and reads pixels
 * before the destructor runs.
 */
#include <gtest/gtest.h>

#include "gfx/core/camera.h"
#include "gfx/core/frame.h"
#include "gfx/core/immediate.h"
#include "gfx/core/raster.h"
#include "gfx/core/render_state.h"
#include "render/gl/render_state.h"
#include "tests/render/renderer_fixture.h"

namespace {

using namespace gfx;

constexpr int kWidth = 64, kHeight = 48;
const RGBA kBlack = {0, 0, 0, 255};

// A camera at the origin looking along +z into a 64 x 48 raster.
struct Scene {
    // Members initialise in declaration order, so the raster exists before the constructor body
    // attaches it.
    Raster* raster = CreateRaster(kWidth, kHeight, 0, kRasterCamera);
    Camera* camera = CreateCamera();
    Frame* frame = CreateFrame();

    Scene() {
        SetCameraRaster(camera, raster);
        SetFrame(&camera->object, frame);
        SetCameraFarClip(camera, 100);
        // The reset comes before BeginCameraUpdate, so states left by an earlier test do not reach
        // this clear.
        render::CurrentRenderState() = render::RenderState();
        BeginCameraUpdate(camera);
        ClearCamera(camera, &kBlack, kClearImage | kClearZ);
    }
    ~Scene() {
        EndCameraUpdate(camera);
        render::SetRenderTarget(nullptr);
        DestroyCamera(camera);
        DestroyFrame(frame);
        DestroyRaster(raster);
        render::CurrentRenderState() = render::RenderState();
    }
};

void DrawTriangle(V3d a, V3d b, V3d c, uint32_t argb) {
    const Im3DVertex vertices[3] = {{a, {0, 0, 0}, argb, 0, 0}, {b, {0, 0, 0}, argb, 0, 0}, {c, {0, 0, 0}, argb, 0, 0}};
    // The ASSERT returns from this helper only, and the caller goes on to its pixel checks.
    ASSERT_TRUE(Im3DTransform(vertices, 3, nullptr));
    Im3DRenderPrimitive(3);
    Im3DEnd();
}

TEST(CameraDraw, TheCameraXAxisPointsToTheLeftOfThePicture) {
    REQUIRE_RENDERER();
    Scene scene;
    // On the camera's +x side, five units ahead.
    DrawTriangle({1, -1, 5}, {3, -1, 5}, {1, 1, 5}, 0xFFFF0000);
    EXPECT_TRUE(Near(ReadPixel(21, 25), {255, 0, 0, 255})) << ReadPixel(21, 25);
    EXPECT_TRUE(Near(ReadPixel(42, 25), {0, 0, 0, 255})) << ReadPixel(42, 25);
}

TEST(CameraDraw, Im2DVerticesAreConvertedAndScaled) {
    REQUIRE_RENDERER();
    Scene scene;
    // A scale of 2 turns the 4 x 4 quad into 8 x 8 pixels, so (6, 6) is covered and (10, 10) is
    // not. The scale is put back before the later checks.
    SetIm2DScale(2, 0, 0);
    auto vertex = [](float x, float y) { return Im2DVertex{x, y, 0, 0, 0xFF00FF00u, 0, 0, 0}; };
    const Im2DVertex quad[4] = {vertex(0, 0), vertex(4, 0), vertex(4, 4), vertex(0, 4)};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    EXPECT_TRUE(Im2DRenderIndexedPrimitive(3, quad, 4, indices, 6));
    SetIm2DScale(1, 0, 0);
    EXPECT_TRUE(Near(ReadPixel(6, 6), {0, 255, 0, 255})) << ReadPixel(6, 6);
    EXPECT_TRUE(Near(ReadPixel(10, 10), {0, 0, 0, 255})) << ReadPixel(10, 10);

    // Index 9 is past the four vertices, so the call is refused.
    const uint16_t outside[3] = {0, 1, 9};
    EXPECT_FALSE(Im2DRenderIndexedPrimitive(3, quad, 4, outside, 3)) << "an index past the vertices";
}

TEST(CameraDraw, ASubRasterCameraClearsItsOwnRectangle) {
    REQUIRE_RENDERER();
    Scene scene;
    // Has no pixels of its own. CreateSubRaster points it at the right half of the camera raster,
    // x 32 to 63, and returns it.
    Raster* half = CreateRaster(0, 0, 0, kRasterCamera | kRasterDontAllocate);
    const Rect right = {32, 0, 32, kHeight};
    ASSERT_EQ(CreateSubRaster(half, scene.raster, &right), half);
    Camera* second = CreateCamera();
    SetCameraRaster(second, half);
    const RGBA red = {255, 0, 0, 255};
    ClearCamera(second, &red, kClearImage);
    // Clearing another camera leaves the current one's raster targeted.
    EXPECT_TRUE(Near(ReadPixel(10, 10), {0, 0, 0, 255})) << ReadPixel(10, 10);
    EXPECT_TRUE(Near(ReadPixel(50, 10), {255, 0, 0, 255})) << ReadPixel(50, 10);
    DestroyCamera(second);
    DestroyRaster(half);
}

TEST(CameraDraw, FilledAndLockedRasters) {
    REQUIRE_RENDERER();
    Scene scene;
    const Rect corner = {0, 0, 8, 8};
    // The 8 x 8 corner covers pixels 0 to 7, so (8, 8) just past it stays black.
    FillRaster(scene.raster, &corner, PackColour({255, 0, 0, 255}, kFormat565));
    EXPECT_TRUE(Near(ReadPixel(7, 7), {255, 0, 0, 255})) << ReadPixel(7, 7);
    EXPECT_TRUE(Near(ReadPixel(8, 8), {0, 0, 0, 255})) << ReadPixel(8, 8);

    // A 565 texture written through its lock, drawn over 16 x 8 pixels.
    Raster* texture = CreateRaster(2, 1, 16, kRasterTexture);
    uint16_t* pixels = reinterpret_cast<uint16_t*>(LockRaster(texture, 0));
    pixels[0] = uint16_t(PackColour({0, 0, 255, 255}, kFormat565));
    pixels[1] = uint16_t(PackColour({255, 255, 0, 255}, kFormat565));
    UnlockRaster(texture);
    SetRenderState(kStateTextureRaster, texture);
    SetRenderState(kStateTextureFilter, kFilterNearest);
    auto vertex = [](float x, float y, float u) { return Im2DVertex{x, y, 0, 1, 0xFFFFFFFFu, 0, u, 0}; };
    const Im2DVertex quad[4] = {vertex(0, 16, 0), vertex(16, 16, 1), vertex(16, 24, 1), vertex(0, 24, 0)};
    Im2DRenderPrimitive(5, quad, 4);
    SetRenderState(kStateTextureRaster, nullptr);
    EXPECT_TRUE(Near(ReadPixel(3, 20), {0, 0, 255, 255})) << ReadPixel(3, 20);
    EXPECT_TRUE(Near(ReadPixel(12, 20), {255, 255, 0, 255})) << ReadPixel(12, 20);
    DestroyRaster(texture);
}

TEST(CameraDraw, AFlatFogTableGivesTheSameFogEverywhere) {
    REQUIRE_RENDERER();
    Scene scene;
    uint8_t table[256];
    // Every fog table entry is 128, so distance does not change the amount. White under black fog
    // reads about 127 at 2 units and at 40.
    for (uint8_t& entry : table) entry = 128;
    SetRenderState(kStateFogEnable, 1);
    SetRenderState(kStateFogColour, 0xFF000000u);
    SetRenderState(kStateFogTable, table);
    // Two triangles at 2 and 40 units, on either side of the picture.
    DrawTriangle({0.2f, -0.4f, 2}, {1.2f, -0.4f, 2}, {0.2f, 0.4f, 2}, 0xFFFFFFFF);
    DrawTriangle({-4, -8, 40}, {-24, -8, 40}, {-4, 8, 40}, 0xFFFFFFFF);
    SetRenderState(kStateFogTable, nullptr);
    SetRenderState(kStateFogEnable, 0);
    EXPECT_TRUE(Near(ReadPixel(25, 24), {127, 127, 127, 255})) << ReadPixel(25, 24);
    EXPECT_TRUE(Near(ReadPixel(40, 24), {127, 127, 127, 255})) << ReadPixel(40, 24);
}

}  // namespace
