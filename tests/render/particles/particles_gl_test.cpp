// Particle drawing on llvmpipe: a sprite's square shows its picture and
// nothing outside it shows at all, even with opaque picture edges; a
// particle past the far clip is not drawn.

#include <gtest/gtest.h>

#include <algorithm>

#include "gfx/core/camera.h"
#include "gfx/core/frame.h"
#include "gfx/core/raster.h"
#include "gfx/core/render_state.h"
#include "gfx/core/texture.h"
#include "render/gl/render_state.h"
#include "render/particles/particles.h"
#include "tests/render/renderer_fixture.h"

namespace {

using namespace gfx;

constexpr int kSize = 64;
const RGBA kBlack = {0, 0, 0, 255};

// An opaque red picture: its edges would smear over the whole triangle if
// the coordinates outside the square were clamped to the edge.
Texture* RedPicture() {
    TextureImage image;
    image.width = image.height = 4;
    image.hasAlpha = true;
    image.rgba.assign(4 * 4 * 4, 0);
    for (int i = 0; i < 16; ++i) {
        image.rgba[size_t(i) * 4] = 255;
        image.rgba[size_t(i) * 4 + 3] = 255;
    }
    return MakeTextureFromImage("red", "", image);
}

struct Scene {
    Raster* raster = CreateRaster(kSize, kSize, 0, kRasterCamera);
    Camera* camera = CreateCamera();
    Frame* frame = CreateFrame();
    render::IVeRwParticles* particles = nullptr;

    Scene() {
        SetCameraRaster(camera, raster);
        SetFrame(&camera->object, frame);
        SetCameraViewWindow(camera, 1, 1);
        SetCameraNearClip(camera, 0.5f);
        SetCameraFarClip(camera, 50);
        render::CurrentRenderState() = render::RenderState();
        IVeUnknown* unknown = nullptr;
        render::CreateRwParticles(nullptr, &unknown);
        particles = static_cast<render::IVeRwParticles*>(unknown);
        BeginCameraUpdate(camera);
        ClearCamera(camera, &kBlack, kClearImage | kClearZ);
    }
    ~Scene() {
        particles->Release();
        EndCameraUpdate(camera);
        render::SetRenderTarget(nullptr);
        DestroyCamera(camera);
        DestroyFrame(frame);
        DestroyRaster(raster);
        render::CurrentRenderState() = render::RenderState();
    }
};

render::Particle Sprite(V3d at, float size) {
    render::Particle p = {};
    p.position = at;
    p.size = size;
    p.colour = {255, 255, 255, 255};
    return p;
}

TEST(ParticlesGl, ASpriteCoversItsSquareAndNothingOutsideIt) {
    REQUIRE_RENDERER();
    Scene scene;
    render::ParticleSystemDesc desc;
    desc.texture = RedPicture();
    ASSERT_EQ(scene.particles->AddSystem(1, &desc, 4), kVeOk);
    DestroyTexture(desc.texture);  // the system keeps its own reference
    // 10 units ahead: a square of a dozen pixels or so in the middle.
    const render::Particle sprite = Sprite({0, 0, 10}, 2.5f);
    ASSERT_EQ(scene.particles->Emit(1, &sprite), kVeOk);
    // Nearest texels: the square's edge is not blended with the border.
    SetRenderState(kStateTextureFilter, int(kFilterNearest));
    ASSERT_EQ(scene.particles->Draw(scene.camera), kVeOk);
    EXPECT_EQ(render::LastDrawnSpriteCount(scene.particles), 1);

    // The lit square's extent along the middle row and column.
    int left = kSize, right = -1, top = kSize, bottom = -1;
    for (int i = 0; i < kSize; ++i) {
        if (ReadPixel(i, kSize / 2).r > 10) left = std::min(left, i), right = std::max(right, i);
        if (ReadPixel(kSize / 2, i).r > 10) top = std::min(top, i), bottom = std::max(bottom, i);
    }
    ASSERT_GT(right - left, 8) << "the sprite is too small to see";
    EXPECT_EQ(right - left, bottom - top) << "not a square";
    EXPECT_NEAR((left + right) / 2.0, kSize / 2.0, 1.0) << "not centred on the particle";
    int inside = 0, outside = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool inSquare = x >= left && x <= right && y >= top && y <= bottom;
            const Pixel p = ReadPixel(x, y);
            if (inSquare) inside += p.r > 200 ? 1 : 0;
            else outside += p.r > 10 ? 1 : 0;
        }
    EXPECT_EQ(inside, (right - left + 1) * (bottom - top + 1)) << "the square is not filled";
    EXPECT_EQ(outside, 0) << "pixels lit outside the sprite's square";
}

TEST(ParticlesGl, AParticleBeyondTheFarClipIsNotDrawn) {
    REQUIRE_RENDERER();
    Scene scene;
    render::ParticleSystemDesc desc;
    ASSERT_EQ(scene.particles->AddSystem(1, &desc, 4), kVeOk);
    const render::Particle near = Sprite({0, 0, 40}, 1);
    const render::Particle far = Sprite({0, 0, 60}, 1);
    scene.particles->Emit(1, &near);
    scene.particles->Emit(1, &far);
    scene.particles->Draw(nullptr);  // the current camera
    EXPECT_EQ(render::LastDrawnSpriteCount(scene.particles), 1);
}

}  // namespace
