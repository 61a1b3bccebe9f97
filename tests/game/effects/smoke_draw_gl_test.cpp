// A smoke burst drawn through the effects service into a camera raster on
// llvmpipe: every puff shows its image in the square of half-size h around
// its centre, and the rest of each sprite triangle (clamped to the image's
// transparent border) leaves the picture alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/effects/effects_frame.h"
#include "gfx/core/camera.h"
#include "gfx/core/frame.h"
#include "gfx/core/raster.h"
#include "gfx/core/texture.h"
#include "render/gl/render_state.h"
#include "tests/render/renderer_fixture.h"

namespace {

// A 4:3 raster matching the 1.0 x 0.75 view window. The blue background differs clearly from the
// white smoke.
constexpr int kWidth = 160, kHeight = 120;
const gfx::RGBA kBackground = {0, 0, 255, 255};

// A soft white disc that fades out before the image's border.
bool PuffImage(const char* name, const char*, const char*, gfx::TextureImage& image) {
    if (std::string(name) != "smoke") return false;
    image.width = image.height = 32;
    image.hasAlpha = true;
    image.rgba.assign(32 * 32 * 4, 255);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float r = std::hypot(float(x) + 0.5f - 16, float(y) + 0.5f - 16) / 16;
            image.rgba[std::size_t((y * 32 + x) * 4 + 3)] = std::uint8_t(std::clamp(1.4f - 1.6f * r, 0.0f, 1.0f) * 255);
        }
    return true;
}

struct Square {
    float x0, y0, x1, y1;  // pixels
};

TEST(SmokeDrawGL, EachPuffShowsSmokeInItsSquareAndNothingOutside) {
    REQUIRE_RENDERER();
    gfx::SetTextureImageReader(&PuffImage);
    gfx::SetTextureReader(&gfx::ReadTextureFromImage);
    game::ResetEffects(200);

    gfx::Raster* raster = gfx::CreateRaster(kWidth, kHeight, 0, gfx::kRasterCamera);
    gfx::Raster* depth = gfx::CreateRaster(kWidth, kHeight, 0, gfx::kRasterZBuffer);
    gfx::Camera* camera = gfx::CreateCamera();
    gfx::Frame* frame = gfx::CreateFrame();
    gfx::SetCameraRaster(camera, raster);
    gfx::SetCameraZRaster(camera, depth);
    gfx::SetFrame(&camera->object, frame);
    gfx::SetCameraViewWindow(camera, 1.0f, 0.75f);
    gfx::SetCameraFarClip(camera, 1000);
    // The render state is reset here and again at the end, so state left by this test or another
    // does not carry over.
    render::CurrentRenderState() = render::RenderState();

    game::SmokeBurst({0, -10, 120}, 1.0f);
    gfx::BeginCameraUpdate(camera);
    gfx::ClearCamera(camera, &kBackground, gfx::kClearImage | gfx::kClearZ);
    game::BeginEffectsFrame();
    game::DrawEffects(camera, 0.5f);
    const game::SmokeSprites& sprites = game::PendingSmokeSprites();
    // More than 30 vertices means at least 11 whole sprite triangles.
    ASSERT_GT(sprites.vertexCount(), 30);

    // Each sprite's square on the screen; the camera's x axis points left.
    const float wx = camera->viewWindow.x, wy = camera->viewWindow.y;
    std::vector<Square> squares;
    // With R along +x and U along +y, b.x - a.x is 4h, which recovers h. The centre is b - hR +
    // hU. Example: if a.x = 4 and b.x = 12, then h = 2 and c.x = 10.
    for (int v = 0; v < sprites.vertexCount(); v += 3) {
        const gfx::V3d a = sprites.vertices()[v].position;      // C - 3hR - hU
        const gfx::V3d b = sprites.vertices()[v + 1].position;  // C + hR - hU
        const float h = (b.x - a.x) / 4;
        const gfx::V3d c = {b.x - h, b.y + h, b.z};
        // Maps x / (wx z) from the range [-1, 1] to pixels. Because the camera's x axis points
        // left, a positive x lands left of the centre, so x = 0 maps to column 80 and c.x + h
        // gives the square's left edge. The whole square uses the centre's depth, since R and U
        // have no depth.
        auto px = [&](float x) { return (0.5f - 0.5f * x / (wx * c.z)) * kWidth; };
        auto py = [&](float y) { return (0.5f - 0.5f * y / (wy * c.z)) * kHeight; };
        squares.push_back({px(c.x + h), py(c.y + h), px(c.x - h), py(c.y - h)});
    }
    // The flush draws the pending sprites into the camera raster, so it must come before
    // ReadPixels.
    game::FlushEffects();
    std::vector<std::uint8_t> rgba(std::size_t(kWidth * kHeight * 4));
    render::ReadPixels(0, 0, kWidth, kHeight, rgba.data());
    gfx::EndCameraUpdate(camera);
    render::SetRenderTarget(nullptr);

    auto pixel = [&](int x, int y) { return &rgba[std::size_t((y * kWidth + x) * 4)]; };
    auto isBackground = [&](int x, int y) {
        const std::uint8_t* p = pixel(x, y);
        return p[0] <= 2 && p[1] <= 2 && p[2] >= 253;
    };
    // Every non-background pixel is counted as smoke inside or outside the squares. The test
    // requires none outside and more than 50 inside.
    int smokeOutside = 0, smokePixels = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
            const bool inside = std::any_of(squares.begin(), squares.end(), [&](const Square& s) {
                // A pixel of slack on each side allows for rasterisation at the square's edges.
                return cx >= s.x0 - 1 && cx <= s.x1 + 1 && cy >= s.y0 - 1 && cy <= s.y1 + 1;
            });
            if (!isBackground(x, y)) ++(inside ? smokePixels : smokeOutside);
        }
    EXPECT_EQ(smokeOutside, 0);
    EXPECT_GT(smokePixels, 50);
    int centresWithSmoke = 0, centresOnScreen = 0;
    for (const Square& s : squares) {
        // The image is opaque at its centre, so every square whose centre falls on screen must
        // show smoke there. Centres off screen are skipped.
        const int x = int((s.x0 + s.x1) / 2), y = int((s.y0 + s.y1) / 2);
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
        ++centresOnScreen;
        centresWithSmoke += !isBackground(x, y);
    }
    EXPECT_GT(centresOnScreen, 10);
    EXPECT_EQ(centresWithSmoke, centresOnScreen);

    // Ends the mission, then destroys the camera before the frame and rasters it uses, and drops
    // the image reader.
    game::EffectsMissionEnd();
    gfx::DestroyCamera(camera);
    gfx::DestroyFrame(frame);
    gfx::DestroyRaster(depth);
    gfx::DestroyRaster(raster);
    gfx::SetTextureImageReader(nullptr);
    render::CurrentRenderState() = render::RenderState();
}

}  // namespace
