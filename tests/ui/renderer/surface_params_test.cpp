// Surface parameter sets without a display: keys, validation and defaults,
// Reset's unset flags; the format tables and power-of-two sizes; the
// renderer component's class behaviour and refused render states.

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/fixtures/log_capture.h"
#include "tests/ui/creation_log.h"
#include "ui/renderer/classes.h"
#include "ui/renderer/surface.h"
#include "ui/renderer/surface_formats.h"

namespace {

// Owns one fresh parameter set for a test. The constructor creates it and expects kVeOk, and the
// destructor releases it. Value fills the out value with a sentinel before calling GetValue, so a
// test can tell a key that GetValue left alone from one that it wrote.
struct Params {
    IVeRwSurfaceParams* params = nullptr;
    Params() { EXPECT_EQ(ui::MakeSurfaceParams(&params), kVeOk); }
    ~Params() { params->Release(); }
    IVeRwSurfaceParams* operator->() const { return params; }
    // The result is `unwritten` (by default -99) when GetValue succeeds but writes nothing. A
    // failing GetValue is reported with its key and still returns the sentinel.
    std::intptr_t Value(std::uint32_t key, std::intptr_t unwritten = -99) {
        std::intptr_t value = unwritten;
        EXPECT_EQ(params->GetValue(key, &value), kVeOk) << key;
        return value;
    }
};

// Width already reads 128 on a fresh set, while format is unwritten. Once the type is set to
// texture and Validate succeeds, every size and format key is written, including a fallback order
// of 0.
TEST(SurfaceParams, FreshTextureParametersValidateTo128SquareIn1555) {
    Params p;
    EXPECT_EQ(p.Value(kSurfaceWidth), 128);
    EXPECT_EQ(p.Value(kSurfaceFormat), -99);  // 0: not written
    ASSERT_EQ(p->SetValue(kSurfaceType, kSurfaceTexture), kVeOk);
    ASSERT_EQ(p->Validate(), kVeOk);
    EXPECT_EQ(p.Value(kSurfaceType), kSurfaceTexture);
    EXPECT_EQ(p.Value(kSurfaceWidth), 128);
    EXPECT_EQ(p.Value(kSurfaceHeight), 128);
    EXPECT_EQ(p.Value(kSurfaceFormat), 0xC0210);
    EXPECT_EQ(p.Value(kSurfaceKey5), 2);
    EXPECT_EQ(p.Value(kSurfaceFallbackOrder), 0);  // written even when 0
}

// Each case sets type, width and height on a fresh set, then checks Validate's result and the
// width and height read back (-99 meaning not written). For example, type 3 at 5000 x 3000 reads
// 2048 x 2048, and type 6 at 0 x 70 turns only the zero width into 128. The failing types 7 and
// 255 keep the 10 x 10 they were given.
TEST(SurfaceParams, ValidationByType) {
    struct Case {
        std::intptr_t type, width, height;
        VeResult result;
        std::intptr_t validWidth, validHeight;
    };
    const Case cases[] = {
        {0, 0, 0, kVeOk, 128, 128},          // type 0 becomes a texture
        {3, 5000, 3000, kVeOk, 2048, 2048},  // textures are limited
        {6, 0, 70, kVeOk, 128, 70},
        {1, 0, 0, kVeOk, -99, -99},          // cameras keep what they were given
        {2, 4000, 10, kVeOk, 4000, 10},
        {4, 0, 30, kVeOk, 256, 1},
        {4, 30, 20, kVeOk, 30, 20},
        {7, 10, 10, kVeFail, 10, 10},
        {255, 10, 10, kVeFail, 10, 10},
    };
    // A fresh Params per case keeps values from one case out of the next. The SetValue results are
    // not checked here; only Validate and the values read back are.
    for (const Case& c : cases) {
        Params p;
        p->SetValue(kSurfaceType, c.type);
        p->SetValue(kSurfaceWidth, c.width);
        p->SetValue(kSurfaceHeight, c.height);
        EXPECT_EQ(p->Validate(), c.result) << "type " << c.type;
        EXPECT_EQ(p.Value(kSurfaceWidth), c.validWidth) << "type " << c.type;
        EXPECT_EQ(p.Value(kSurfaceHeight), c.validHeight) << "type " << c.type;
    }
}

// Setting kSurfaceKey6 to 1 makes both Validate and CreateSurface fail.
TEST(SurfaceParams, Key6NeverValidatesAndNeverMakesASurface) {
    Params p;
    p->SetValue(kSurfaceKey6, 1);
    EXPECT_EQ(p->Validate(), kVeFail);
    // The pointer starts as a non-null dummy and is never dereferenced. Its reading null
    // afterwards shows that a failing CreateSurface writes null rather than leaving the pointer as
    // it was.
    IPortImage* surface = reinterpret_cast<IPortImage*>(&p);  // overwritten
    EXPECT_EQ(p->CreateSurface(&surface), kVeFail);
    EXPECT_EQ(surface, nullptr);
}

TEST(SurfaceParams, ResetLeavesFlagsUnsetAndGetValueWritesOnlyWhatIsSet) {
    Params p;
    for (std::uint32_t key : {kSurfaceKey8, kSurfaceDepthRaster, kSurfaceKey13, kSurfaceKey17, kSurfaceKey18,
                              kSurfaceExactSize})
        EXPECT_EQ(p.Value(key), 0) << key;  // 0 at creation, and a flag of 0 is written
    // After Reset the flags read -99, not the 0 they read at creation, so Reset clears to "unset"
    // rather than back to the creation values.
    ASSERT_EQ(p->Reset(), kVeOk);
    EXPECT_EQ(p.Value(kSurfaceDepthRaster), -99);
    EXPECT_EQ(p.Value(kSurfaceWidth), -99);
    // The fallback order is still written as 0 after Reset, unlike the width and the flags.
    EXPECT_EQ(p.Value(kSurfaceFallbackOrder), 0);
    EXPECT_EQ(p.Value(kSurfaceIgnored), -99);
    // Validation gives three of the unset flags their defaults.
    ASSERT_EQ(p->Validate(), kVeOk);
    EXPECT_EQ(p.Value(kSurfaceExactSize), 0);
    EXPECT_EQ(p.Value(kSurfaceKey17), 1);
    EXPECT_EQ(p.Value(kSurfaceKey18), 0);
    EXPECT_EQ(p.Value(kSurfaceKey8), -99);

    // Flags store whether the value is non-zero, bytes their low byte.
    p->SetValue(kSurfaceDepthRaster, 77);
    // Read back, 77 gives 1 and 0x1234 gives 0x34.
    p->SetValue(kSurfaceKey7, 0x1234);
    EXPECT_EQ(p.Value(kSurfaceDepthRaster), 1);
    EXPECT_EQ(p.Value(kSurfaceKey7), 0x34);
    EXPECT_EQ(p->SetValue(kSurfaceIgnored, 5), kVeOk);
    // Each of these keys is refused by both SetValue and GetValue. The value is zeroed first so
    // that GetValue has a defined out value.
    for (std::uint32_t key : {0u, 9u, 10u, 14u, 15u, 20u, 22u, 33u}) {
        std::intptr_t value = 0;
        EXPECT_EQ(p->SetValue(key, 1), kVeFail) << key;
        EXPECT_EQ(p->GetValue(key, &value), kVeFail) << key;
    }
    // Slot6 succeeds on a parameter set.
    EXPECT_EQ(p->Slot6(), kVeOk);
}

// Each code is mapped to a raster format, then that raster format back to a code. The round trip
// does not hold for every code: 16 gives 0x700, but 0x700 gives 0x40210. An unknown code gives 0
// both ways, and 0xB00 has no code.
TEST(SurfaceFormats, CodesAndRasterFormatsBothWays) {
    struct Case {
        std::uint32_t code;
        int rasterFormat;
        std::uint32_t back;
    };
    const Case cases[] = {
        {0xC0210, 0x100, 0xC0210}, {0x40110, 0x200, 0x40110}, {0xC0310, 0x300, 0xC0310}, {0x20108, 0x400, 0x20108},
        {0xC0120, 0x500, 0xC0120}, {0x40118, 0x600, 0x40118}, {16, 0x700, 0x40210},      {24, 0x800, 24},
        {32, 0x900, 32},           {0x40210, 0xA00, 0x40210}, {0x10108, 0x2000, 0x10108}, {0x10104, 0x4000, 0x10104},
        {0x12345, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::RasterFormatOfCode(c.code), c.rasterFormat) << std::hex << c.code;
        EXPECT_EQ(ui::CodeOfRasterFormat(c.rasterFormat), c.back) << std::hex << c.rasterFormat;
    }
    EXPECT_EQ(ui::CodeOfRasterFormat(0xB00), 0u);

    // Copies the span from FallbackRasterFormats into a vector so EXPECT_EQ can compare whole
    // lists.
    const auto list = [](std::uint32_t code, std::uint8_t order) {
        const std::span<const int> formats = ui::FallbackRasterFormats(code, order);
        return std::vector<int>(formats.begin(), formats.end());
    };
    // Each list starts with the given code's own raster format, except for 16 with order 1, which
    // starts with 0x100 rather than 0x700. Only the order-0 list here has six entries, ending in
    // 0xA00. 0x20108 gets an empty list.
    EXPECT_EQ(list(0x40110, 0), (std::vector<int>{0x200, 0x100, 0x600, 0x500, 0x300, 0xA00}));
    EXPECT_EQ(list(16, 1), (std::vector<int>{0x100, 0x500, 0x300, 0x200, 0x600}));
    EXPECT_EQ(list(0xC0310, 9), (std::vector<int>{0x300, 0x500, 0x100, 0x200, 0x600}));
    EXPECT_EQ(list(24, 2), (std::vector<int>{0x600, 0x500, 0x300, 0x100, 0x200}));
    EXPECT_EQ(list(0xC0120, 1), (std::vector<int>{0x500, 0x100, 0x300, 0x600, 0x200}));
    EXPECT_TRUE(list(0x20108, 0).empty());
}

// A value between two powers takes the nearer one, and the lower one on a tie. For example, 3 is 1
// from both 2 and 4, giving 2; 96 is 32 from both 64 and 128, giving 64. 3000 is 1048 from 2048
// and 1096 from 4096, giving 2048. 0 and negatives come back unchanged.
TEST(SurfaceFormats, TexturesTakeTheNearestPowerOfTwoAndTheLowerWhenBetween) {
    const int cases[][2] = {{1, 1},    {2, 2},     {3, 2},      {5, 4},       {96, 64},     {97, 128},
                            {100, 128}, {200, 256}, {2048, 2048}, {3000, 2048}, {3073, 4096}, {5000, 4096},
                            {0, 0},    {-4, -4}};
    for (const auto& c : cases) EXPECT_EQ(ui::NearestPowerOfTwo(c[0]), c[1]) << c[0];
}

TEST(RwRendererClass, LogsItsCreationAndRefusesOtherStates) {
    IVeUnknown* made = ui_testing::CreateLogged(CreateRwRenderer, "VeRwRenderer");
    ASSERT_NE(made, nullptr);
    auto* renderer = static_cast<IVeRwRenderer*>(made);
    void* asked = nullptr;
    EXPECT_EQ(made->QueryInterface(kIidRwSurfaceParams, &asked), kVeNoInterface);
    EXPECT_EQ(made->QueryInterface(kIidRwRenderer, &asked), kVeOk);
    // Gives back the reference added by the successful QueryInterface above. The creation
    // reference stays, so the calls below still use a live object.
    made->Release();
    std::intptr_t value = 0;
    // Each of these render states is refused both when setting and when getting.
    for (std::uint32_t state : {0u, 2u, 9u, 10u, 33u}) {
        EXPECT_EQ(renderer->SetRenderState(state, 1), kVeFail) << state;
        EXPECT_EQ(renderer->GetRenderState(state, &value), kVeFail) << state;
    }
    EXPECT_EQ(renderer->Slot5(), kVeOk);
    EXPECT_EQ(renderer->BeginUpdate(), kVeFail);  // no camera
    // Seeded with a non-null dummy so that GetRaster is seen to write null when there is no
    // raster.
    IPortImage* kept = reinterpret_cast<IPortImage*>(&value);
    EXPECT_EQ(renderer->GetRaster(&kept), kVeOk);
    EXPECT_EQ(kept, nullptr);
    IVeRwSurfaceParams* params = nullptr;
    // CreateRasterParams hands out a parameter set that answers the parameter interface. The
    // QueryInterface adds a second reference, so it takes two Releases, the second returning 0.
    ASSERT_EQ(renderer->CreateRasterParams(&params), kVeOk);
    EXPECT_EQ(params->QueryInterface(kIidRwSurfaceParams, &asked), kVeOk);
    params->Release();
    EXPECT_EQ(params->Release(), 0u);
    // Drawing a triangle list with null data fails.
    EXPECT_EQ(renderer->Draw(kRendererTriangleList, nullptr, 3), kVeFail);
    EXPECT_EQ(made->Release(), 0u);
}

}  // namespace
