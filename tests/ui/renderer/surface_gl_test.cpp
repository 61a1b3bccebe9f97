// Drawing surfaces and the renderer component on llvmpipe: sizes and formats
// of the rasters made, fills, copies and display drawing read back, and
// textured triangles drawn through the renderer into a camera surface.

#include <gtest/gtest.h>

#include <cstring>

#include "gfx/core/raster.h"
#include "gfx/core/render_state.h"
#include "platform/images/classes.h"
#include "tests/render/renderer_fixture.h"
#include "ui/renderer/classes.h"
#include "ui/renderer/surface.h"

namespace {

// Builds surface params from key-value pairs, checks the creation result against the expected one
// and releases the params straight away. The image, if one was made, is released with the Surface.
struct Surface {
    IPortImage* image = nullptr;
    explicit Surface(std::initializer_list<std::pair<std::uint32_t, std::intptr_t>> keys, VeResult expected = kVeOk) {
        IVeRwSurfaceParams* params = nullptr;
        EXPECT_EQ(ui::MakeSurfaceParams(&params), kVeOk);
        for (const auto& [key, value] : keys) params->SetValue(key, value);
        EXPECT_EQ(params->CreateSurface(&image), expected);
        params->Release();
    }
    ~Surface() {
        if (image) image->Release();
    }
    std::intptr_t Property(std::uint32_t key) {
        // Starts at -1 so that a failed get stands out in the comparison.
        std::intptr_t value = -1;
        EXPECT_EQ(image->GetProperty(key, &value), kVeOk) << key;
        return value;
    }
    // The raster property holds a gfx::Raster pointer stored as an integer.
    gfx::Raster* raster() { return reinterpret_cast<gfx::Raster*>(Property(kSurfaceRasterProperty)); }
    Pixel At(int x, int y) {
        // Reading a pixel makes this surface's raster the current target, which is a side effect
        // on global drawing state.
        gfx::TargetRaster(raster());
        return ReadPixel(x, y);
    }
};

IPortImageFactory* Factory() {
    // Made once on first use and shared by every test in this file. It is never released.
    static IPortImageFactory* factory = [] {
        IVeUnknown* made = nullptr;
        EXPECT_EQ(CreateImageFactory(nullptr, &made), kVeOk);
        return static_cast<IPortImageFactory*>(made);
    }();
    return factory;
}

IPortImage* NewImage(int width, int height, std::uint32_t format, std::uint32_t colour) {
    IPortImageParams* params = nullptr;
    EXPECT_EQ(Factory()->CreateParams(&params), kVeOk);
    params->SetValue(kImageKeyWidth, width);
    params->SetValue(kImageKeyHeight, height);
    params->SetValue(kImageKeyFormat, std::intptr_t(format));
    IPortImage* image = nullptr;
    EXPECT_EQ(params->CreateImage(&image), kVeOk);
    params->Release();
    // Each new image is filled at once so that its whole content is known before it is copied or
    // drawn.
    image->Fill(nullptr, colour);
    return image;
}

struct Renderer {
    IVeRwRenderer* renderer = nullptr;
    Renderer() {
        IVeUnknown* made = nullptr;
        EXPECT_EQ(CreateRwRenderer(nullptr, &made), kVeOk);
        renderer = static_cast<IVeRwRenderer*>(made);
    }
    ~Renderer() { renderer->Release(); }
    IVeRwRenderer* operator->() const { return renderer; }
};

// A screen-aligned quad as a triangle fan, textured with the whole texture.
void Quad(gfx::Im2DVertex (&quad)[4], float left, float top, float right, float bottom, std::uint32_t colour) {
    // The corners go top-left, top-right, bottom-right, bottom-left, so a four-vertex fan or the
    // indices 0 1 2 0 2 3 cover the rectangle, with u and v spanning 0 to 1.
    const float corners[4][4] = {{left, top, 0, 0}, {right, top, 1, 0}, {right, bottom, 1, 1}, {left, bottom, 0, 1}};
    for (int i = 0; i < 4; ++i)
        quad[i] = {corners[i][0], corners[i][1], 0.5f, 1.0f, colour, 0xDEADBEEF, corners[i][2], corners[i][3]};
}

TEST(RwSurface, TexturesArePowersOfTwoUnlessTheExactSizeIsAsked) {
    REQUIRE_RENDERER();
    struct Case {
        std::intptr_t width, height, exact;
        std::int32_t madeWidth, madeHeight;
    };
    // Without an exact size, each side goes to the nearer power of two, with ties going down: 200
    // gives 256 and 100 gives 128, while 96 is 32 from both 64 and 128 and gives 64, and 3 gives
    // 2. Textures never carry a depth raster.
    for (const Case& c : {Case{200, 100, 0, 256, 128}, Case{200, 100, 1, 200, 100}, Case{96, 96, 0, 64, 64},
                          Case{3, 1, 0, 2, 1}}) {
        Surface s({{kSurfaceType, kSurfaceTexture}, {kSurfaceWidth, c.width}, {kSurfaceHeight, c.height},
                   {kSurfaceExactSize, c.exact}});
        ASSERT_NE(s.image, nullptr);
        std::int32_t width = 0, height = 0;
        s.image->GetWidth(&width);
        s.image->GetHeight(&height);
        EXPECT_EQ(width, c.madeWidth) << c.width << " x " << c.height;
        EXPECT_EQ(height, c.madeHeight) << c.width << " x " << c.height;
        EXPECT_EQ(s.Property(kImageKeyTag), kSurfaceTexture);
        EXPECT_EQ(s.Property(kImageKeyFormat), 0xC0210);
        EXPECT_EQ(s.Property(kSurfaceDepthRasterProperty), 0);
    }
}

TEST(RwSurface, TheMenuScreenReports565AndCarriesItsDepthRaster) {
    REQUIRE_RENDERER();
    // Asking for format 16 gives a surface reporting 0x40110, and the depth raster requested here
    // is reported as nonzero. Setting the width afterwards and getting the unknown property 5 are
    // both refused.
    Surface menu({{kSurfaceType, kSurfaceCamera}, {kSurfaceWidth, 64}, {kSurfaceHeight, 48}, {kSurfaceFormat, 16},
                  {kSurfaceExactSize, 0}, {kSurfaceDepthRaster, 1}});
    ASSERT_NE(menu.image, nullptr);
    std::uint32_t format = 0;
    menu.image->GetFormat(&format);
    EXPECT_EQ(format, 0x40110u);
    EXPECT_NE(menu.Property(kSurfaceDepthRasterProperty), 0);
    EXPECT_EQ(menu.image->SetProperty(kImageKeyWidth, 5), kVeFail);
    std::intptr_t value = 0;
    EXPECT_EQ(menu.image->GetProperty(5, &value), kVeFail);

    // Sizes the layer cannot hold and types without a raster are refused.
    Surface huge({{kSurfaceType, kSurfaceCamera}, {kSurfaceWidth, 1 << 20}, {kSurfaceHeight, 4}}, kVeFail);
    Surface negative({{kSurfaceType, kSurfacePlain}, {kSurfaceWidth, -5}}, kVeFail);
    Surface neverMade({{kSurfaceType, kSurfaceNeverMade}}, kVeFail);
    EXPECT_EQ(huge.image, nullptr);
}

TEST(RwSurface, LockModesAndFills) {
    REQUIRE_RENDERER();
    Surface texture({{kSurfaceType, kSurfaceTexture}, {kSurfaceWidth, 16}, {kSurfaceHeight, 16}});
    void* pixels = &pixels;
    std::int32_t pitch = 0;
    // Lock modes 0 and 4 are out of range, while mode 2 locks. A pitch of 32 for 16 pixels means 2
    // bytes per pixel.
    for (std::uint32_t mode : {0u, 4u}) EXPECT_EQ(texture.image->Lock(mode, &pixels, &pitch), kVeOutOfRange);
    ASSERT_EQ(texture.image->Lock(2, &pixels, &pitch), kVeOk);
    EXPECT_EQ(pitch, 32);
    EXPECT_EQ(texture.image->Unlock(), kVeOk);

    const VeRect corner = {12, 12, 8, 8};
    // The rectangle runs past the 16 x 16 texture and is clipped to pixels 12 to 15. A texture
    // refuses a fill with no rectangle.
    ASSERT_EQ(texture.image->Fill(&corner, 0xFFFF0000), kVeOk);
    EXPECT_EQ(texture.image->Fill(nullptr, 0xFFFF0000), kVeFail);
    ASSERT_EQ(texture.image->Lock(1, &pixels, &pitch), kVeOk);
    const auto at = [&](int x, int y) {
        std::uint16_t v = 0;
        // Copied out with memcpy, which reads two bytes at any address without alignment or
        // aliasing trouble.
        std::memcpy(&v, static_cast<std::uint8_t*>(pixels) + y * pitch + x * 2, 2);
        return v;
    };
    EXPECT_EQ(at(12, 12), 0xFC00);  // 1555 red
    EXPECT_EQ(at(15, 15), 0xFC00);
    EXPECT_EQ(at(11, 12), 0);
    texture.image->Unlock();

    Surface screen({{kSurfaceType, kSurfaceCamera}, {kSurfaceWidth, 32}, {kSurfaceHeight, 32}});
    const VeRect all = {0, 0, 32, 32}, box = {4, 6, 8, 8};
    ASSERT_EQ(screen.image->Fill(&all, 0xFF000000), kVeOk);
    // The box covers x 4 to 11 and y 6 to 13. Points just inside and just outside are checked,
    // with a tolerance of 4 per channel.
    ASSERT_EQ(screen.image->Fill(&box, 0xFF00FF00), kVeOk);
    EXPECT_TRUE(Near(screen.At(5, 7), {0, 255, 0, 255}, 4)) << screen.At(5, 7);
    EXPECT_TRUE(Near(screen.At(11, 13), {0, 255, 0, 255}, 4)) << screen.At(11, 13);
    EXPECT_TRUE(Near(screen.At(12, 7), {0, 0, 0, 255}, 4)) << screen.At(12, 7);
    EXPECT_TRUE(Near(screen.At(5, 5), {0, 0, 0, 255}, 4)) << screen.At(5, 5);
}

TEST(RwSurface, CopiesGoIntoTheTextureAndTheRendererDrawsIt) {
    REQUIRE_RENDERER();
    Surface texture({{kSurfaceType, kSurfaceTexture}, {kSurfaceWidth, 8}, {kSurfaceHeight, 8},
                     {kSurfaceFormat, 0xC0120}});
    IPortImage* blue = NewImage(8, 8, kImageFormat565, 0xFF0000FF);
    IPortImage* red = NewImage(4, 8, kImageFormat565, 0xFFFF0000);
    // The whole blue image goes in first, and the red one then covers only x 4 to 7, so the
    // texture ends up blue on the left half and red on the right.
    ASSERT_EQ(texture.image->CopyFrom(nullptr, blue, nullptr), kVeOk);
    const VeRect rightHalf = {4, 0, 4, 8};
    ASSERT_EQ(texture.image->CopyFrom(&rightHalf, red, nullptr), kVeOk);

    Surface screen({{kSurfaceType, kSurfaceCamera}, {kSurfaceWidth, 32}, {kSurfaceHeight, 32}});
    const VeRect all = {0, 0, 32, 32};
    screen.image->Fill(&all, 0xFF000000);
    Renderer renderer;
    ASSERT_EQ(renderer->CreateCamera(screen.image), kVeOk);
    IPortImage* kept = nullptr;
    // The camera keeps the screen surface as its raster.
    renderer->GetRaster(&kept);
    EXPECT_EQ(kept, screen.image);
    ASSERT_EQ(renderer->BeginUpdate(), kVeOk);
    ASSERT_EQ(renderer->SetRenderState(kRendererTexture, reinterpret_cast<std::intptr_t>(texture.image)), kVeOk);
    ASSERT_EQ(renderer->SetRenderState(kRendererTextureFilter, gfx::kFilterNearest), kVeOk);
    ASSERT_EQ(renderer->SetRenderState(kRendererZTest, 0), kVeOk);  // the screen's depth was never cleared
    gfx::Im2DVertex quad[4];
    Quad(quad, 0, 0, 16, 16, 0xFFFFFFFF);
    // The 16-pixel quad stretches each texel over 2 pixels, so x 0 to 7 are blue and 8 to 15 are
    // red. The indexed quad from 16 to 24 splits at x 20.
    ASSERT_EQ(renderer->Draw(kRendererTriangleFan, quad, 4), kVeOk);
    const std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    Quad(quad, 16, 16, 24, 24, 0xFFFFFFFF);
    ASSERT_EQ(renderer->DrawIndexed(kRendererTriangleList, quad, 4, indices, 6), kVeOk);
    // The texture and the z test are put back because render state outlives this test.
    renderer->SetRenderState(kRendererTexture, 0);
    renderer->SetRenderState(kRendererZTest, 1);
    ASSERT_EQ(renderer->EndUpdate(), kVeOk);

    EXPECT_TRUE(Near(screen.At(3, 8), {0, 0, 255, 255}, 4)) << screen.At(3, 8);
    EXPECT_TRUE(Near(screen.At(12, 8), {255, 0, 0, 255}, 4)) << screen.At(12, 8);
    EXPECT_TRUE(Near(screen.At(17, 20), {0, 0, 255, 255}, 4)) << screen.At(17, 20);
    EXPECT_TRUE(Near(screen.At(22, 20), {255, 0, 0, 255}, 4)) << screen.At(22, 20);
    EXPECT_TRUE(Near(screen.At(28, 8), {0, 0, 0, 255}, 4)) << screen.At(28, 8);
    blue->Release();
    red->Release();
}

TEST(RwSurface, AnImageIsDrawnOntoTheSurfaceAsADisplay) {
    REQUIRE_RENDERER();
    Surface screen({{kSurfaceType, kSurfaceCamera}, {kSurfaceWidth, 32}, {kSurfaceHeight, 32}, {kSurfaceFormat, 16}});
    const VeRect all = {0, 0, 32, 32};
    screen.image->Fill(&all, 0xFF000000);
    IPortImage* green = NewImage(4, 4, kImageFormat565, 0xFF00FF00);
    const VeRect to = {10, 2, 8, 8};
    // The 4 x 4 image is stretched to 8 x 8 at (10, 2), covering x 10 to 17 and y 2 to 9, so (17,
    // 9) is its last pixel and (9, 3) lies outside.
    ASSERT_EQ(Factory()->DrawToDisplay(screen.image, &to, green, nullptr), kVeOk);
    EXPECT_TRUE(Near(screen.At(11, 3), {0, 255, 0, 255}, 4)) << screen.At(11, 3);
    EXPECT_TRUE(Near(screen.At(17, 9), {0, 255, 0, 255}, 4)) << screen.At(17, 9);
    EXPECT_TRUE(Near(screen.At(9, 3), {0, 0, 0, 255}, 4)) << screen.At(9, 3);
    green->Release();
}

TEST(RwRenderer, RenderStatesMapToTheLayersAndState9ChangesNothing) {
    REQUIRE_RENDERER();
    Renderer renderer;
    struct Case {
        std::uint32_t state;
        int layer;
        std::intptr_t value;
    };
    for (const Case& c : {Case{kRendererZTest, gfx::kStateZTestEnable, 0}, Case{kRendererZWrite, gfx::kStateZWriteEnable, 1},
                          Case{kRendererTextureFilter, gfx::kStateTextureFilter, gfx::kFilterMipLinear}}) {
        // Each renderer state is written through to the matching layer state and read back
        // unchanged from both.
        ASSERT_EQ(renderer->SetRenderState(c.state, c.value), kVeOk) << c.state;
        std::uintptr_t layer = 99;
        gfx::GetRenderState(c.layer, &layer);
        EXPECT_EQ(layer, std::uintptr_t(c.value)) << c.state;
        std::intptr_t value = -1;
        ASSERT_EQ(renderer->GetRenderState(c.state, &value), kVeOk);
        EXPECT_EQ(value, c.value) << c.state;
    }
    // A filter outside 1 to 6 is ignored.
    EXPECT_EQ(renderer->SetRenderState(kRendererTextureFilter, 9), kVeOk);
    std::uintptr_t filter = 0;
    gfx::GetRenderState(gfx::kStateTextureFilter, &filter);
    EXPECT_EQ(filter, std::uintptr_t(gfx::kFilterMipLinear));

    std::uintptr_t blend = 0, after = 0;
    gfx::GetRenderState(gfx::kStateDestinationBlend, &blend);
    // State 9 is refused and leaves the destination blend as it was.
    EXPECT_EQ(renderer->SetRenderState(9, gfx::kBlendZero), kVeFail);
    gfx::GetRenderState(gfx::kStateDestinationBlend, &after);
    EXPECT_EQ(after, blend);

    // A texture that is no surface cannot be bound.
    IPortImage* image = NewImage(2, 2, kImageFormat565, 0);
    EXPECT_EQ(renderer->SetRenderState(kRendererTexture, reinterpret_cast<std::intptr_t>(image)), kVeFail);
    image->Release();
    // Layer state is global, so the z test and the linear filter are restored for the tests that
    // follow.
    gfx::SetRenderState(gfx::kStateZTestEnable, 1);
    gfx::SetRenderState(gfx::kStateTextureFilter, gfx::kFilterLinear);
}

}  // namespace
