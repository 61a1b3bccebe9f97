// Smoke bursts and wreck columns: how the budget is shared by distance,
// what is out of view, the sprite cap, and that drawing neither changes
// the smoke nor the game's random sequence.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "game/effects/smoke_effects.h"
#include "startup/random.h"

namespace {

using game::EffectView;
using game::SmokeEffects;
using game::SmokeSprites;

// A camera at the origin looking along +z, seeing 1000 units.
EffectView ViewAlongZ(float farDistance = 1000) {
    EffectView view;
    view.right = {1, 0, 0};
    view.up = {0, 1, 0};
    view.at = {0, 0, 1};
    view.farDistance = farDistance;
    return view;
}

int SpritesOf(const SmokeSprites& sprites) { return sprites.vertexCount() / 3; }

// Big enough to live on the heap only.
struct Smoke {
    std::unique_ptr<SmokeEffects> effects = std::make_unique<SmokeEffects>();
    std::unique_ptr<SmokeSprites> sprites = std::make_unique<SmokeSprites>();
    int Draw(const EffectView& view = ViewAlongZ()) {
        sprites->Clear();
        effects->Draw(view, *sprites);
        return SpritesOf(*sprites);
    }
};

// A size-1 burst has 20 puffs of up to 8 sprites once it is 0.6 s old:
// head, three trail sprites and four glows; its budget allows the puffs p
// with 7 p <= max(budget, 20).
TEST(SmokeBursts, PuffCountsFollowTheShareOfTheBudget) {
    struct Case {
        float distance;
        int detail;
        int sprites;
    };
    const Case cases[] = {
        {1, 1000, 160},   // budget 600: all 20 puffs
        {1, 100, 64},     // budget 60: 8 puffs
        {1, 10, 16},      // budget 6: at least 20 vertices' worth, 2 puffs
        {1, 0, 0},        // detail 0: nothing
        {599, 1000, 160}, // one burst takes the whole budget however far
        {601, 1000, 0},   // beyond 600
    };
    for (const Case& c : cases) {
        Smoke smoke;
        smoke.effects->Reset(float(c.detail));
        smoke.effects->StartBurst({0, 0, c.distance}, 1.0f);
        smoke.effects->Age(1.0f);
        EXPECT_EQ(smoke.Draw(), c.sprites) << c.distance << " units, detail " << c.detail;
    }
}

// Each sprite's first corner keeps the depth of its puff (the camera's
// right and up vectors have no depth): the sprites of a column at depth z
// stay within its spread of 20 around z.
std::vector<int> SpritesByDepth(const SmokeSprites& sprites, const std::vector<float>& depths) {
    std::vector<int> counts(depths.size(), 0);
    for (int v = 0; v < sprites.vertexCount(); v += 3)
        for (std::size_t n = 0; n < depths.size(); ++n)
            if (std::abs(sprites.vertices()[v].position.z - depths[n]) <= 20.0f) ++counts[n];
    return counts;
}

// A size-1 column weighs 25: its share is (D - distance) x 50 / D, one
// column draws min(1.5 x share, budget) samples, several split the budget.
TEST(SmokeColumns, PuffCountsFollowTheSharesOfTheBudget) {
    struct Case {
        std::vector<float> depths;
        int detail;
        std::vector<int> sprites;
    };
    const Case cases[] = {
        {{0.5f}, 250, {74}},            // 1.5 x the share 49.975
        {{0.5f}, 100, {40}},            // the budget 40
        {{500}, 100, {37}},             // 1.5 x 25
        {{900}, 100, {7}},              // 1.5 x 5
        {{0.5f, 500}, 100, {26, 13}},   // 40 / 75 of 50 and of 25
        {{0.5f, 1000}, 100, {40, 0}},   // at the far distance: out of view
        {{0.5f, -100}, 100, {40, 0}},   // behind the camera
        {{0.5f}, 0, {0}},
    };
    for (const Case& c : cases) {
        Smoke smoke;
        smoke.effects->Reset(float(c.detail));
        for (float depth : c.depths) smoke.effects->StartColumn({0, 0, depth}, 1.0f, true);
        smoke.effects->Age(100.0f);  // long past the grow-in
        smoke.Draw();
        EXPECT_EQ(SpritesByDepth(*smoke.sprites, c.depths), c.sprites) << "detail " << c.detail;
    }
}

TEST(SmokeBursts, OutOfViewBurstsDrawNothingButStillAgeAndEndAfterTenSeconds) {
    Smoke smoke;
    smoke.effects->Reset(1000);
    smoke.effects->StartBurst({0, 0, 700}, 1.0f);   // beyond 600
    smoke.effects->StartBurst({0, 0, -50}, 1.0f);   // behind
    smoke.effects->StartBurst({0, 0, 300}, 1.0f);   // beyond a far distance of 200
    smoke.effects->Age(2.0f);
    EXPECT_EQ(smoke.Draw(ViewAlongZ(200)), 0);
    ASSERT_EQ(smoke.effects->bursts().liveCount(), 3);
    for (int n = 0; n < 3; ++n) EXPECT_EQ(smoke.effects->bursts().live(n).age, 2.0f);
    EXPECT_GT(smoke.Draw(ViewAlongZ(1000)), 0) << "the one at 300 is in view with the far distance 1000";
    EXPECT_EQ(smoke.Draw(ViewAlongZ(0)), 0) << "no far distance, nothing seen";
    smoke.effects->Age(8.5f);
    EXPECT_EQ(smoke.effects->bursts().liveCount(), 0);
}

TEST(SmokeBursts, AFullPoolTakesOverALiveEntryAndResetFreesEverything) {
    Smoke smoke;
    smoke.effects->Reset(1000);
    for (int n = 0; n < game::kMaxBursts + 5; ++n) smoke.effects->StartBurst({0, 0, float(n)}, 1.0f);
    for (int n = 0; n < game::kMaxColumns + 5; ++n) smoke.effects->StartColumn({0, 0, float(n)}, 1.0f, false);
    EXPECT_EQ(smoke.effects->bursts().liveCount(), game::kMaxBursts);
    EXPECT_EQ(smoke.effects->columns().liveCount(), game::kMaxColumns);
    smoke.effects->Reset(1000);
    EXPECT_EQ(smoke.effects->bursts().liveCount(), 0);
    EXPECT_EQ(smoke.effects->columns().liveCount(), 0);
}

TEST(SmokeEffectsInput, NonFiniteOrSizelessEffectsAreDroppedAndSizesClamped) {
    Smoke smoke;
    smoke.effects->Reset(1000);
    const float nan = std::nanf("");
    smoke.effects->StartBurst({nan, 0, 0}, 1.0f);
    smoke.effects->StartBurst({0, 0, 0}, INFINITY);
    smoke.effects->StartColumn({0, INFINITY, 0}, 1.0f, true);
    smoke.effects->StartColumn({0, 0, 0}, 0.0f, true);
    smoke.effects->StartColumn({0, 0, 0}, -1.0f, true);
    EXPECT_EQ(smoke.effects->bursts().liveCount(), 0);
    EXPECT_EQ(smoke.effects->columns().liveCount(), 0);
    smoke.effects->StartBurst({0, 0, 0}, 9.0f);
    smoke.effects->StartBurst({0, 0, 0}, 0.1f);
    EXPECT_EQ(smoke.effects->bursts().live(0).size, 2.0f);
    EXPECT_EQ(smoke.effects->bursts().live(1).size, 1.0f);
    for (float detail : {-50.0f, nan}) {
        smoke.effects->Reset(detail);
        smoke.effects->StartBurst({0, 0, 10}, 1.0f);
        smoke.effects->StartColumn({0, 0, 10}, 1.0f, true);
        smoke.effects->Age(20);
        EXPECT_EQ(smoke.Draw(), 0) << "budgets never below 0";
    }
}

TEST(SmokeDrawing, TheSameAgeGivesTheSameSpritesAndTheGameRandomSequenceIsUntouched) {
    Smoke smoke;
    smoke.effects->Reset(2000);
    smoke.effects->StartBurst({10, 0, 100}, 1.5f);
    smoke.effects->StartColumn({-10, 0, 150}, 1.0f, true);
    smoke.effects->Age(1.3f);

    const int before = NextRandom();
    smoke.Draw();
    const std::vector<gfx::Im3DVertex> first(smoke.sprites->vertices(),
                                             smoke.sprites->vertices() + smoke.sprites->vertexCount());
    ASSERT_FALSE(first.empty());
    smoke.Draw();
    ASSERT_EQ(smoke.sprites->vertexCount(), int(first.size()));
    EXPECT_EQ(std::memcmp(first.data(), smoke.sprites->vertices(), first.size() * sizeof(gfx::Im3DVertex)), 0);

    // Drawing between two NextRandom calls leaves them neighbours in the
    // generator's sequence.
    const int after = NextRandom();
    bool neighbours = false;
    for (std::uint32_t low = 0; low < 0x20000 && !neighbours; ++low) {
        // The value is bits 16-30 of the state: try every other bit.
        PortRandom probe((std::uint32_t(before) << 16) | (low & 0xFFFF) | (low >> 16) << 31);
        neighbours = probe.Next() == after;
    }
    EXPECT_TRUE(neighbours);
}

TEST(SmokeDrawing, ASpriteShowsTheImageSquareAroundItsPuff) {
    auto sprites = std::make_unique<SmokeSprites>();
    const EffectView view = ViewAlongZ();
    ASSERT_TRUE(sprites->Add(view, {10, 20, 30}, 2.0f, 1.0f, 0.5f, 0.0f, 0.8f));
    const gfx::Im3DVertex* v = sprites->vertices();
    // Corners C - 3hR - hU, C + hR - hU, C + hR + 3hU; texture (-1, 1), (1, 1), (1, -1).
    EXPECT_EQ(v[0].position.x, 4.0f);
    EXPECT_EQ(v[0].position.y, 18.0f);
    EXPECT_EQ(v[1].position.x, 12.0f);
    EXPECT_EQ(v[2].position.y, 26.0f);
    EXPECT_EQ(v[2].position.z, 30.0f);
    EXPECT_EQ(v[0].u, -1.0f);
    EXPECT_EQ(v[2].v, -1.0f);
    EXPECT_EQ(v[0].colour, 0xCCFF8000u);  // 0.8 x 255 + 0.5 = 204, 0.5 x 255 + 0.5 = 128
}

TEST(SmokeDrawing, FortyBurstsAtAHugeDetailStayWithinTheVertexCap) {
    Smoke smoke;
    smoke.effects->Reset(1e6f);
    for (int n = 0; n < game::kMaxBursts; ++n) smoke.effects->StartBurst({float(n), 0, 50}, 2.0f);
    for (int n = 0; n < game::kMaxColumns; ++n) smoke.effects->StartColumn({float(n), 0, 80}, 1.0f, true);
    smoke.effects->Age(2.0f);
    smoke.Draw();
    EXPECT_EQ(smoke.sprites->vertexCount(), 9999) << "3333 whole triangles";
}

}  // namespace
