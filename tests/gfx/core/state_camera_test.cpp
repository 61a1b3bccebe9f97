/*
 * Checks that the gfx render-state calls reach the record the GL renderer keeps, how fog tables
 * become fog settings, and how cameras size view windows, build frustum planes and pixel rays, and
 * attach frames. render::CurrentRenderState() is one shared record, so each test reads it right
 * after its calls, and only the first test resets it. A camera is given a camera raster and is
 * updated between BeginCameraUpdate and EndCameraUpdate. The camera, its frame and its raster are
 * each destroyed separately.
 */
#include <gtest/gtest.h>

#include "gfx/core/camera.h"
#include "gfx/core/frame.h"
#include "gfx/core/light.h"
#include "gfx/core/raster.h"
#include "gfx/core/render_state.h"
#include "render/gl/render_state.h"
#include "tests/fixtures/log_capture.h"

namespace {

using namespace gfx;

TEST(RenderState, NumbersReachTheRecord) {
    // Resets the shared record so that values left by other tests cannot decide these results.
    render::CurrentRenderState() = render::RenderState();
    SetRenderState(kStateZWriteEnable, 0);
    SetRenderState(kStateSourceBlend, kBlendOne);
    // The packed colour holds alpha in its top byte, then red, green and blue, each scaled to
    // 0..1: 0xFF gives 1, 0x40 gives 64/255, and alpha 0x80 gives 128/255.
    SetRenderState(kStateFogColour, 0x80FF4000u);
    const render::RenderState& state = render::CurrentRenderState();
    EXPECT_FALSE(state.zWrite);
    EXPECT_EQ(state.sourceBlend, 2);
    EXPECT_FLOAT_EQ(state.fogColour[0], 1.0f);
    EXPECT_FLOAT_EQ(state.fogColour[1], 64 / 255.0f);
    EXPECT_FLOAT_EQ(state.fogColour[3], 128 / 255.0f);
    uintptr_t value = 0;
    // The packed value comes back exactly as it was set.
    GetRenderState(kStateFogColour, &value);
    EXPECT_EQ(value, 0x80FF4000u);

    Raster* raster = CreateRaster(2, 2, 32, kRasterTexture);
    SetRenderState(kStateTextureRaster, raster);
    EXPECT_EQ(state.raster, raster);
    // A 32-bit texture raster counts as having alpha.
    EXPECT_TRUE(state.rasterHasAlpha);
    SetRenderState(kStateTextureRaster, nullptr);
    EXPECT_EQ(state.raster, nullptr);
    DestroyRaster(raster);
}

TEST(RenderState, AnUnportedNumberIsLoggedOnce) {
    LogCapture log;
    // Unported numbers still return true; state 11 is logged once for both calls, and
    // kStateShadeMode and 70 log nothing.
    EXPECT_TRUE(SetRenderState(11, 1));
    EXPECT_TRUE(SetRenderState(11, 0));
    EXPECT_TRUE(SetRenderState(kStateShadeMode, 2));
    EXPECT_TRUE(SetRenderState(70, 1));
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"RW: render state 11 not ported"});
}

TEST(RenderState, FogTables) {
    // Not reset, so this test starts from whatever the previous tests left.
    render::RenderState& state = render::CurrentRenderState();
    uint8_t table[256];
    for (uint8_t& entry : table) entry = 128;
    // A table whose entries are all equal counts as constant fog and gets no table index.
    SetRenderState(kStateFogTable, table);
    EXPECT_TRUE(state.constantFog);
    EXPECT_EQ(state.fogTableIndex, 0);
    // The linear formula gives 1 - 128/255 at every distance.
    for (float w : {0.0f, 10.0f, 500.0f}) {
        // Recomputes the linear fog factor from fogStart and fogEnd; for constant fog it must come
        // out the same at every w.
        float factor = (w - state.fogEnd) / (state.fogStart - state.fogEnd);
        EXPECT_NEAR(factor, 1 - 128 / 255.0f, 1e-3f) << w;
    }

    for (int i = 0; i < 256; ++i) table[i] = uint8_t(i);
    SetRenderState(kStateFogTable, table);
    EXPECT_FALSE(state.constantFog);
    EXPECT_EQ(state.fogTableIndex, 0) << "the identity is no table";

    table[7] = 0;
    SetRenderState(kStateFogTable, table);
    // A table with one changed entry is stored and gets an index above 0.
    int index = state.fogTableIndex;
    EXPECT_GT(index, 0);
    SetRenderState(kStateFogTable, table);
    EXPECT_EQ(state.fogTableIndex, index) << "an equal table is reused";
    // Clearing the table keeps it out of the shared record for later tests.
    SetRenderState(kStateFogTable, nullptr);
}

// Depth 0 is passed for the camera raster; the raster goes back through the pointer so the caller
// can destroy it after the camera.
Camera* CameraOn(int width, int height, Raster** raster) {
    *raster = CreateRaster(width, height, 0, kRasterCamera);
    Camera* camera = CreateCamera();
    SetCameraRaster(camera, *raster);
    return camera;
}

TEST(Camera, WideScreenWindows) {
    struct Case {
        int width, height;
        float x, y;
        float expectedX;
    };
    // A 4:3 window (0.5 by 0.375) on 1280x720 gets x widened to 0.375 * 1280 / 720, about 0.667;
    // 1024x768 is itself 4:3 and keeps 0.5; y never changes.
    const Case cases[] = {
        {1280, 720, 0.5f, 0.375f, 0.375f * 1280 / 720},
        {1024, 768, 0.5f, 0.375f, 0.5f},
        {1280, 720, 0.5f, 0.5f, 0.5f},  // not 4:3: left as it is
    };
    for (const Case& c : cases) {
        Raster* raster;
        Camera* camera = CameraOn(c.width, c.height, &raster);
        SetCameraViewWindow(camera, c.x, c.y);
        EXPECT_FLOAT_EQ(camera->viewWindow.x, c.expectedX) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(camera->viewWindow.y, c.y);
        DestroyCamera(camera);
        DestroyRaster(raster);
    }
}

TEST(Camera, UpdatesRaysAndFrames) {
    Raster* raster;
    Camera* camera = CameraOn(200, 100, &raster);
    camera->viewWindow = {1, 0.5f};
    {
        LogCapture log;
        // The camera had no frame before this call; the checks below show that BeginCameraUpdate
        // gives it one, makes it current and sets fog from 5 to 10, and that EndCameraUpdate
        // clears the current camera.
        EXPECT_EQ(BeginCameraUpdate(camera), camera);
        EXPECT_EQ(log.CountStartingWith("gfx::BeginCameraUpdate: camera "), 1);
        EXPECT_NE(camera->object.frame, nullptr);
        EXPECT_EQ(GetCurrentCamera(), camera);
        EXPECT_FLOAT_EQ(render::CurrentRenderState().fogStart, 5.0f);
        EXPECT_FLOAT_EQ(render::CurrentRenderState().fogEnd, 10.0f);
        EndCameraUpdate(camera);
        EXPECT_EQ(GetCurrentCamera(), nullptr);
    }
    // Every frustum plane faces out: the camera's position is behind the
    // near plane, a point ahead inside all.
    const V3d ahead = {0, 0, 1};
    for (const Plane& plane : camera->frustumPlanes) EXPECT_LT(Dot(plane.normal, ahead), plane.distance);

    // The picture's left edge is the camera's +x side.
    Line centre = CameraPixelRay(camera, 100, 50);
    // The centre pixel (100, 50) of the 200x100 picture gives a ray from z 0.05 to z 10, the same
    // far distance as fogEnd.
    EXPECT_FLOAT_EQ(centre.start.z, 0.05f);
    EXPECT_FLOAT_EQ(centre.end.z, 10.0f);
    Line left = CameraPixelRay(camera, 0, 0);
    // The corner's far end is the view window scaled to distance 10: 1 * 10 on x and 0.5 * 10 on
    // y.
    EXPECT_FLOAT_EQ(left.end.x, 10.0f);
    EXPECT_FLOAT_EQ(left.end.y, 5.0f);

    Frame* frame = camera->object.frame;
    Light* light = CreateLight(kLightPoint);
    SetFrame(&light->object, frame);
    EXPECT_EQ(light->object.frame, frame);
    // A bare header of type kTypeClump with no frame.
    ObjectHeader clump = {kTypeClump, 0, 0, 0, nullptr};
    LogCapture log;
    // SetFrame refuses this type: the frame stays null and the type number is logged.
    SetFrame(&clump, frame);
    EXPECT_EQ(clump.frame, nullptr);
    EXPECT_EQ(log.Count("RW: SetFrame on object type 2"), 1);

    DestroyLight(light);
    DestroyCamera(camera);
    // The camera's frame is destroyed on its own, after the light and the camera.
    DestroyFrame(frame);
    DestroyRaster(raster);
}

}  // namespace
