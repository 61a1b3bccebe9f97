// The sun and the moon for a time of day, which of them lights the frame,
// and the frame block the modern look fills from them.

#include <gtest/gtest.h>

#include <cmath>

#include "render/gl/frame_block.h"
#include "render/modern/modern_state.h"
#include "render/modern/sky_lights.h"

namespace {

using render::modern::ComputeSkyLights;
using render::modern::Direction;
using render::modern::Environment;
using render::modern::SkyLights;

Environment At(double latitude, double day, double hours) {
    Environment e;
    e.timeSet = true;
    e.latitude = latitude;
    e.day = day;
    e.time = hours;
    e.moonPhase = 0.5;
    return e;
}

double Length(Direction d) { return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z); }

// Each case bounds the sun's height (y) and states which light, shadow and game-light flags it
// expects. Both directions must be unit length in every case.
TEST(SkyLights, SunMoonAndTheFramesLight) {
    struct Case {
        const char* what;
        Environment environment;
        float sunHeightAtLeast, sunHeightAtMost;
        bool moonLights, shadows, gameLight;
    };
    // A default Environment does not set timeSet, so no time of day is known and the fixed sun is
    // used.
    Environment noTime;
    // Latitude 50 on day 172 at 20.2 hours puts the sun within 0.02 of the horizon.
    Environment dusk = At(50, 172, 20.2);  // the sun a little under the horizon
    const Case cases[] = {
        {"equator, equinox, noon: the sun stands overhead", At(0, 80, 12), 0.99f, 1.0f, false, true, false},
        {"midnight: the moon lights", At(0, 80, 0), -1.0f, -0.9f, true, false, false},
        {"no time of day: the fixed sun and the game's light", noTime, 0.577f, 0.578f, false, true, true},
        {"northern summer afternoon", At(50, 172, 15), 0.5f, 0.8f, false, true, false},
        {"the sun just set: still the sun's light, no shadows", dusk, -0.02f, 0.02f, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SkyLights lights = ComputeSkyLights(c.environment);
        EXPECT_GE(lights.sun.y, c.sunHeightAtLeast);
        EXPECT_LE(lights.sun.y, c.sunHeightAtMost);
        EXPECT_NEAR(Length(lights.sun), 1.0, 1e-5);
        EXPECT_NEAR(Length(lights.moon), 1.0, 1e-5);
        EXPECT_EQ(lights.moonLights, c.moonLights);
        EXPECT_EQ(lights.shadows, c.shadows);
        EXPECT_EQ(lights.gameLight, c.gameLight);
        // The frame's light follows the moon when moonLights is set and the sun otherwise; only x
        // and y are compared.
        const Direction expected = c.moonLights ? lights.moon : lights.sun;
        EXPECT_EQ(lights.light.x, expected.x);
        EXPECT_EQ(lights.light.y, expected.y);
    }
    // Noon sun in the south for the northern latitudes (north turns it).
    Environment north = At(50, 172, 12);
    EXPECT_LT(ComputeSkyLights(north).sun.z, -0.4f) << "z points north; the noon sun stands south";
    // north = 180 turns the sky half round, so the noon sun's z changes sign.
    north.north = 180;
    EXPECT_GT(ComputeSkyLights(north).sun.z, 0.4f);
}

// CompleteFrameBlock reads the shared ModernState, so the test writes the environment and lights
// into it directly and resets it at the end.
TEST(SkyLights, FrameBlockCarriesTheMoonAtMidnight) {
    render::modern::ModernState& state = render::modern::Modern();
    state.environment = At(0, 80, 0);
    state.environment.fogColour[0] = 0.5f;
    state.lights = ComputeSkyLights(state.environment);
    render::FrameBlock block{};
    render::modern::CompleteFrameBlock(block, true);
    EXPECT_EQ(block.lightDir[0], state.lights.moon.x);
    EXPECT_EQ(block.lightDir[1], state.lights.moon.y);
    EXPECT_EQ(block.lightDir[3], 1.0f) << "the moon lights";
    EXPECT_EQ(block.sunDir[1], state.lights.sun.y);
    // Only the fog colour is raised to 2.2 here: 0.5^2.2 is about 0.218.
    EXPECT_NEAR(block.fogColor[0], std::pow(0.5f, 2.2f), 1e-6) << "fog colour raised to 2.2";
    EXPECT_EQ(block.wind[0], 1.0f) << "no wind: along x";
    EXPECT_EQ(block.wind[1], 0.0f);
    EXPECT_EQ(block.shadowParams[3], 0.0f) << "no shadow maps drawn";
    // Restores the shared state so that later tests start from a default ModernState.
    state = render::modern::ModernState{};
}

}  // namespace
