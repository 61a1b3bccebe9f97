// DrawToDisplay on llvmpipe: an image drawn into the display's raster,
// with its own rectangle, through the image's display transform, with
// alpha, and in a format that is converted before the upload.

#include <gtest/gtest.h>

#include "framework/ref_counted.h"
#include "gfx/core/raster.h"
#include "platform/images/side_tables.h"
#include "tests/platform/images/image_test_support.h"
#include "tests/render/renderer_fixture.h"

namespace {

using namespace image_testing;

// A drawing surface as far as DrawToDisplay looks at one: its raster.
class FakeDisplay final : public RefCounted<IPortImage> {
public:
    // The raster may be null, and then GetProperty fails; the last case of the first test builds a
    // display that way.
    explicit FakeDisplay(gfx::Raster* raster) : raster_(raster) {}
    // Every method except GetProperty fails, so a draw that succeeds here cannot have depended on
    // the display's size, format or pixel access.
    VeResult GetWidth(std::int32_t*) override { return kVeFail; }
    VeResult GetHeight(std::int32_t*) override { return kVeFail; }
    VeResult GetFormat(std::uint32_t*) override { return kVeFail; }
    VeResult Lock(std::uint32_t, void**, std::int32_t*) override { return kVeFail; }
    VeResult Unlock() override { return kVeFail; }
    VeResult Fill(const VeRect*, std::uint32_t) override { return kVeFail; }
    VeResult CopyFrom(const VeRect*, IPortImage*, const VeRect*) override { return kVeFail; }
    VeResult SetProperty(std::uint32_t, std::intptr_t) override { return kVeFail; }
    // Hands out the raster pointer, cast to an integer, only for kImageKeyRaster and only when a
    // raster was given; any other key, or a null raster, gets kVeFail.
    VeResult GetProperty(std::uint32_t key, std::intptr_t* value) override {
        if (key != kImageKeyRaster || !raster_) return kVeFail;
        *value = reinterpret_cast<std::intptr_t>(raster_);
        return kVeOk;
    }

private:
    gfx::Raster* raster_;
};

struct Screen {
    // The raster is declared before display because display is initialised from it.
    gfx::Raster* raster = gfx::CreateRaster(64, 48, 0, gfx::kRasterCamera);
    Held<IPortImage> display{new FakeDisplay(raster)};
    Screen() { Clear(); }
    ~Screen() { gfx::DestroyRaster(raster); }
    // A null rectangle fills the whole raster with opaque black, so every pixel a draw misses
    // reads back as {0, 0, 0, 255}.
    void Clear() { gfx::FillRaster(raster, nullptr, gfx::PackColour({0, 0, 0, 255}, gfx::kFormat565)); }
    Pixel At(int x, int y) {
        // ReadPixel takes no raster, so the raster is made the target before each read.
        gfx::TargetRaster(raster);
        return ReadPixel(x, y);
    }
};

TEST(DrawToDisplay, DrawsRectanglesOfAnImageIntoTheDisplaysRaster) {
    REQUIRE_RENDERER();
    Screen screen;
    // A 4 x 2 image whose left half is red and whose right half is blue.
    Held<IPortImage> image(NewImage(4, 2, 0x40110));
    const VeRect left = {0, 0, 2, 2}, right = {2, 0, 2, 2};
    image->Fill(&left, 0xFFFF0000);
    image->Fill(&right, 0xFF0000FF);

    // The whole image is stretched 4 times over 16 x 8 at (8, 8): red covers x 8 to 15 and blue x
    // 16 to 23, so (4, 4) lies above and left of the drawing and (30, 9) lies past its right edge.
    const VeRect to = {8, 8, 16, 8};
    // A null source rectangle stands for the whole image.
    ASSERT_EQ(Factory()->DrawToDisplay(screen.display.get(), &to, image.get(), nullptr), kVeOk);
    EXPECT_TRUE(Near(screen.At(9, 9), {255, 0, 0, 255})) << screen.At(9, 9);
    EXPECT_TRUE(Near(screen.At(22, 14), {0, 0, 255, 255})) << screen.At(22, 14);
    EXPECT_TRUE(Near(screen.At(4, 4), {0, 0, 0, 255})) << screen.At(4, 4);
    EXPECT_TRUE(Near(screen.At(30, 9), {0, 0, 0, 255})) << screen.At(30, 9);

    // Only the right half, at its own size; with a display transform of 2
    // both rectangles are logical.
    screen.Clear();
    const VeRect at = {1, 1, 2, 2};
    // Doubled, the destination becomes {2, 2, 4, 4} and the source becomes {2, 0, 2, 2}, the blue
    // half, so blue covers x and y 2 to 5 and (1, 1) and (6, 6) stay black.
    port::images::SetDisplayTransform(image.get(), {2, 2, 0, 0});
    const VeRect half = {1, 0, 1, 1};
    ASSERT_EQ(Factory()->DrawToDisplay(screen.display.get(), &at, image.get(), &half), kVeOk);
    // The transform is cleared right after the draw, so the clipping case below works in the
    // image's own pixels.
    port::images::ClearDisplayTransform(image.get());
    EXPECT_TRUE(Near(screen.At(3, 3), {0, 0, 255, 255})) << screen.At(3, 3);
    EXPECT_TRUE(Near(screen.At(1, 1), {0, 0, 0, 255})) << screen.At(1, 1);
    EXPECT_TRUE(Near(screen.At(5, 5), {0, 0, 255, 255})) << screen.At(5, 5);
    EXPECT_TRUE(Near(screen.At(6, 6), {0, 0, 0, 255})) << screen.At(6, 6);

    // A source reaching 3 pixels past the image is clipped, and the
    // destination loses the same 3 pixels.
    screen.Clear();
    // Of the source's 4 columns only x 3 is inside the image; the destination drops from 8 to 5
    // columns, so that one blue pixel fills x 0 to 4 and x 5 stays black.
    const VeRect past = {3, 0, 4, 1}, wide = {0, 0, 8, 2};
    ASSERT_EQ(Factory()->DrawToDisplay(screen.display.get(), &wide, image.get(), &past), kVeOk);
    EXPECT_TRUE(Near(screen.At(4, 1), {0, 0, 255, 255})) << screen.At(4, 1);
    EXPECT_TRUE(Near(screen.At(5, 1), {0, 0, 0, 255})) << screen.At(5, 1);

    Held<IPortImage> noRaster(new FakeDisplay(nullptr));
    // Without a raster the draw fails, even with null rectangles.
    EXPECT_EQ(Factory()->DrawToDisplay(noRaster.get(), nullptr, image.get(), nullptr), kVeFail);
}

TEST(DrawToDisplay, AlphaBlendsAndOtherFormatsAreConverted) {
    REQUIRE_RENDERER();
    Screen screen;
    screen.Clear();
    // Drawn with both rectangles null, an opaque mid grey reads back as 128 in every colour
    // channel.
    Held<IPortImage> grey(NewImage(8, 8, 0x20108));  // luminance: uploaded as RGBA
    grey->Fill(nullptr, 0xFF808080);
    ASSERT_EQ(Factory()->DrawToDisplay(screen.display.get(), nullptr, grey.get(), nullptr), kVeOk);
    EXPECT_TRUE(Near(screen.At(4, 4), {128, 128, 128, 255})) << screen.At(4, 4);

    // No Clear comes before this draw, so the grey left by the last draw is the background. Pixel
    // 0 covers x 0 to 7 and pixel 1 covers x 8 to 15: the transparent red leaves grey at (2, 2),
    // and the opaque green replaces it at (13, 2).
    Held<IPortImage> glass(NewImage(2, 1, 0xC0310));  // 4444
    SetPixel(glass.get(), 0, 0, 0x0F00);  // red, transparent
    SetPixel(glass.get(), 1, 0, 0xF0F0);  // green, opaque
    const VeRect to = {0, 0, 16, 8};
    ASSERT_EQ(Factory()->DrawToDisplay(screen.display.get(), &to, glass.get(), nullptr), kVeOk);
    EXPECT_TRUE(Near(screen.At(2, 2), {128, 128, 128, 255})) << screen.At(2, 2);
    EXPECT_TRUE(Near(screen.At(13, 2), {0, 255, 0, 255})) << screen.At(13, 2);
}

}  // namespace
