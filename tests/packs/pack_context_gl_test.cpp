// A video-mode change closes the engine's context and opens a new one: the
// pack is loaded again in full and the picture keeps its look, white
// texture included (a stale name from the old context would read black).

#include <gtest/gtest.h>

#include <array>

#include "gfx/core/camera.h"
#include "gfx/core/frame.h"
#include "gfx/core/raster.h"
#include "gfx/display/display.h"
#include "packs/shader_packs.h"
#include "render/gl/render_target.h"
#include "render/mesh/renderer.h"
#include "tests/fixtures/environment.h"
#include "tests/fixtures/loaded_libraries.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/temp_folder.h"

namespace {

// The scene pass renders the game into an rgba8 target; the show pass samples the built-in white
// texture through u_white and writes the tinted result to the destination.
constexpr char kPipeline[] = "[pack]\nname = Tint\n[target.scene]\nformat = rgba8\n"
                             "[pass.main]\ntype = scene\noutput = scene\nclear = game\n"
                             "[pass.show]\nfragment = tint\ninput.u_white = builtin:white\noutput = destination\n";
// White times the tint gives 0.2, 0.6 and 1.0, which read back as 51, 153 and 255 on eight bits.
constexpr char kTint[] = "#version 330 core\nuniform sampler2D u_white;\nout vec4 fragColor;\n"
                         "void main() { fragColor = texture(u_white, vec2(0.5)) * vec4(0.2, 0.6, 1.0, 1.0); }\n";

// One camera scene through the graph; the colour at the picture's centre.
std::array<int, 3> DrawOnce() {
    // Everything is created and destroyed within the call, so a call after the reopen builds fresh
    // objects in the new context.
    gfx::Raster* raster = gfx::CreateRaster(64, 48, 0, gfx::kRasterCamera);
    gfx::Camera* camera = gfx::CreateCamera();
    gfx::Frame* frame = gfx::CreateFrame();
    gfx::SetCameraRaster(camera, raster);
    gfx::SetFrame(&camera->object, frame);
    const float clear[4] = {0, 0, 0, 1};
    gfx::BeginCameraUpdate(camera);
    render::BeginScene3D(camera, clear);
    render::EndScene3D(camera);
    uint8_t rgba[4] = {};
    // Reads the centre pixel of the 64 by 48 picture while the camera update is still open.
    render::ReadPixels(32, 24, 1, 1, rgba);
    gfx::EndCameraUpdate(camera);
    render::SetRenderTarget(nullptr);
    gfx::DestroyCamera(camera);
    gfx::DestroyFrame(frame);
    gfx::DestroyRaster(raster);
    return {rgba[0], rgba[1], rgba[2]};
}

TEST(PackContext, AVideoModeChangeKeepsTheLookAndTheWhiteTexture) {
    fixtures::TempFolder folder;
    folder.Write("shaders/tint/pipeline.ini", kPipeline);
    folder.Write("shaders/tint/tint.glsl", kTint);
    fixtures::WorkingFolder working(folder.path());
    // CORVUS_PACK names the pack, and the packs are installed before the engine opens.
    fixtures::SetVariable("CORVUS_PACK", "tint");
    packs::InstallShaderPacks();
    LogCapture log;
    ASSERT_TRUE(gfx::InitEngine());
    ASSERT_TRUE(gfx::OpenEngine());
    fixtures::KeepLoadedLibraries();
    const std::array<int, 3> expected = {51, 153, 255};
    const std::array<int, 3> first = DrawOnce();
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(first[c], expected[c], 2) << c;

    // Closing and opening replaces the context; a white texture kept by its old name would sample
    // black and miss the tolerance of 2.
    ASSERT_TRUE(gfx::CloseEngine());
    ASSERT_TRUE(gfx::OpenEngine());
    const std::array<int, 3> second = DrawOnce();
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(second[c], expected[c], 2) << c;
    // The pack's load line appears once per open, showing the second open loaded it again in full.
    EXPECT_EQ(log.Count("shaders: pack \"Tint\"  by ? (shaders/tint/)"), 2);
    ASSERT_TRUE(gfx::CloseEngine());
    fixtures::SetVariable("CORVUS_PACK", nullptr);
}

}  // namespace
