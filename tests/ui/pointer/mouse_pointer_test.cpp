// The mouse pointer: its description file, animation, clipped blits onto an
// image and the textured quad through a renderer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/factory.h"
#include "framework/ref_counted.h"
#include "game/registration/class_registration.h"
#include "tests/fixtures/image_files.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/temp_folder.h"
#include "ui/pointer/mouse_pointer.h"

namespace {

// Used for the loaded pointer image, every target and PixelOf, so target pixels can be compared
// directly with converted colours.
constexpr std::uint32_t kFormat8888 = 0xC0120;

// Frame sections: each "OffsetX OffsetY Width Height HotspotX HotspotY
// NextImage NextTime".
std::string FrameSection(const std::string& name, const std::vector<int>& values) {
    // Keys are written in this fixed order, and only as many of them as there are values, so a
    // short list leaves the later keys out of the section.
    const char* keys[] = {"OffsetX", "OffsetY", "Width", "Height", "HotspotX", "HotspotY", "NextImage", "NextTime"};
    std::string text = "[" + name + "]\n";
    for (size_t k = 0; k < values.size(); ++k) text += std::string(keys[k]) + "=" + std::to_string(values[k]) + "\n";
    return text;
}

// Column c, row r: (30 c, 60 r + 10, 200), with a magenta transparent
// corner.
fixtures::RgbaPicture PointerPicture(int width, int height) {
    fixtures::RgbaPicture picture = fixtures::Plain(width, height, 0, 0, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each pixel takes four bytes, row-major. The uint8 casts wrap, so with a width of 16,
            // column 15 gets 450 mod 256 = 194 red.
            std::uint8_t* pixel = &picture.rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            pixel[0] = std::uint8_t(30 * x);
            pixel[1] = std::uint8_t(60 * y + 10);
            pixel[2] = 200;
        }
    // Pixel (0,0) is set to magenta, the colour the blit treats as transparent.
    picture.rgba[0] = 255, picture.rgba[1] = 0, picture.rgba[2] = 255;
    return picture;
}

// Records what the pointer does through a renderer. It keeps the last value of each render state,
// every write to the z test or z write state, the last Draw call and the number of EndUpdate
// calls. beginResult decides whether BeginUpdate succeeds. CreateRasterParams and DrawIndexed
// always fail, and GetRaster reports no raster.
class FakeRenderer final : public RefCounted<IVeRwRenderer> {
public:
    VeResult CreateCamera(IPortImage*) override { return kVeOk; }
    VeResult Slot5() override { return kVeOk; }
    VeResult CreateRasterParams(IVeRwSurfaceParams**) override { return kVeFail; }
    VeResult SetRaster(IPortImage*) override { return kVeOk; }
    VeResult GetRaster(IPortImage** surface) override {
        *surface = nullptr;
        return kVeOk;
    }
    VeResult BeginUpdate() override { return beginResult; }
    VeResult EndUpdate() override {
        ++ends;
        return kVeOk;
    }
    VeResult SetRenderState(std::uint32_t state, std::intptr_t value) override {
        states[state] = value;
        // The writes are kept in order so the test can see these states switched off around the
        // draw and put back afterwards.
        if (state == kRendererZTest || state == kRendererZWrite) statesAtDraw.push_back(int(value));
        return kVeOk;
    }
    VeResult GetRenderState(std::uint32_t state, std::intptr_t* value) override {
        *value = states[state];
        return kVeOk;
    }
    VeResult DrawIndexed(std::int32_t, const gfx::Im2DVertex*, std::int32_t, const std::uint16_t*,
                         std::int32_t) override {
        return kVeFail;
    }
    VeResult Draw(std::int32_t primitive, const gfx::Im2DVertex* vertices, std::int32_t count) override {
        drawnPrimitive = primitive;
        drawn.assign(vertices, vertices + count);
        return kVeOk;
    }

    VeResult beginResult = kVeOk;
    // Indexed directly by state number, so only states below 32 can be set or read.
    std::intptr_t states[32] = {};
    std::vector<int> statesAtDraw;
    std::int32_t drawnPrimitive = 0;
    std::vector<gfx::Im2DVertex> drawn;
    int ends = 0;
};

class MousePointerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterGameClasses(nullptr); }
    void SetUp() override {
        // Each test gets its own image factory and load parameters, with format kFormat8888 and
        // tag 1, which the pointer uses to load its picture.
        ASSERT_EQ(Ve_CreateInstance(kClassImageProc, kIidImageProc, reinterpret_cast<void**>(&factory_)), kVeOk);
        ASSERT_EQ(factory_->CreateParams(&params_), kVeOk);
        params_->SetValue(kImageKeyFormat, kFormat8888);
        params_->SetValue(kImageKeyTag, 1);
        // The log capture spans only the pointer's creation, which must log exactly one create
        // line carrying the pointer's own address.
        LogCapture log;
        ASSERT_EQ(Ve_CreateInstance(kClassMousePointer, kIidMousePointer, reinterpret_cast<void**>(&pointer_)), kVeOk);
        char expected[64];
        std::snprintf(expected, sizeof(expected), "VeMousePointer_Create: %p", static_cast<void*>(pointer_));
        EXPECT_EQ(log.Count(expected), 1);
    }
    void TearDown() override {
        // Released in the reverse order of creation, the pointer first, since it may still refer
        // to the target.
        pointer_->Release();
        ReleaseObject(target_);
        params_->Release();
        factory_->Release();
    }

    IPortImage* MakeTarget(int width, int height) {
        IPortImageParams* params = nullptr;
        factory_->CreateParams(&params);
        params->SetValue(kImageKeyWidth, width);
        params->SetValue(kImageKeyHeight, height);
        params->SetValue(kImageKeyFormat, kFormat8888);
        IPortImage* image = nullptr;
        params->CreateImage(&image);
        params->Release();
        // Filled opaque black so that pixels the pointer does not touch compare equal to
        // PixelOf(0, 0, 0).
        image->Fill(nullptr, 0xFF000000u);
        return image;
    }
    std::uint32_t PixelOf(int r, int g, int b) {
        std::uint32_t pixel = 0;
        // Expected colours go through the same factory conversion to the target format as drawn
        // pixels, so the comparisons do not depend on the byte layout.
        factory_->ColourToPixel(0xFF000000u | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b),
                                kFormat8888, &pixel);
        return pixel;
    }
    std::uint32_t TargetPixel(int x, int y) {
        void* pixels = nullptr;
        std::int32_t pitch = 0;
        target_->Lock(1, &pixels, &pitch);
        // The pitch is in bytes, so the row is found through a char pointer before the row is
        // indexed as 32-bit pixels.
        const std::uint32_t value = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(pixels) + y * pitch)[x];
        target_->Unlock();
        return value;
    }

    fixtures::TempFolder folder_;
    fixtures::WorkingFolder working_{folder_.path()};
    IPortImageFactory* factory_ = nullptr;
    IPortImageParams* params_ = nullptr;
    IVeMousePointer* pointer_ = nullptr;
    IPortImage* target_ = nullptr;
};

TEST_F(MousePointerTest, StartsCentredWithFlags100AndAMissingFileFailsLoad) {
    std::int32_t x = 0, y = 0;
    pointer_->GetPosition(&x, &y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 240);
    EXPECT_EQ(pointer_->GetFlags(), 100);
    // Move adds to the position: 320 - 20 = 300 and 240 + 5 = 245.
    pointer_->Move(-20, 5);
    pointer_->GetPosition(&x, &y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 245);
    // Load fails three ways: with no file, with a file that names an image but has no frame
    // section (the exact result kVeFail), and with a frame whose image file is missing.
    EXPECT_TRUE(VeFailed(pointer_->Load("mouse.ini", params_)));
    folder_.Write("mouse.ini", "[Raster]\nImage=pointer.bmp\n");
    EXPECT_EQ(pointer_->Load("mouse.ini", params_), kVeFail);
    folder_.Write("mouse.ini", "[Raster]\nImage=absent.bmp\n" + FrameSection("0", {0, 0, 8, 4, 0, 0, 0, 1}));
    EXPECT_TRUE(VeFailed(pointer_->Load("mouse.ini", params_)));
    // Nothing loaded: drawing draws nothing.
    EXPECT_EQ(pointer_->Draw(), kVeOk);
}

// Sections "0" and "1" become frames. "3" is ignored because the numbering must run on without a
// gap.
TEST_F(MousePointerTest, FramesAreTheConsecutiveNumberedSectionsAndAnimateInTurn) {
    folder_.Write("pointer.bmp", fixtures::MakeBmp24(PointerPicture(8, 4)));
    folder_.Write("mouse.ini", "[Raster]\nImage=pointer.bmp\n" + FrameSection("0", {0, 0, 4, 4, 0, 0, 1, 2}) +
                                   FrameSection("1", {4, 0, 4, 4, 0, 0, 7, 0}) +
                                   FrameSection("3", {0, 0, 1, 1, 0, 0, 0, 0}));
    ASSERT_EQ(pointer_->Load("mouse.ini", params_), kVeOk);
    // "3" does not follow "1": two frames.
    pointer_->SetFrame(2);
    EXPECT_EQ(pointer_->GetFrame(), 0);
    pointer_->SetFrame(1);
    EXPECT_EQ(pointer_->GetFrame(), 1);
    // Frame 1's next frame (7) is outside the table: frame 0 follows.
    pointer_->Advance(1);
    EXPECT_EQ(pointer_->GetFrame(), 0);
    // Frame 0 lasts until its time is exceeded.
    pointer_->Advance(2);
    EXPECT_EQ(pointer_->GetFrame(), 0);
    pointer_->Advance(1);
    EXPECT_EQ(pointer_->GetFrame(), 1);
}

TEST_F(MousePointerTest, ABlitIsClippedAtTheTargetsEdgeAndSkipsTheTransparentColour) {
    folder_.Write("pointer.bmp", fixtures::MakeBmp24(PointerPicture(8, 4)));
    folder_.Write("mouse.ini", "[Raster]\nImage=pointer.bmp\n" + FrameSection("0", {0, 0, 8, 4, 4, 0, 0, 100}));
    ASSERT_EQ(pointer_->Load("mouse.ini", params_), kVeOk);
    target_ = MakeTarget(32, 24);
    pointer_->SetTarget(target_);
    // Hotspot X is 4, so position 2 puts the frame's left edge at 2 - 4 = -2. Target column c then
    // shows source column c + 2, and only 8 - 2 = 6 columns land.
    pointer_->SetPosition(2, 10);
    ASSERT_EQ(pointer_->Draw(), kVeOk);
    // Two columns fall off the left edge.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 6; ++column)
            EXPECT_EQ(TargetPixel(column, 10 + row), PixelOf(30 * (column + 2), 60 * row + 10, 200)) << column << "," << row;
        EXPECT_EQ(TargetPixel(6, 10 + row), PixelOf(0, 0, 0));
    }

    // At the top-left corner the magenta corner pixel stays transparent.
    target_->Fill(nullptr, 0xFF000000u);
    // Position 4 minus hotspot 4 places source (0,0), the magenta pixel, at target (0,0).
    pointer_->SetPosition(4, 0);
    pointer_->Draw();
    EXPECT_EQ(TargetPixel(0, 0), PixelOf(0, 0, 0));
    EXPECT_EQ(TargetPixel(1, 0), PixelOf(30, 10, 200));
    // Wholly off the target: nothing.
    pointer_->SetPosition(100, 100);
    // A frame that is wholly clipped away is not an error.
    EXPECT_EQ(pointer_->Draw(), kVeOk);
}

TEST(PointerClip, EveryEdge) {
    const struct {
        VeRect destination, source;
        bool visible;
        VeRect clippedDestination, clippedSource;
    } cases[] = {
        {{-2, 0, 8, 4}, {0, 0, 8, 4}, true, {0, 0, 6, 4}, {2, 0, 6, 4}},
        {{3, -3, 8, 4}, {8, 0, 8, 4}, true, {3, 0, 8, 1}, {8, 3, 8, 1}},
        {{28, 22, 8, 4}, {0, 0, 8, 4}, true, {28, 22, 4, 2}, {0, 0, 4, 2}},
        {{32, 0, 8, 4}, {0, 0, 8, 4}, false, {}, {}},
        {{-8, 0, 8, 4}, {0, 0, 8, 4}, false, {}, {}},
    };
    for (const auto& c : cases) {
        VeRect destination = c.destination, source = c.source;
        ASSERT_EQ(ClipPointerBlit(&destination, &source, 32, 24), c.visible);
        if (!c.visible) continue;
        EXPECT_EQ(destination.x, c.clippedDestination.x);
        EXPECT_EQ(destination.y, c.clippedDestination.y);
        EXPECT_EQ(destination.width, c.clippedDestination.width);
        EXPECT_EQ(destination.height, c.clippedDestination.height);
        EXPECT_EQ(source.x, c.clippedSource.x);
        EXPECT_EQ(source.y, c.clippedSource.y);
        EXPECT_EQ(source.width, c.clippedSource.width);
        EXPECT_EQ(source.height, c.clippedSource.height);
    }
}

TEST_F(MousePointerTest, ARendererDrawsTheFrameAsATexturedFanAndRestoresItsStates) {
    folder_.Write("pointer.bmp", fixtures::MakeBmp24(PointerPicture(16, 4)));
    // The frame is the right half of a 16-wide image, so u runs from 8 / 16 = 0.5 to 1. Hotspot 4
    // at position 100 puts x at 96 to 104, and the 4 rows give y 50 to 54.
    folder_.Write("mouse.ini", "[Raster]\nImage=pointer.bmp\n" + FrameSection("0", {8, 0, 8, 4, 4, 0, 0, 100}));
    ASSERT_EQ(pointer_->Load("mouse.ini", params_), kVeOk);
    FakeRenderer renderer;
    renderer.states[kRendererZTest] = 1;
    renderer.states[kRendererZWrite] = 1;
    pointer_->SetRenderer(&renderer);
    pointer_->SetPosition(100, 50);
    ASSERT_EQ(pointer_->Draw(), kVeOk);
    EXPECT_EQ(renderer.drawnPrimitive, kRendererTriangleFan);
    ASSERT_EQ(renderer.drawn.size(), 4u);
    const float expected[4][4] = {{96, 50, 0.5f, 0}, {104, 50, 1, 0}, {104, 54, 1, 1}, {96, 54, 0.5f, 1}};
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(renderer.drawn[v].x, expected[v][0]);
        EXPECT_EQ(renderer.drawn[v].y, expected[v][1]);
        EXPECT_EQ(renderer.drawn[v].u, expected[v][2]);
        EXPECT_EQ(renderer.drawn[v].v, expected[v][3]);
        EXPECT_EQ(renderer.drawn[v].colour, 0xFFFFFFFFu);
        EXPECT_EQ(renderer.drawn[v].z, 0.0f);
    }
    EXPECT_NE(renderer.states[kRendererTexture], 0);
    // The z test and z write are both turned off for the draw and then set back to the 1s they
    // held, with EndUpdate called once.
    EXPECT_EQ(renderer.statesAtDraw, (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(renderer.ends, 1);

    // A renderer that cannot begin draws nothing; a target replaces it.
    renderer.beginResult = kVeFail;
    renderer.drawn.clear();
    EXPECT_EQ(pointer_->Draw(), kVeOk);
    EXPECT_TRUE(renderer.drawn.empty());
    target_ = MakeTarget(8, 8);
    pointer_->SetTarget(target_);
    renderer.beginResult = kVeOk;
    pointer_->Draw();
    EXPECT_TRUE(renderer.drawn.empty());
}

}  // namespace
