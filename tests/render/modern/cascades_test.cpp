// Shadow cascades: the splits, the fallback distance, which cascades a
// frame draws, the far map's redraw rules, and light matrices that move in
// whole texels as the camera moves.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/modern/cascades.h"

namespace {

using namespace render::modern;

// The split distances for near 1, far 2500, weight 0.85 and four cascades. The expected numbers
// equal 0.85·(2500)^(i/4) + 0.15·(1 + 2499·i/4). For example, i = 1 gives 6.01 + 93.86 = 99.87,
// and i = 2 gives 42.5 + 187.58 = 230.08.
TEST(Cascades, SplitsAndDistances) {
    float splits[kMaxCascades];
    CascadeSplits(1, 2500, 0.85f, 4, splits);
    const float expected[] = {99.873f, 230.075f, 581.81f, 2500};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(splits[i], expected[i], 0.01f) << i;

    // With two cascades the second ends at the far distance, and the unused slots are set to 1e9.
    CascadeSplits(1, 2500, 0.85f, 2, splits);
    EXPECT_EQ(splits[1], 2500);
    EXPECT_EQ(splits[2], 1e9f) << "cascades beyond the count never begin";

    struct Case {
        double distance;
        float expected;
    };
    // CascadeDistance keeps a usable distance (1000 stays 1000). A negative value, one not beyond
    // the near distance of 1, NaN or infinity falls back to kDefaultShadowDistance. Passing the
    // same values straight to CascadeSplits must still give finite splits.
    const Case distances[] = {
        {1000, 1000},
        {-5, kDefaultShadowDistance},
        {0.5, kDefaultShadowDistance},  // not beyond the near distance
        {std::numeric_limits<double>::quiet_NaN(), kDefaultShadowDistance},
        {std::numeric_limits<double>::infinity(), kDefaultShadowDistance},
    };
    for (const Case& c : distances) {
        EXPECT_EQ(CascadeDistance(c.distance, 1), c.expected) << c.distance;
        CascadeSplits(1, float(c.distance), 0.85f, 4, splits);
        for (float split : splits) EXPECT_TRUE(std::isfinite(split)) << c.distance;
    }
}

// With alternation on and four cascades, cascades 0 and 1 are drawn every frame, 2 on even frames
// and 3 on odd ones. A full redraw, alternation off, or only two cascades makes every cascade due.
// The loop checks only the first count entries of due.
TEST(Cascades, AlternateFrames) {
    struct Case {
        const char* what;
        int count;
        bool alternate, full;
        long long frame;
        bool due[4];
    };
    const Case cases[] = {
        {"even frame: 0, 1 and 2", 4, true, false, 10, {true, true, true, false}},
        {"odd frame: 0, 1 and 3", 4, true, false, 11, {true, true, false, true}},
        {"the light moved: all four", 4, true, true, 11, {true, true, true, true}},
        {"alternate off: all four", 4, false, false, 11, {true, true, true, true}},
        {"two cascades: both, always", 2, true, false, 11, {true, true, true, true}},
    };
    for (const Case& c : cases)
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(CascadeDue(i, c.count, c.alternate, c.full, c.frame), c.due[i]) << c.what << ", cascade " << i;
}

// The base case is drawn last frame, 20 frames old, radius 1600. The camera threshold is 1600 / 16
// = 100, so a move of 101 redraws and 99 does not. A view dot below 0.97, a light move over 0.002,
// an age of 120 frames, a forced redraw, or changed environment or objects all redraw. Inside the
// first 8 frames even big changes wait.
TEST(Cascades, FarMapRedrawRules) {
    FarMapCheck still;
    still.drawnLastFrame = true;
    still.framesSinceDraw = 20;
    still.radius = 1600;
    struct Case {
        const char* what;
        FarMapCheck check;
        bool redraw;
    };
    // Copies the still scene and applies a single change to the copy.
    auto with = [&](auto change) {
        FarMapCheck check = still;
        change(check);
        return check;
    };
    const Case cases[] = {
        {"a still scene", still, false},
        {"not drawn last frame", with([](FarMapCheck& c) { c.drawnLastFrame = false; }), true},
        {"forced", with([](FarMapCheck& c) { c.forced = true; }), true},
        {"the environment changed", with([](FarMapCheck& c) { c.environmentChanged = true; }), true},
        {"120 frames old", with([](FarMapCheck& c) { c.framesSinceDraw = 120; }), true},
        {"camera moved over 1/16 of the radius", with([](FarMapCheck& c) { c.cameraMoved = 101; }), true},
        {"camera moved less", with([](FarMapCheck& c) { c.cameraMoved = 99; }), false},
        {"view turned past acos 0.97", with([](FarMapCheck& c) { c.viewDot = 0.96f; }), true},
        {"objects changed", with([](FarMapCheck& c) { c.objectsChanged = true; }), true},
        {"light moved over 0.002", with([](FarMapCheck& c) { c.lightMoved = 0.003f; }), true},
        {"light moved less", with([](FarMapCheck& c) { c.lightMoved = 0.001f; }), false},
        {"a big move in the first 8 frames waits",
         with([](FarMapCheck& c) { c.framesSinceDraw = 5, c.cameraMoved = 1000, c.objectsChanged = true; }), false},
    };
    for (const Case& c : cases) EXPECT_EQ(FarMapNeedsRedraw(c.check), c.redraw) << c.what;
    // A still scene from its first frame: one redraw per 120 frames.
    int redraws = 0;
    FarMapCheck check = still;
    check.drawnLastFrame = false;
    // Frame 0 redraws because the map was not drawn last frame. The age then counts up to 120 and
    // the map redraws at frames 120, 240, ..., 1080, giving 10 redraws in 1200 frames.
    for (int frame = 0; frame < 1200; ++frame) {
        if (FarMapNeedsRedraw(check)) ++redraws, check.framesSinceDraw = 0;
        check.drawnLastFrame = true;
        ++check.framesSinceDraw;
    }
    EXPECT_EQ(redraws, 10);
}

// A camera at x looking along -z, 60 degrees high, 4:3.
void Camera(float x, float view[16], float projection[16]) {
    for (int i = 0; i < 16; ++i) view[i] = projection[i] = 0;
    view[0] = view[5] = view[10] = view[15] = 1;
    view[12] = -x;
    view[13] = -50;
    const float f = 1 / std::tan(0.5236f);
    projection[0] = f * 0.75f;
    projection[5] = f;
    projection[10] = -1.0f;
    projection[11] = -1;
    projection[14] = -2;
}

// The x row of a column-major 4 x 4 matrix applied to a point with w = 1.
float MapX(const float m[16], const float p[3]) { return m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12]; }

// The camera slides 0.37 units per step. The fixed point's x in the biased light projection,
// scaled by the 1024-texel tile, must change by a whole number of texels (within 0.02) each step.
// The cascade radius must exceed the slice end, and one texel covers 2·radius / 1024 world units.
TEST(Cascades, LightMatricesMoveInWholeTexels) {
    const float point[3] = {30, 0, -80};
    float previous = 0;
    for (int step = 0; step < 40; ++step) {
        float view[16], projection[16];
        Camera(float(step) * 0.37f, view, projection);
        CascadeInput input;
        input.view = view;
        input.projection = projection;
        input.sliceNear = 1;
        input.sliceFar = 99.873f;
        input.light = {-0.4f, 0.8f, -0.3f};
        input.tileSize = 1024;
        const Cascade cascade = ComputeCascade(input);
        EXPECT_GT(cascade.radius, 99.873f);
        EXPECT_NEAR(cascade.texelWorld, 2 * cascade.radius / 1024, 1e-4);
        const float texels = MapX(cascade.biasedViewProjection, point) * 1024;
        if (step > 0) {
            const float moved = texels - previous;
            EXPECT_NEAR(moved, std::round(moved), 2e-2) << "step " << step;
        }
        previous = texels;
    }
    // A light straight down still has a basis.
    float view[16], projection[16];
    Camera(0, view, projection);
    CascadeInput input;
    input.view = view;
    input.projection = projection;
    input.sliceFar = 100;
    // The light points straight along the y axis; every entry of the resulting matrix must still
    // be finite.
    input.light = {0, 1, 0};
    const Cascade down = ComputeCascade(input);
    for (float value : down.biasedViewProjection) EXPECT_TRUE(std::isfinite(value));
}

}  // namespace
