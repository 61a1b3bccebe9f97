/*
 * Checks render targets on the test renderer. It covers viewports and pixel rows counted from the
 * top, a target's colour texture sampled upright, sample counts clamped and resolved, and draws
 * counted per pass kind. Each test makes its own 8 x 8 target, binds it with SetRenderTarget, and
 * unbinds it before deleting it. DrawTopLeftQuad installs a given state, draws a white 4 x 4 quad
 * and puts the default state back.
 */
#include "render/gl/render_target.h"

#include <gtest/gtest.h>

#include "render/gl/functions.h"
#include "render/gl/texture.h"
#include "render/gl/immediate.h"
#include "render/gl/render_state.h"
#include "tests/render/renderer_fixture.h"

namespace {

const float kBlack[4] = {0, 0, 0, 1};
const float kRed[4] = {1, 0, 0, 1};

// The state is taken by value, and zTest is overridden on the installed copy. The default is
// restored afterwards, so the caller's later draws do not inherit it.
void DrawTopLeftQuad(render::RenderState state) {
    render::CurrentRenderState() = state;
    render::CurrentRenderState().zTest = false;
    render::Im2DVertex quad[4] = {{0, 0, 0, 1, 255, 255, 255, 255, 0, 0},
                                  {4, 0, 0, 1, 255, 255, 255, 255, 1, 0},
                                  {4, 4, 0, 1, 255, 255, 255, 255, 1, 1},
                                  {0, 4, 0, 1, 255, 255, 255, 255, 0, 1}};
    render::DrawIm2D(render::kPrimitiveTriangleFan, quad, 4, nullptr, 0);
    render::CurrentRenderState() = render::RenderState();
}

TEST(RenderTarget, ViewportsAndRowsCountFromTheTop) {
    REQUIRE_RENDERER();
    render::RenderTarget* target = render::MakeRenderTarget(8, 8, false);
    render::SetRenderTarget(target);
    render::Clear(kBlack, true);
    // Covers columns 2 to 5 and rows 0 to 1 counted from the top; with a bottom origin it would
    // cover rows 6 and 7, which at(2, 7) rules out.
    render::SetViewport(2, 0, 4, 2);
    render::Clear(kRed, false);
    std::vector<uint8_t> rows(8 * 8 * 4);
    render::ReadPixels(0, 0, 8, 8, rows.data());
    // ReadPixels fills rows from the top at 4 bytes per pixel; at returns a pixel's red byte.
    auto at = [&](int x, int y) { return rows[size_t(y * 8 + x) * 4]; };
    EXPECT_EQ(at(2, 0), 255);
    EXPECT_EQ(at(5, 1), 255);
    EXPECT_EQ(at(1, 0), 0) << "the clear stays inside the viewport";
    EXPECT_EQ(at(2, 2), 0);
    EXPECT_EQ(at(2, 7), 0);
    render::SetRenderTarget(nullptr);
    render::DeleteRenderTarget(target);
}

TEST(RenderTarget, ATargetsPictureIsSampledTheRightWayUp) {
    REQUIRE_RENDERER();
    render::RenderTarget* source = render::MakeRenderTarget(8, 8, false);
    render::SetRenderTarget(source);
    render::Clear(kBlack, true);
    render::SetViewport(0, 0, 4, 4);
    render::Clear(kRed, false);

    render::RenderTarget* target = render::MakeRenderTarget(8, 8, false);
    render::SetRenderTarget(target);
    render::Clear(kBlack, true);
    render::RenderState state;
    state.raster = source;
    state.texture = source->colour;
    state.filter = 1;
    // u and v from 0 to 1 squeeze the 8 x 8 source into 4 x 4 pixels. Pixel (0, 0) samples the
    // source's red top left and pixel (3, 3) its black bottom right; a flipped picture would swap
    // the two.
    DrawTopLeftQuad(state);  // the source's whole picture into 4 x 4 pixels
    EXPECT_TRUE(Near(ReadPixel(0, 0), {255, 0, 0, 255})) << ReadPixel(0, 0);
    EXPECT_TRUE(Near(ReadPixel(3, 3), {0, 0, 0, 255})) << ReadPixel(3, 3);

    render::SetRenderTarget(nullptr);
    render::DeleteRenderTarget(source);
    render::DeleteRenderTarget(target);
}

TEST(RenderTarget, SampleCounts) {
    REQUIRE_RENDERER();
    GLint maximum = 0;
    render::gl.GetIntegerv(GL_MAX_SAMPLES, &maximum);
    render::RenderTarget* target = render::MakeRenderTarget(8, 8, false);
    // A request for 1 sample reports 0, and a request above GL_MAX_SAMPLES reports the maximum.
    // When the maximum is under 4, the target keeps that maximum for the draw below.
    EXPECT_EQ(render::SetTargetSamples(target, 1), 0);
    EXPECT_EQ(render::SetTargetSamples(target, 1000), maximum);
    if (maximum >= 4) {
        EXPECT_EQ(render::SetTargetSamples(target, 4), 4);
    }

    // Drawing goes to the multisampled buffer; reading resolves it.
    render::SetRenderTarget(target);
    render::Clear(kBlack, true);
    DrawTopLeftQuad(render::RenderState());
    // ReadPixel resolves the multisampled buffer before reading.
    EXPECT_TRUE(Near(ReadPixel(1, 1), {255, 255, 255, 255})) << ReadPixel(1, 1);
    EXPECT_TRUE(Near(ReadPixel(6, 6), {0, 0, 0, 255})) << ReadPixel(6, 6);

    // A count of 0 ends multisampling, and the picture drawn so far survives the change.
    EXPECT_EQ(render::SetTargetSamples(target, 0), 0);
    EXPECT_TRUE(Near(ReadPixel(1, 1), {255, 255, 255, 255})) << "kept when multisampling ends";
    render::SetRenderTarget(nullptr);
    render::DeleteRenderTarget(target);
}

TEST(RenderTarget, DrawCountsByPassKind) {
    REQUIRE_RENDERER();
    render::RenderTarget* target = render::MakeRenderTarget(8, 8, false);
    render::SetRenderTarget(target);
    int counts[4];
    // The first call reads and empties whatever earlier draws left, so the counts below come only
    // from this test's three draws.
    render::DrawCounts(counts);
    DrawTopLeftQuad(render::RenderState());
    DrawTopLeftQuad(render::RenderState());
    // The kind is read per draw; it is set back to Main so later draws count as the main pass.
    render::CurrentPass().kind = render::PassKind::Shadow;
    DrawTopLeftQuad(render::RenderState());
    render::CurrentPass().kind = render::PassKind::Main;
    render::DrawCounts(counts);
    // Main draws land in slot 0 and Shadow draws in slot 2.
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(counts[1], 0);
    EXPECT_EQ(counts[2], 1);
    EXPECT_EQ(counts[3], 0);
    render::DrawCounts(counts);
    EXPECT_EQ(counts[0], 0) << "read and reset";
    render::SetRenderTarget(nullptr);
    render::DeleteRenderTarget(target);
}

}  // namespace
