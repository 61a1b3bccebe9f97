// Ground objects: the stage the damage reaches and its swap at the next
// update, destruction once (above the endurance) with its column, glow,
// burst, light and sounds through a recording effects service, the wreck
// glow's clamps, setting down on the fixture landscape, the owner value
// and the editor's pick, move and turn.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/ground/ground_damage.h"
#include "game/ground/ground_editor.h"
#include "gfx/core/intersect.h"
#include "platform/input/payloads.h"
#include "tests/fixtures/log_capture.h"
#include "tests/game/ground/ground_scene.h"

namespace {

using fixtures::GroundScene;

// Infinite and NaN inputs for GroundStage.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// An endurance of 30 and two damage models, giving three stages.
const char* const kHutIni = "[appearance]\ndff=hut.dff\ndamagedff1=hut1.dff\ndamagedff2=hut2.dff\n[physics]\nendurance=30\n";

void WriteHut(GroundScene& scene) { scene.WriteObject("hut", kHutIni, {"hut.dff", "hut1.dff", "hut2.dff"}); }

TEST(GroundStage, FollowsTheDamageShareOfTheEndurance) {
    struct Case {
        float damage, endurance;
        int stages, expected;
    };
    // In these cases the stage is the damage share of the endurance over the stages after the
    // first, rounded down and held at the last: 15 of 30 with three stages is stage 1, 10 of 30
    // with six stages is 1; with one or no stage it is 0.
    const Case cases[] = {
        {0, 30, 3, 0},     {14.9f, 30, 3, 0}, {15, 30, 3, 1},   {29.9f, 30, 3, 1},  {30, 30, 3, 2},
        {1e30f, 30, 3, 2}, {kInf, 30, 3, 2},  {10, 30, 6, 1},   {5, 30, 1, 0},      {5, 30, 0, 0},
        // an endurance of 0 or below shows the last stage once damaged
        {1, 0, 3, 2},      {0, 0, 3, 0},      {1, -5, 3, 2},    {kNaN, 30, 3, 0},   {1, kNaN, 3, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::GroundStage(c.damage, c.endurance, c.stages), c.expected)
            << c.damage << " of " << c.endurance << ", " << c.stages << " stages";
}

TEST(GroundObject, StagesFromDamageAndDestroyedOnlyAboveTheEndurance) {
    struct Case {
        float damage;
        int stage;
        bool dead;
    };
    // 30 already shows the last stage, but only damage past 30 destroys.
    const Case cases[] = {{14.9f, 0, false}, {15, 1, false}, {29.9f, 1, false}, {30, 2, false}, {30.1f, 2, true}};
    for (const Case& c : cases) {
        GroundScene scene;
        WriteHut(scene);
        ITwGroundObject* hut = scene.Place(scene.Archetype("hut"), {100, 50, 100});
        ASSERT_NE(hut, nullptr);
        EXPECT_EQ(hut->Damage(c.damage, 0), c.dead ? kVeOk : kVeFail) << c.damage;
        EXPECT_EQ(bool(hut->IsDead()), c.dead) << c.damage;
        // The column comes only with destruction.
        EXPECT_EQ(scene.effects.Count("column"), c.dead ? 1 : 0) << c.damage;
        gfx::Clump* shown = ObjectModel(hut);
        hut->Update();
        // The stage's model replaces the shown one only at the next Update, and only for a stage
        // other than 0.
        EXPECT_EQ(ObjectModel(hut) != shown, c.stage != 0) << c.damage << ": the stage's model at the next update";
    }
}

TEST(GroundObject, TheDestroyingHitShowsEverythingOnceAndLaterHitsOnlySound) {
    GroundScene scene;
    WriteHut(scene);
    ITwGroundObject* hut = scene.Place(scene.Archetype("hut"), {100, 50, 100});
    ASSERT_NE(hut, nullptr);
    // The position before any damage, for the column's position.
    const gfx::V3d at = ObjectMatrix(hut)->pos;

    // A hit that does not destroy makes one sound at 0.75.
    EXPECT_EQ(hut->Damage(29, 0), kVeFail);
    ASSERT_EQ(scene.effects.calls.size(), 1u);
    EXPECT_EQ(scene.effects.calls[0].what, "sound");
    EXPECT_EQ(scene.effects.calls[0].sound, "Sound\\BulletBuilding1.wav");
    EXPECT_FLOAT_EQ(scene.effects.calls[0].a, 0.75f);
    scene.effects.calls.clear();

    gfx::V3d centre, half;
    // The model's bounds are taken so the expected wreck light can be computed the same way.
    ASSERT_TRUE(gfx::ClumpBoundingBox(ObjectModel(hut), &centre, &half));
    // 29 plus 11 is 40, past the endurance of 30.
    EXPECT_EQ(hut->Damage(11, 0), kVeOk) << "29 -> 40 destroys";
    const auto& calls = scene.effects.calls;
    // The destroying hit records five effects in this order.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].what, "column");
    EXPECT_FLOAT_EQ(calls[0].a, 1.0f);
    EXPECT_FLOAT_EQ(calls[0].position.x, at.x);
    EXPECT_FLOAT_EQ(calls[0].position.y, at.y);
    EXPECT_EQ(calls[1].what, "wreck light");
    // The expected glow comes from the model's bounds and the object's own height.
    const game::WreckLight glow = game::WreckLightFor(centre, half, at.y);
    EXPECT_FLOAT_EQ(calls[1].a, glow.height);
    EXPECT_FLOAT_EQ(calls[1].b, glow.radius);
    EXPECT_FLOAT_EQ(calls[1].c, glow.intensity);
    EXPECT_EQ(calls[2].what, "burst");
    EXPECT_FLOAT_EQ(calls[2].a, 0.9f) << "0.03 x endurance 30";
    EXPECT_EQ(calls[3].what, "explosion light");
    EXPECT_FLOAT_EQ(calls[3].a, 0.9f);
    EXPECT_EQ(calls[4].what, "sound");
    EXPECT_EQ(calls[4].sound, "Sound\\ExplosionSmall.wav");
    EXPECT_FLOAT_EQ(calls[4].a, 1.0f);
    scene.effects.calls.clear();

    // After destruction a hit sounds as any other hit.
    EXPECT_EQ(hut->Damage(5, 0), kVeFail);
    ASSERT_EQ(scene.effects.calls.size(), 1u) << "a further hit only sounds";
    EXPECT_EQ(scene.effects.calls[0].sound, "Sound\\BulletBuilding1.wav");
    EXPECT_FLOAT_EQ(scene.effects.calls[0].a, 0.75f);
    // The recorded instance count is 4 for both sounds.
    EXPECT_EQ(scene.effects.instances["Sound\\BulletBuilding1.wav"], 4);
    EXPECT_EQ(scene.effects.instances["Sound\\ExplosionSmall.wav"], 4);
}

TEST(GroundObject, ASoftObjectSmokesWithoutGlow) {
    GroundScene scene;
    // soft=1 with an endurance of 10.
    scene.WriteObject("tent", "[appearance]\ndff=tent.dff\n[physics]\nendurance=10\nsoft=1\n", {"tent.dff"});
    ITwGroundObject* tent = scene.Place(scene.Archetype("tent"), {100, 50, 100});
    ASSERT_NE(tent, nullptr);
    EXPECT_TRUE(ObjectTypeFlags(tent) & kTypeFlagSoft);
    // 11 is past 10, so this hit destroys.
    EXPECT_EQ(tent->Damage(11, 0), kVeOk);
    // A soft object gets the soft column instead of the column and no wreck light, but still the
    // burst.
    EXPECT_EQ(scene.effects.Count("soft column"), 1);
    EXPECT_EQ(scene.effects.Count("column"), 0);
    EXPECT_EQ(scene.effects.Count("wreck light"), 0);
    EXPECT_EQ(scene.effects.Count("burst"), 1);
}

TEST(WreckLight, FromModelBoundsWithinTheClamps) {
    struct Case {
        gfx::V3d centre, half;
        float groundY;
        float height, radius, intensity;
    };
    // Each case gives the model's centre and half-size and the object's height, then the expected
    // light height, radius and intensity.
    const Case cases[] = {
        {{0, 10, 0}, {20, 10, 30}, 0, 24, 106, 1.2f},      // inside every range
        {{0, 1, 0}, {1, 1, 1}, 0, 6, 80, 0.8f},            // small: the lower clamps
        {{0, 200, 0}, {200, 100, 50}, 0, 60, 260, 2.0f},   // large: the upper clamps
        {{0, 55, 0}, {10, 5, 10}, 50, 14, 80, 0.8f},       // height above the object's own
        {{0, 0, 0}, {10, 1, 40}, 0, 6, 128, 1.6f},         // the wider of x and z counts
    };
    for (const Case& c : cases) {
        const game::WreckLight light = game::WreckLightFor(c.centre, c.half, c.groundY);
        EXPECT_FLOAT_EQ(light.height, c.height) << c.centre.y;
        EXPECT_FLOAT_EQ(light.radius, c.radius) << c.half.x;
        EXPECT_FLOAT_EQ(light.intensity, c.intensity) << c.half.x;
    }
}

TEST(GroundObject, DeadModelMakesTwoStagesSwappedAtTheNextUpdate) {
    GroundScene scene;
    // With deaddff given, the damagedff keys are not read: two stages, intact and wreck.
    scene.WriteObject("shed", "[appearance]\ndff=shed.dff\ndeaddff=wreck.dff\ndamagedff1=ignored.dff\n", {"shed.dff", "wreck.dff"});
    LogCapture log;
    ITwGroundObject* archetype = scene.Archetype("shed");
    ASSERT_NE(archetype, nullptr);
    EXPECT_TRUE(log.Has("ground object shed: 2 stages, endurance 30.0, flags 0")) << "damagedff keys are not read";
    ITwGroundObject* shed = scene.Place(archetype, {120, 50, 80});
    ASSERT_NE(shed, nullptr);
    const gfx::Matrix before = *ObjectMatrix(shed);
    gfx::Clump* intact = ObjectModel(shed);
    // The clump count shows later whether the wreck replaced the intact model or was added beside
    // it.
    const std::size_t clumps = scene.world->clumps.size();

    // 31 is past the default endurance of 30 and destroys.
    shed->Damage(31, 0);
    EXPECT_EQ(ObjectModel(shed), intact) << "the swap waits for Update";
    // Cleared so only what the Updates record is counted.
    scene.effects.calls.clear();
    shed->Update();
    gfx::Clump* wreck = ObjectModel(shed);
    ASSERT_NE(wreck, intact);
    EXPECT_EQ(wreck->world, scene.world);
    // The wreck sits in the same world, and the unchanged count shows the intact model left it.
    EXPECT_EQ(scene.world->clumps.size(), clumps);
    const gfx::Matrix* after = ObjectMatrix(shed);
    // The wreck keeps the intact model's position.
    EXPECT_FLOAT_EQ(after->pos.x, before.pos.x);
    EXPECT_FLOAT_EQ(after->pos.y, before.pos.y);
    EXPECT_FLOAT_EQ(after->pos.z, before.pos.z);
    shed->Update();
    // The second Update records no further sound.
    EXPECT_EQ(scene.effects.Count("sound"), 1) << "the breakage sound, once";
    EXPECT_EQ(ObjectModel(shed), wreck);
}

// Casts a vertical line from y 10000 to -10000 through the world and returns the highest hit, or
// NaN when nothing is hit.
float DirectGroundQuery(gfx::World* world, float x, float z) {
    gfx::Intersection line;
    line.type = gfx::kIntersectLine;
    line.line = {{x, 10000, z}, {x, -10000, z}};
    float y = std::numeric_limits<float>::quiet_NaN();
    auto note = [](gfx::Intersection* i, gfx::Sector*, gfx::CollisionTriangle*, float t, void* data) {
        float* out = static_cast<float*>(data);
        // t is the hit's fraction along the line, turned into a height.
        const float hit = i->line.start.y + (i->line.end.y - i->line.start.y) * t;
        // Keeps the highest of several hits.
        if (std::isnan(*out) || hit > *out) *out = hit;
        return i;
    };
    gfx::ForAllWorldIntersections(world, &line, note, &y);
    return y;
}

TEST(GroundObject, StandsOnTheLandscapeAndKeepsItsHeightOutsideIt) {
    GroundScene scene;
    WriteHut(scene);
    ASSERT_NE(scene.world, nullptr);
    // Placed at y 75, the hut is then set down on the ground below it.
    ITwGroundObject* hut = scene.Place(scene.Archetype("hut"), {300, 75, 400});
    ASSERT_NE(hut, nullptr);
    const float ground = DirectGroundQuery(scene.world, 300, 400);
    ASSERT_FALSE(std::isnan(ground));
    EXPECT_FLOAT_EQ(ObjectMatrix(hut)->pos.y, ground);

    const gfx::V3d outside = {-500, 123, -500};
    // Nothing lies below (-500, -500), so the given height of 123 stays.
    ASSERT_EQ(hut->SetProperty(kPropGroundPosition, &outside), kVeOk);
    EXPECT_FLOAT_EQ(ObjectMatrix(hut)->pos.y, 123.0f) << "no hit: the height stays";
    const gfx::V3d inside = {600, 123, 700};
    hut->SetProperty(kPropGroundPosition, &inside);
    // Inside the landscape the given 123 is replaced by the ground height.
    EXPECT_FLOAT_EQ(ObjectMatrix(hut)->pos.y, DirectGroundQuery(scene.world, 600, 700));
}

TEST(GroundObject, KeepsAnOwnerValue) {
    GroundScene scene;
    WriteHut(scene);
    ITwGroundObject* hut = scene.Place(scene.Archetype("hut"), {100, 0, 100});
    ASSERT_NE(hut, nullptr);
    int owner = 0;
    // Property 30 keeps the given pointer, and ObjectPointer reads the same pointer back.
    ASSERT_EQ(hut->SetProperty(30, &owner), kVeOk);
    EXPECT_EQ(ObjectPointer(hut, 30), &owner);
}

// Copies the point's three floats into a stored payload; the test frees each payload at the end.
InputEvent EditorEvent(std::uint16_t kind, gfx::V3d point) {
    const float xyz[3] = {point.x, point.y, point.z};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(xyz);
    return InputEvent{0, kind, sizeof(xyz), port::input::StorePayload({bytes, sizeof(xyz)})};
}

TEST(GroundObject, TheEditorPicksMovesAndTurnsIt) {
    GroundScene scene;
    WriteHut(scene);
    ITwGroundObject* hut = scene.Place(scene.Archetype("hut"), {100, 0, 100});
    ASSERT_NE(hut, nullptr);
    const float groundY = ObjectMatrix(hut)->pos.y;

    // An event without a point payload is not taken as a pick, whatever its kind.
    const InputEvent tick{3, game::kEditorPick, 0, 16};
    EXPECT_EQ(hut->HandleEvent(&tick), kVeFail) << "the timer tick is not a pick";
    // (150, 150) is about 70 from the hut across the ground, too far to pick it.
    const InputEvent far = EditorEvent(game::kEditorPick, {150, 0, 150});
    EXPECT_EQ(hut->HandleEvent(&far), kVeFail);
    // A move with nothing picked is refused and the position stays.
    const InputEvent moveUnpicked = EditorEvent(game::kEditorMove, {200, 0, 200});
    EXPECT_EQ(hut->HandleEvent(&moveUnpicked), kVeFail);
    EXPECT_FLOAT_EQ(ObjectMatrix(hut)->pos.x, 100.0f);

    const InputEvent pick = EditorEvent(game::kEditorPick, {112, groundY + 40, 112});  // 17 away across the ground
    EXPECT_EQ(hut->HandleEvent(&pick), kVeOk);
    // The move sets x and z from the point and drops y back to the ground.
    const InputEvent move = EditorEvent(game::kEditorMove, {200, 90, 250});
    EXPECT_EQ(hut->HandleEvent(&move), kVeOk);
    EXPECT_FLOAT_EQ(ObjectMatrix(hut)->pos.x, 200.0f);
    EXPECT_FLOAT_EQ(ObjectMatrix(hut)->pos.z, 250.0f);
    EXPECT_FLOAT_EQ(ObjectMatrix(hut)->pos.y, groundY) << "set down";

    // The heading point is 30 along the right vector: (230, y, 250).
    const InputEvent pickHeading = EditorEvent(game::kEditorPick, {236, groundY, 250});
    // 6 from the heading point picks the heading rather than the position.
    EXPECT_EQ(hut->HandleEvent(&pickHeading), kVeOk);
    const InputEvent turn = EditorEvent(game::kEditorMove, {200, groundY, 150});
    // The point lies straight along -z from (200, 250), so the hut turns to face it.
    EXPECT_EQ(hut->HandleEvent(&turn), kVeOk);
    const gfx::Matrix* m = ObjectMatrix(hut);
    EXPECT_NEAR(m->at.x, 0, 1e-5);
    EXPECT_NEAR(m->at.z, -1, 1e-5) << "faces the point";
    EXPECT_NEAR(m->right.y, 0, 1e-5);
    EXPECT_NEAR(m->up.y, 1, 1e-5);
    // Turning keeps the axes level and at right angles to one another.
    EXPECT_NEAR(gfx::Dot(m->right, m->at), 0, 1e-5);
    EXPECT_FLOAT_EQ(m->pos.x, 200.0f) << "turning keeps the position";
    // The tick carries no payload, so it is not freed.
    for (const InputEvent& e : {far, moveUnpicked, pick, move, pickHeading, turn}) port::input::FreePayload(e.data);
}

}  // namespace
