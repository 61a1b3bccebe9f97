// Lightning as a pure function of time: no flashes without a storm, the
// slot length, and a table of moments whose intensities and positions were
// worked out apart from this code (a short script of the same formulas).

#include <gtest/gtest.h>

#include <cmath>

#include "render/modern/lightning.h"

namespace {

using render::modern::Flash;
using render::modern::LightningFlash;
using render::modern::LightningInput;

// Builds an input with a valid cloud layer (base 500 under top 1000) at the given time and
// strength, leaving the camera at its default. Each case then changes only what it tests.
LightningInput Storm(double time, double strength) {
    LightningInput input;
    input.time = time;
    input.strength = strength;
    input.cloudLayer = true;
    input.cloudBase = 500;
    input.cloudTop = 1000;
    return input;
}

// Each case removes one condition for a storm: strength 0, no cloud layer, or a base above its
// top. Across ten minutes of frames, no frame may return an intensity above zero.
TEST(Lightning, NoStormNoFlashes) {
    struct Case {
        const char* what;
        double strength;
        bool cloudLayer;
        double base, top;
    };
    const Case cases[] = {
        {"lightning 0", 0, true, 500, 1000},
        {"no cloud layer", 1, false, 500, 1000},
        {"cloud base above its top", 1, true, 1000, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int flashes = 0;
        // 36000 frames, with the time running from 0 to just under 600 s. At strength 1 that spans
        // 375 slots of 1.6 s.
        for (int frame = 0; frame < 10 * 60 * 60; ++frame) {  // ten minutes at 60 frames a second
            LightningInput input = Storm(frame / 60.0, c.strength);
            input.cloudLayer = c.cloudLayer;
            input.cloudBase = c.base;
            input.cloudTop = c.top;
            flashes += LightningFlash(input).intensity > 0;
        }
        EXPECT_EQ(flashes, 0);
    }
    // The slot length falls with strength: 1.6 s at full strength and 10 s at none.
    EXPECT_DOUBLE_EQ(render::modern::LightningSlotLength(1), 1.6);
    EXPECT_DOUBLE_EQ(render::modern::LightningSlotLength(0), 10);
}

// At strength 1 slot n spans [1.6n, 1.6n + 1.6). So 2.56413 lies in slot 1, 3.694611 in slot 2,
// 7.2 in slot 4 and 8.285181 in slot 5. Slot 0's stroke starts at 0.698953 and its second stroke
// keeps the same position 0.2 s later. Slot 1's moment is 2.56413 − 0.45 = 2.11413, so 1.75 comes
// before it.
TEST(Lightning, IntensitiesAndPositionsAtKnownMoments) {
    struct Case {
        const char* what;
        double time;
        float intensity;
        float x, y, z;
    };
    const Case cases[] = {
        {"slot 0, the stroke's start", 0.698953, 1.0f, -2104.154f, 589.274f, 859.683f},
        {"slot 0, 0.2 s on, second stroke", 0.898953, 0.491328f, -2104.154f, 589.274f, 859.683f},
        {"slot 1, 0.45 s on, third stroke", 2.56413, 0.301871f, -737.456f, 730.935f, 2624.431f},
        {"slot 2, 0.2 s on", 3.694611, 0.278955f, 215.824f, 695.630f, 461.746f},
        {"slot 5, a single stroke fading", 8.285181, 0.060810f, -1335.346f, 606.766f, 831.988f},
        {"slot 4 has no flash", 7.2, 0, 0, 0, 0},
        {"slot 0 before its moment", 0.5, 0, 0, 0, 0},
        {"slot 1 before its moment", 1.75, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Flash flash = LightningFlash(Storm(c.time, 1));
        EXPECT_NEAR(flash.intensity, c.intensity, 1e-3);
        // The positions listed for no-flash cases are never compared; only a visible flash has its
        // position checked.
        if (c.intensity == 0) continue;
        EXPECT_NEAR(flash.position[0], c.x, 0.05);
        EXPECT_NEAR(flash.position[1], c.y, 0.05);
        EXPECT_NEAR(flash.position[2], c.z, 0.05);
    }
    // The flash stands round the camera.
    LightningInput moved = Storm(0.698953, 1);
    // The position is the camera plus the same offset: −2104.154 + 1000 = −1104.154 on x, and
    // 859.683 − 500 = 359.683 on z. Height is not compared.
    moved.camera[0] = 1000;
    moved.camera[2] = -500;
    const Flash flash = LightningFlash(moved);
    EXPECT_NEAR(flash.position[0], -1104.154f, 0.05);
    EXPECT_NEAR(flash.position[2], 359.683f, 0.05);
}

}  // namespace
