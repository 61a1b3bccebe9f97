// The game profile's lines: none without CORVUS_GFX_PROFILE, with it one
// set every 120 frames holding the means per frame.

#include <gtest/gtest.h>

#include "render/modern/game_profile.h"
#include "tests/fixtures/environment.h"
#include "tests/fixtures/log_capture.h"

namespace {

using namespace render::modern;

// Each frame adds the same timings, so the per-frame means equal these values. No world-objects
// query is ever added, which is why it reports 0.00 ms (0).
void Frames(int count) {
    for (int i = 0; i < count; ++i) {
        AddGameTiming("update", 1.5);
        AddGameTiming("render", 4.0);
        AddWorldQuery(WorldQuery::WorldTriangles, 0.25, 3);
        AddWorldQuery(WorldQuery::ObjectTriangles, 0.5, 10);
        AddAtomicDraws(40, 2.0, 0.5);
        EndGameProfileFrame();
    }
}

// Each case sets the switch, then resets the profile. Without the switch no lines appear. With it,
// one set of lines appears per 120 whole frames: 119 frames give 0 sets, 120 give 1 and 360 give
// 3.
TEST(GameProfile, LinesEvery120FramesOnlyWithTheSwitch) {
    struct Case {
        const char* value;
        int frames;
        long sets;
    };
    const Case cases[] = {{nullptr, 240, 0}, {"1", 119, 0}, {"1", 120, 1}, {"1", 360, 3}};
    for (const Case& c : cases) {
        fixtures::SetVariable("CORVUS_GFX_PROFILE", c.value);
        ResetGameProfile();
        LogCapture log;
        Frames(c.frames);
        EXPECT_EQ(log.Count("game profile, ms: update 1.50 render 4.00"), c.sets) << c.frames << "\n" << log.All();
        EXPECT_EQ(log.Count("game profile: queries per frame: world triangles 0.25 ms (3), world objects 0.00 ms (0), "
                            "object triangles 0.50 ms (10)"),
                  c.sets);
        EXPECT_EQ(log.Count("game profile: atomics drawn per frame 40: 2.00 ms (of it lights 0.50 ms)"), c.sets);
    }
    // The switch is cleared and the profile reset, so no profiling state outlives this test.
    fixtures::SetVariable("CORVUS_GFX_PROFILE", nullptr);
    ResetGameProfile();
}

}  // namespace
