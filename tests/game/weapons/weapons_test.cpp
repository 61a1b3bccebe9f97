// The weapons over a flat map and a stand-in game: falling bombs, expiring
// bullets, blast shares, per-step plane hits, traced bullet impacts, the
// slot ring, and the ordnance table's reading.

#include <gtest/gtest.h>

#include <memory>

#include "framework/factory.h"
#include "game/landscape/itw_landscape.h"
#include "game/landscape/map_settings.h"
#include "game/objects/itw_object.h"
#include "game/weapons/itw_weapons.h"
#include "game/weapons/ordnance.h"
#include "game/weapons/tw_weapons.h"
#include "game/weapons/weapons_state.h"
#include "gfx/core/world.h"
#include "tests/game/game_scene.h"
#include "tests/game/stand_in_game.h"

namespace {

using fixtures::StandInGame;
using fixtures::TestPlane;

// One simulated step as StepUntilClear counts it. Each Update adds 1/60 s to its clock, so the
// timing tests allow two steps of slack, about 0.033 s.
constexpr float kStep = 1.0f / 60.0f;

// Sets up the weapons in a temporary game folder. The folder is written and the working directory
// moved into it, so Init finds the ordnance table. Then either the flat landscape is loaded and
// its world shared, or a bare world is made. The destructor releases everything in reverse order.
struct WeaponsScene {
    fixtures::TempFolder folder;
    // Held by pointer so it is made only after the folder is written. Declared after folder, it is
    // destroyed before the folder is.
    std::unique_ptr<fixtures::WorkingFolder> cwd;
    // Members are built before the constructor body runs, so the game exists before any instance
    // is created.
    StandInGame game;
    ITwLandscape* landscape = nullptr;
    ITwWeapons* weapons = nullptr;
    gfx::World* world = nullptr;
    // Objects made by Object(). The destructor ends and releases them after the weapons.
    std::vector<ITwObject*> objects;

    explicit WeaponsScene(bool withLandscape = true) {
        fixtures::WriteFlatGameFolder(folder);
        cwd = std::make_unique<fixtures::WorkingFolder>(folder.path());
        weapons = CreateInstanceAs<ITwWeapons>(kClassTwWeapons, kIidTwWeapons);
        // Init reads the ordnance table from the working folder, so it must come after the move
        // into it. InitFailsWithoutTheOrdnanceTable shows it fails in an empty folder.
        EXPECT_EQ(weapons->Init(), kVeOk);
        if (withLandscape) {
            landscape = CreateInstanceAs<ITwLandscape>(kClassTwLandscape, kIidTwLandscape);
            EXPECT_EQ(landscape->Load("flat"), kVeOk);
            world = landscape->GetWorld();
            // Only this branch hands the weapons a landscape. The bomb and dirt tests, which
            // expect ground impacts, rely on it.
            weapons->SetProperty(kPropLandscape, landscape);
        } else {
            // A box 200000 units across. A bullet flying up from the origin for ten seconds never
            // leaves it, so it is freed only by expiry.
            const gfx::BBox box = {{100000, 100000, 100000}, {-100000, -100000, -100000}};
            world = gfx::CreateWorld(&box);
        }
        weapons->SetProperty(kPropWorld, world);
    }
    ~WeaponsScene() {
        // The weapons end before the objects and the world they reference are torn down.
        weapons->End();
        weapons->Release();
        for (ITwObject* object : objects) {
            object->End();
            object->Release();
        }
        // The landscape owns its world, so only the bare world of the other branch is destroyed
        // directly.
        if (landscape) {
            landscape->End();
            landscape->Release();
        } else {
            gfx::DestroyWorld(world);
        }
    }

    // A TwObject with a cube model in the world.
    ITwObject* Object(gfx::V3d at, float half = 1, std::int32_t typeFlags = 0, float endurance = 1e6f) {
        // Identifiers start at 100 and follow creation order. The default endurance of 1e6 keeps
        // the object alive unless a test lowers it or DamageTaken probes it.
        ITwObject* object = CreateInstanceAs<ITwObject>(kClassTwObject, kIidTwObject);
        object->Init(nullptr);
        object->SetProperty(kPropWorld, world);
        object->SetProperty(kPropModel, fixtures::CubeClump(half, at));
        SetObjectInt(object, kPropTypeFlags, typeFlags);
        SetObjectInt(object, kPropIdentifier, int(objects.size()) + 100);
        object->SetProperty(kPropEndurance, &endurance);
        objects.push_back(object);
        return object;
    }

    void Fire(int kind, gfx::V3d at, gfx::V3d heading, ITwObject* owner = nullptr) {
        // The launch frame's at is the heading. Up is +z when the heading has a y part and +y
        // otherwise, so it is never parallel to the axis headings used here. Example: heading {0,
        // -1, 0} gives up {0, 0, 1} and right = up x at = {1, 0, 0}.
        gfx::Matrix launch = gfx::IdentityMatrix();
        launch.pos = at;
        launch.at = heading;
        launch.up = heading.y != 0 ? gfx::V3d{0, 0, 1} : gfx::V3d{0, 1, 0};
        launch.right = gfx::Cross(launch.up, launch.at);
        ASSERT_EQ(weapons->Fire(kind, &launch, nullptr, owner), kVeOk);
    }
    // Steps until nothing flies or the time runs out; the seconds taken.
    float StepUntilClear(float limit) {
        float t = 0;
        // Stops at the limit even if something still flies. A returned value near the limit
        // therefore means a projectile outlived it.
        while (game::ProjectilesInFlight(weapons) > 0 && t < limit) {
            // Called before each Update so the step starts with previous positions recorded;
            // TracerPosition blends from such a previous position.
            weapons->KeepPreviousPositions();
            weapons->Update();
            t += kStep;
        }
        return t;
    }
};


// The damage an object took, found as the endurance at which it turns
// dead (the common part answers IsDead as damage > endurance).
float DamageTaken(ITwObject* object) {
    // Bisects the endurance. A dead object means its damage exceeds mid, so lo rises; an alive one
    // means hi falls. Sixty halvings of 1e6 go past float precision. Example: damage 42 is alive
    // at 500000, 250000 and so on, until lo and hi meet at 42. The endurance is left at the last
    // mid.
    float lo = 0, hi = 1e6f;
    for (int i = 0; i < 60; ++i) {
        float mid = (lo + hi) / 2;
        object->SetProperty(kPropEndurance, &mid);
        (object->IsDead() ? lo : hi) = mid;
    }
    return hi;
}

// The bomb is fired level along +z from 100 units up and falls to the ground. The clock stops when
// it is freed, and its single explosion sprite is checked for height.
TEST(Weapons, ABombDroppedFromAHundredUnitsLandsAfterAbout1_83Seconds) {
    WeaponsScene scene;
    scene.Fire(game::kOrdnanceBomb, {500, 100, 500}, {0, 0, 1});
    const float landed = scene.StepUntilClear(5);
    EXPECT_NEAR(landed, 1.83f, 0.03f);
    EXPECT_EQ(scene.game.EmittedInto(game::kParticlesMaroon), 1) << "the explosion sprite";
    EXPECT_GT(scene.game.EmittedInto(game::kParticlesSmoke), 20) << "its smoke trail";
    for (const auto& e : scene.game.emitted)
        if (e.system == game::kParticlesMaroon) {
            EXPECT_NEAR(e.head.position.y, 4.0f, 0.01f) << "4 units above the ground";
        }
}

// With no landscape and no box edge nearby, only the bullet's lifetime frees it, within two steps
// of ten seconds. It emits nothing on expiry.
TEST(Weapons, ABulletThatHitsNothingExpiresAfterTenSeconds) {
    WeaponsScene scene(false);
    scene.Fire(game::kOrdnanceBullet, {0, 0, 0}, {0, 1, 0});
    const float gone = scene.StepUntilClear(20);
    EXPECT_NEAR(gone, 10.0f, 2 * kStep);
    EXPECT_TRUE(scene.game.emitted.empty());
}

// Starting five units from the edge, the bullet is gone within two steps, long before its lifetime
// or any ground hit.
TEST(Weapons, AProjectileLeavingTheWorldIsFreedAtOnce) {
    WeaponsScene scene;
    // The flat world's box ends at x = 1000.
    scene.Fire(game::kOrdnanceBullet, {995, 50, 500}, {1, 0, 0});
    EXPECT_LE(scene.StepUntilClear(1), 2 * kStep);
}

// The bystander stands as far from the impact as the launcher, so the ratio isolates the owner's
// cut. The launcher should take 0.05 x 42 = 2.1.
TEST(Weapons, ARocketsBlastGivesItsOwnLauncherFivePercent) {
    WeaponsScene scene;
    ITwObject* launcher = scene.Object({500, 5, 500});
    ITwObject* bystander = scene.Object({505, 0, 500});  // as far from the impact, off the rocket's path
    scene.Fire(game::kOrdnanceRocket, {500, 5, 500}, {0, -1, 0}, launcher);
    scene.StepUntilClear(1);
    const float own = DamageTaken(launcher);
    const float other = DamageTaken(bystander);
    // Guards the division below against a zero share.
    ASSERT_GT(other, 0);
    EXPECT_NEAR(own / other, 0.05f, 0.001f);
    // (12 - 5) x 72 / 12 = 42 to the bystander.
    EXPECT_NEAR(other, 42.0f, 0.5f);
}

// Two bullets at x = 0 and 1 move 7 units a step along z. Their squared distances stay under 900
// at z = -3, 4, 11, 18 and 25 (625 + 1 = 626), then z = 32 gives 1024. Five steps of two hits make
// 10, each hit worth 2 damage.
TEST(Weapons, BulletsInsideAPlanesReachDamageItEveryStep) {
    WeaponsScene scene(false);
    // Reach 30 x 30: inside while the squared distance is below 900.
    TestPlane plane({0, 0, 0}, 30, (1 << 4) | (1 << 8));  // two of the probed groups: counted once
    // The plane sits in both probed groups, yet each bullet counts one hit per step.
    scene.game.groups[4].push_back(&plane);
    scene.game.groups[8].push_back(&plane);
    scene.Fire(game::kOrdnanceBullet, {0, 0, -10}, {0, 0, 1});
    scene.Fire(game::kOrdnanceBullet, {1, 0, -10}, {0, 0, 1});
    scene.weapons->Update();  // both at z = -3
    EXPECT_EQ(plane.hits, 2);
    scene.weapons->Update();  // both at z = +4, still inside
    EXPECT_EQ(plane.hits, 4);
    EXPECT_FLOAT_EQ(plane.damage, 8.0f);
    for (int i = 0; i < 10; ++i) scene.weapons->Update();
    EXPECT_EQ(plane.hits, 10) << "inside at z = 11, 18 and 25 too, then past it";
}

TEST(Weapons, ABulletTracedAtLaunchHitsTheNearerOfTwoObjectsAndLeavesPlanesToTheStepTest) {
    WeaponsScene scene;
    ITwObject* far = scene.Object({500, 50, 700}, 3);
    ITwObject* nearer = scene.Object({500, 50, 620}, 3);
    ITwObject* planeModel = scene.Object({500, 50, 560}, 3, kTypeFlagPlane);
    // Endurance 1 is set after creation so that one bullet's damage decides death.
    for (ITwObject* object : {far, nearer, planeModel}) {
        const float endurance = 1;
        object->SetProperty(kPropEndurance, &endurance);
    }
    // Along +z from z = 500 the bullet passes the plane model at 560, then nearer at 620, then far
    // at 700. The trace ignores the plane and stops at the first other object.
    scene.Fire(game::kOrdnanceBullet, {500, 50, 500}, {0, 0, 1});
    scene.StepUntilClear(2);
    EXPECT_TRUE(nearer->IsDead()) << "took the bullet's 2 against endurance 1";
    EXPECT_FALSE(far->IsDead());
    EXPECT_FALSE(planeModel->IsDead()) << "planes are not in the traced path";
    EXPECT_EQ(scene.game.EmittedInto(game::kParticlesHit), 1);
    EXPECT_EQ(scene.game.EmittedInto(game::kParticlesMaroon), 0) << "no dirt: it hit an object";
}

TEST(Weapons, ABulletTracedIntoTheGroundSplashesDirt) {
    WeaponsScene scene;
    // Fired straight down, the trace meets the ground. Its dirt sprite sits 8 units up, where the
    // bomb's explosion sat at 4.
    scene.Fire(game::kOrdnanceBullet, {500, 50, 500}, {0, -1, 0});
    scene.StepUntilClear(1);
    ASSERT_EQ(scene.game.EmittedInto(game::kParticlesMaroon), 1);
    for (const auto& e : scene.game.emitted)
        if (e.system == game::kParticlesMaroon) {
            EXPECT_NEAR(e.head.position.y, 8.0f, 0.01f);
        }
}

TEST(Weapons, TheRingReusesBulletSlotsButNeverALiveBomb) {
    WeaponsScene scene(false);
    // The bomb starts 5000 up in a world without ground, so it is still alive while the bullets
    // fill the ring.
    scene.Fire(game::kOrdnanceBomb, {0, 5000, 0}, {0, 0, 1});
    // Ten more bullets than slots, yet the count stays at the slot total, so later bullets take
    // earlier bullets' slots.
    for (int i = 0; i < game::kProjectileSlots + 10; ++i) scene.Fire(game::kOrdnanceBullet, {0, 0, 0}, {0, 1, 0});
    EXPECT_EQ(game::ProjectilesInFlight(scene.weapons), game::kProjectileSlots);
    gfx::Matrix launch = gfx::IdentityMatrix();
    // Kinds outside the table are refused above and below the range: 9 and -1.
    EXPECT_EQ(scene.weapons->Fire(9, &launch, nullptr, nullptr), kVeFail) << "a kind the table lacks";
    EXPECT_EQ(scene.weapons->Fire(-1, &launch, nullptr, nullptr), kVeFail);
    // Reset frees every slot, the live bomb's included.
    EXPECT_EQ(scene.weapons->Reset(), kVeOk);
    EXPECT_EQ(game::ProjectilesInFlight(scene.weapons), 0);
}

TEST(Weapons, OneInstanceWhileHeld) {
    WeaponsScene scene(false);
    // While the scene holds the weapons, creating again hands back the same object, so only the
    // added reference is released.
    ITwWeapons* again = CreateInstanceAs<ITwWeapons>(kClassTwWeapons, kIidTwWeapons);
    EXPECT_EQ(again, scene.weapons);
    again->Release();
}

TEST(Weapons, InitFailsWithoutTheOrdnanceTable) {
    fixtures::TempFolder folder;
    fixtures::WorkingFolder cwd(folder.path());
    // The game is made so the classes exist; the only thing missing is the table in the empty
    // folder.
    StandInGame game;
    ITwWeapons* weapons = CreateInstanceAs<ITwWeapons>(kClassTwWeapons, kIidTwWeapons);
    EXPECT_EQ(weapons->Init(), kVeFail);
    weapons->Release();
}

TEST(Weapons, TracerPositionsBlendBetweenStepsUnlessTheyJumped) {
    struct Case {
        bool valid;
        gfx::V3d previous, now;
        float weight;
        gfx::V3d expected;
    };
    // The cases are a halfway blend, weight 0 giving previous, and a 199-unit move still blended
    // to 99.5. Then a 201-unit move is treated as a jump and returns now, and an invalid previous
    // also gives now.
    const Case cases[] = {
        {true, {0, 0, 0}, {10, 0, 0}, 0.5f, {5, 0, 0}},
        {true, {0, 0, 0}, {10, 0, 0}, 0.0f, {0, 0, 0}},
        {true, {0, 0, 0}, {199, 0, 0}, 0.5f, {99.5f, 0, 0}},
        {true, {0, 0, 0}, {201, 0, 0}, 0.5f, {201, 0, 0}},
        {false, {0, 0, 0}, {10, 0, 0}, 0.5f, {10, 0, 0}},
    };
    for (const Case& c : cases) {
        const gfx::V3d p = game::TracerPosition({c.valid, c.previous}, c.now, c.weight);
        // Every case moves along x only, so only x is compared.
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.now.x << " at " << c.weight;
    }
}

TEST(OrdnanceTable, ReadsUpToTenKindsWithOmittedNumbersAsZero) {
    fixtures::TempFolder folder;
    std::string text;
    // Twelve sections, each with damage 60. Only the second has blast 30, the rest have 0, and
    // none gives a release speed.
    for (int i = 1; i <= 12; ++i) text += "[ordinance" + std::to_string(i) + "]\nname=k" + std::to_string(i) + "\ndamage=60\nblast=" + (i == 2 ? "30" : "0") + "\n";
    folder.Write("ordinance.ini", text);
    fixtures::WorkingFolder cwd(folder.path());
    StandInGame game;  // registers the framework's classes
    IVeProperty* sheet = game::LoadPropertyFile("ordinance.ini");
    ASSERT_NE(sheet, nullptr);
    game::OrdnanceKind kinds[game::kMaxOrdnanceKinds];
    // Only ten kinds are read although twelve sections exist.
    EXPECT_EQ(game::ReadOrdnanceTable(sheet, kinds), 10);
    EXPECT_EQ(kinds[9].name, "k10");
    EXPECT_EQ(kinds[0].releaseSpeed, 0.0f);
    EXPECT_EQ(kinds[0].damage, 60.0f);
    // Kind 2's damage of 60 over its blast of 30 gives 2.
    EXPECT_EQ(kinds[1].damage, 2.0f) << "stored per unit of blast radius";
    sheet->Release();

    // Sections 1 and 3 are present and section 2 is absent.
    folder.Write("gap.ini", "[ordinance1]\nname=a\n[ordinance3]\nname=c\n");
    sheet = game::LoadPropertyFile("gap.ini");
    EXPECT_EQ(game::ReadOrdnanceTable(sheet, kinds), 1) << "reading stops at the first missing section";
    sheet->Release();
}

}  // namespace
