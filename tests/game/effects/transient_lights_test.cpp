// Transient lights: the values each adder gives at fixed ages, fading,
// the table's reuse, owned lights, column glows and the 16 lights of the
// frame block.

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <memory>
#include <vector>

#include "game/effects/smoke_effects.h"
#include "game/effects/transient_lights.h"
#include "gfx/core/matrix.h"
#include "render/gl/frame_block.h"

namespace {

using game::FrameLight;
using game::FrameLightList;
using game::TransientLights;

// Position and radius are compared to float precision. Colours use an absolute 1e-5, because the
// expected values are products of several factors.
void ExpectLight(const FrameLight& light, gfx::V3d position, float radius, gfx::V3d colour, const char* what) {
    EXPECT_FLOAT_EQ(light.position.x, position.x) << what;
    EXPECT_FLOAT_EQ(light.position.y, position.y) << what;
    EXPECT_FLOAT_EQ(light.position.z, position.z) << what;
    EXPECT_FLOAT_EQ(light.radius, radius) << what;
    EXPECT_NEAR(light.colour.x, colour.x, 1e-5) << what;
    EXPECT_NEAR(light.colour.y, colour.y, 1e-5) << what;
    EXPECT_NEAR(light.colour.z, colour.z, 1e-5) << what;
}

// Each case builds a light directly, ages it, appends it at time 3.0 and expects its colour scaled
// by `scale`.
TEST(TransientLights, EachKindFadesItsOwnWay) {
    struct Case {
        const char* what;
        game::TransientLight light;
        float age;
        gfx::V3d position;  // as the renderer gets it
        float scale;        // of the colour
    };
    // The variable's own address serves as a unique owner key, from which the flicker seed is
    // taken.
    const void* owner = &owner;
    const float explosionF = 1 - 0.5f / 1.05f;
    const float crashF = 1 - 0.1f / 0.45f;
    // Explosions are raised by 8 in y (2 becomes 10, and 0 becomes 8). Flashes scale by 1 - age /
    // lifetime: 0.03 / 0.06 gives 0.5, and 0.1 / 0.25 gives 0.6. An owned light past half its
    // lifetime is scaled by 2(1 - 0.75) = 0.5 on top of its flicker. For the fading explosion, 1 -
    // 0.5 / 1.05 is about 0.524, which squared gives about 0.274.
    const Case cases[] = {
        // ExplosionLight size 1.5: radius 165, colour 1.5 x (2.8, 1.25, 0.4), 1.05 s, raised by 8.
        {"explosion flaring", {{1, 2, 3}, 165, {4.2f, 1.875f, 0.6f}, 0, 1.05f, game::kLightExplosion, nullptr}, 0.02f,
         {1, 10, 3}, 0.4f * (1 - 0.02f / 1.05f) * (1 - 0.02f / 1.05f)},
        {"explosion fading", {{1, 2, 3}, 165, {4.2f, 1.875f, 0.6f}, 0, 1.05f, game::kLightExplosion, nullptr}, 0.5f,
         {1, 10, 3}, explosionF * explosionF},
        {"crash", {{0, 0, 0}, 70, {1.8f, 0.85f, 0.3f}, 0, 0.45f, game::kLightExplosion, nullptr}, 0.1f, {0, 8, 0},
         crashF * crashF},
        {"gun flash", {{5, 5, 5}, 35, {1.6f, 1.25f, 0.7f}, 0, 0.06f, game::kLightFlash, nullptr}, 0.03f, {5, 5, 5}, 0.5f},
        {"rocket flash", {{5, 5, 5}, 50, {2.0f, 1.3f, 0.6f}, 0, 0.25f, game::kLightFlash, nullptr}, 0.1f, {5, 5, 5}, 0.6f},
        {"owned, young", {{7, 0, 0}, 60, {1.6f, 0.7f, 0.22f}, 0, 0.4f, game::kLightOwned, owner}, 0.1f, {7, 0, 0},
         game::Flicker(game::OwnerFlickerSeed(owner), 3.0f)},
        {"owned, past half", {{7, 0, 0}, 60, {1.6f, 0.7f, 0.22f}, 0, 0.4f, game::kLightOwned, owner}, 0.3f, {7, 0, 0},
         game::Flicker(game::OwnerFlickerSeed(owner), 3.0f) * 2 * 0.25f},
    };
    // A fresh table for each case, so lights from earlier cases cannot be in the list.
    for (const Case& c : cases) {
        TransientLights lights;
        lights.Add(c.light);
        lights.Age(c.age);
        auto list = std::make_unique<FrameLightList>();
        lights.AppendTo(*list, 3.0f);
        ASSERT_EQ(list->count, 1) << c.what;
        ExpectLight(list->lights[0], c.position, c.light.radius, gfx::Scale(c.light.colour, c.scale), c.what);
    }
}

// Fills the table with lights of lifetime 10, except slot 40 with lifetime 1. After 0.5 s slot 40
// is the most faded, so the new light goes into that slot with age 0 and the count stays at the
// maximum.
TEST(TransientLights, TheNinetySeventhReplacesTheMostFadedOne) {
    TransientLights lights;
    for (int n = 0; n < game::kMaxTransientLights; ++n)
        lights.Add({{float(n), 0, 0}, 10, {1, 1, 1}, 0, n == 40 ? 1.0f : 10.0f, game::kLightFlash, nullptr});
    lights.Age(0.5f);  // light 40 is half gone, the others 5 %
    lights.Add({{-1, 0, 0}, 99, {1, 1, 1}, 0, 1.0f, game::kLightFlash, nullptr});
    ASSERT_EQ(lights.count(), game::kMaxTransientLights);
    EXPECT_EQ(lights.at(40).radius, 99.0f);
    EXPECT_EQ(lights.at(40).age, 0.0f);
    EXPECT_EQ(lights.at(39).radius, 10.0f);
}

// Refreshing the same owner every step keeps a single light that follows the latest position and
// never passes half its lifetime. Once refreshes stop, the loop counts steps until the light is
// gone, capped at 100 steps.
TEST(TransientLights, AnOwnedLightLivesWhileRefreshedAndDiesFourTenthsLater) {
    TransientLights lights;
    int owner = 0;
    for (int step = 0; step < 300; ++step) {
        lights.Refresh(&owner, {float(step), 0, 0});
        lights.Age(1.0f / 60);
    }
    ASSERT_EQ(lights.count(), 1) << "one light per owner";
    EXPECT_EQ(lights.at(0).position.x, 299.0f);
    EXPECT_LT(lights.at(0).age / lights.at(0).lifetime, 0.5f) << "never past full brightness";
    int stepsAlive = 0;
    while (lights.count() == 1 && stepsAlive < 100) {
        lights.Age(1.0f / 60);
        ++stepsAlive;
    }
    // Already 1/60 s old after the last refresh: 0.4 s is 24 steps in all.
    EXPECT_EQ(stepsAlive + 1, 24);
}

// Only the two columns started with `true` glow. SetLastColumnLight changes the most recent
// column, the second, to a height of 12, a radius of 150 and a scale of 0.5. The first keeps the
// default height of 6 and radius of 80. Each glow flickers from its column's seed at time 2.0.
TEST(WreckGlows, BurningColumnsGlowAsSetAndSoftOnesDoNot) {
    auto smoke = std::make_unique<game::SmokeEffects>();
    smoke->Reset(100);
    smoke->StartColumn({0, 0, 0}, 1.0f, true);
    smoke->StartColumn({50, 0, 0}, 1.0f, true);
    smoke->SetLastColumnLight(12, 150, 0.5f);
    smoke->StartColumn({100, 0, 0}, 1.0f, false);
    auto list = std::make_unique<FrameLightList>();
    smoke->AppendGlows(*list, 2.0f);
    ASSERT_EQ(list->count, 2);
    const float flicker0 = game::Flicker(smoke->columns().live(0).seed, 2.0f);
    const float flicker1 = game::Flicker(smoke->columns().live(1).seed, 2.0f);
    ExpectLight(list->lights[0], {0, 6, 0}, 80, gfx::Scale({1.8f, 0.8f, 0.24f}, flicker0), "default glow");
    ExpectLight(list->lights[1], {50, 12, 0}, 150, gfx::Scale({1.8f, 0.8f, 0.24f}, flicker1 * 0.5f), "set glow");
}

// Reach is distance minus radius. Sorted by reach, the order is light 0 (-10), light 19 (0), then
// lights 1 to 14 (90 up to 1390), which makes 16 in all.
TEST(FrameBlockLights, OfTwentyTheSixteenWhoseReachComesNearestGoIn) {
    auto list = std::make_unique<FrameLightList>();
    // Light n at distance 100 n with radius 10: reach 100 n - 10 ...
    for (int n = 0; n < 20; ++n) list->Push({{0, 0, 100.0f * float(n)}, 10, {float(n), 0, 0}});
    // ... except light 19, whose radius 1900 reaches the camera.
    list->lights[19].radius = 1900;
    render::FrameBlock block{};
    EXPECT_EQ(game::FillFrameBlockLights(*list, {0, 0, 0}, block), 16);
    EXPECT_EQ(block.localInfo[0], 16.0f);
    std::vector<int> chosen;
    // Each slot takes two rows. The second row's first value is the colour's red, which was set to
    // the light's index n.
    for (int slot = 0; slot < 16; ++slot) chosen.push_back(int(block.localLight[2 * slot + 1][0]));
    std::sort(chosen.begin(), chosen.end());
    const std::vector<int> nearest = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 19};
    EXPECT_EQ(chosen, nearest);
    // Nearest reach first: light 0 (-10), then light 19 (0) with its radius.
    EXPECT_EQ(block.localLight[2][2], 1900.0f);
    EXPECT_EQ(block.localLight[2][3], 1900.0f);

    list->Clear();
    EXPECT_EQ(game::FillFrameBlockLights(*list, {0, 0, 0}, block), 0);
    EXPECT_EQ(block.localInfo[0], 0.0f);
}

}  // namespace
