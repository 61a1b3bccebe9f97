// AI pilots flying the scout over the flat map of the plane tests, against
// stand-in targets: the walk, roaming, attacks, hit reactions, the battle
// area, leaving, shot-down planes and goal lists full of junk.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/ai/ai_pilot.h"
#include "game/settings/language.h"
#include "game/weapons/ordnance.h"
#include "game/weapons/weapons_state.h"
#include "gfx/core/world.h"
#include "tests/fixtures/log_capture.h"
#include "tests/game/ai/pilot_test_scene.h"
#include "tests/game/planes/plane_scene.h"

namespace {

using game::CommandPool;
using game::PilotCommand;
using pilot_test::AiScene;
using pilot_test::FirstCommand;
using pilot_test::Goal;
using pilot_test::List;
using pilot_test::Pilot;
using pilot_test::StubTarget;
using plane_test::Core;
using plane_test::kPlaneStep;

TEST(AiPilot, WalkFinishesAtDepthAndPassesOverUnknownTypes) {
    AiScene scene;
    TwPlaneInstanceRecord record = scene.Record({500, 0, 500});
    // Goal 64 makes no command, so the list holds 16 with its three children, then 32.
    for (const TwGoal& goal : {Goal(16), Goal(64), Goal(32, 0, 10, {500, 300, 2000})}) record.goals[record.goalCount++] = goal;
    ITwPlane* plane = scene.Place(record);
    EXPECT_EQ(List(plane), "16(17 18 19) 32");
    plane->Update();
    EXPECT_EQ(List(plane), "16(18 19) 32");  // 17 done: it alone went, and the walk stopped there

    // A command of a type the pilot does not know is pushed in front, with a kCmdRetaliateOn as
    // its child. Retaliation can only turn on if the walk goes past the unknown parent into its
    // child.
    PilotCommand unknown;
    unknown.type = 999;
    const int node = Pilot(plane).Push(unknown);
    PilotCommand retaliate;
    retaliate.type = game::kCmdRetaliateOn;
    Pilot(plane).Push(retaliate, node);
    EXPECT_FALSE(Pilot(plane).Retaliates());
    plane->Update();
    EXPECT_TRUE(Pilot(plane).Retaliates());
    // The finished child is gone, while the unknown 999 stays at the front of the list.
    EXPECT_EQ(List(plane), "999 16(18 19) 32");
    // Removing the 999 with its subtree leaves the take-off commands at the front again.
    Pilot(plane).Commands().Remove(node);

    // Full throttle until past cruise speed, then the nose up until flying.
    int steps = 0;
    // The cap of 1200 steps makes a take-off that never finishes fail the expectations below
    // instead of looping for ever.
    while (List(plane) != "32" && steps < 1200) {
        plane->Update();
        ++steps;
    }
    EXPECT_EQ(List(plane), "32");
    EXPECT_EQ(Core(plane).Body().state, game::kPlaneFlying);
    EXPECT_FLOAT_EQ(Core(plane).Body().throttle, 1);
}

TEST(AiPilot, PlaneWithoutGoalsRoamsTheWorldBox) {
    AiScene scene;
    // A flying plane with an empty goal table; after one update the pilot has made a single 32 on
    // its own.
    ITwPlane* plane = scene.Flying({500, 300, 500}, {});
    plane->Update();
    ASSERT_EQ(List(plane), "32");
    const gfx::BBox box = *gfx::GetWorldBox(scene.landscape->GetWorld());
    const PilotCommand first = FirstCommand(plane);
    // real is 100 squared, the radius within which the roam point counts as reached, kept squared
    // as the rules test shows for goal radii.
    EXPECT_FLOAT_EQ(first.real, 100 * 100);
    EXPECT_GE(first.point.x, box.inf.x);
    EXPECT_LE(first.point.x, box.sup.x);
    EXPECT_GE(first.point.z, box.inf.z);
    EXPECT_LE(first.point.z, box.sup.z);
    // Within 100 of it the next point is picked.
    const gfx::V3d here = ObjectMatrix(plane)->pos;
    // The point is moved 60 along x and 60 along z from the plane, about 84.9 away on those axes
    // and so inside the 100 radius; the next update must pick a new point.
    Pilot(plane).Commands().At(Pilot(plane).Commands().First()).point = {here.x + 60, 0, here.z + 60};
    plane->Update();
    ASSERT_EQ(List(plane), "32");
    EXPECT_NE(FirstCommand(plane).point.x, here.x + 60);
}

TEST(AiPilot, NegativeTargetFollowsTheNearestOfItsGroupEachStep) {
    AiScene scene;
    // Both stubs are in group 1 << 7 and the goal's target is -7. From (500, 300, 500) the left
    // one is about 224 away and the right one about 279, so the left is the nearest.
    StubTarget left(70, {400, 300, 700}, 1 << 7), right(71, {600, 300, 760}, 1 << 7);
    scene.game.Enlist(&left);
    scene.game.Enlist(&right);
    ITwPlane* plane = scene.Flying({500, 300, 500}, {Goal(112, -7)});
    plane->Update();
    EXPECT_GT(Core(plane).Body().bank, 0);  // towards the left one (right vector +x)
    // At (400, 300, 1400) the left stub is about 905 away, farther than the right one, so the bank
    // must swap sides.
    left.matrix.pos = {400, 300, 1400};
    for (int i = 0; i < 3; ++i) plane->Update();  // the bank turns at most 4.5 a step
    EXPECT_LT(Core(plane).Body().bank, 0);
}

TEST(AiPilot, AttackOnATargetThatDiesEndsInnerThenOuter) {
    AiScene scene;
    StubTarget target(50, {500, 300, 800}, 1 << 7);
    scene.game.Enlist(&target);
    // The attack is followed by a 32 so the test can see what is left once the attack ends.
    ITwPlane* plane = scene.Flying({500, 300, 500}, {Goal(112, 50), Goal(32, 0, 10, {100, 300, 100})});
    plane->Update();
    EXPECT_EQ(List(plane), "112(113) 32");
    // A dead target ends the child 113 on the next update and the 112 one update later, one level
    // per step.
    target.dead = true;
    plane->Update();
    EXPECT_EQ(List(plane), "112 32");
    plane->Update();
    EXPECT_EQ(List(plane), "32");
}

TEST(AiPilot, GunsFireOnlyLinedUpAndInRange) {
    // A target position and whether bullets should have been fired at it from (500, 300, 500),
    // with the plane heading +z.
    struct Case {
        gfx::V3d target;
        bool fires;
    };
    const Case cases[] = {
        {{500, 300, 700}, true},   // ahead, 200
        {{500, 300, 850}, false},  // ahead, 350
        {{600, 300, 600}, false},  // ahead to the side: a below 0.8
        {{500, 300, 300}, false},  // behind
    };
    for (const Case& c : cases) {
        AiScene scene;
        StubTarget target(50, c.target, 1 << 7);
        scene.game.Enlist(&target);
        ITwPlane* plane = scene.Flying({500, 300, 500}, {Goal(112, 50)});
        // Twenty updates give the pilot time to aim before the bullet count is read; each case has
        // a fresh scene, so counts never carry over.
        for (int i = 0; i < 20; ++i) plane->Update();
        EXPECT_EQ(scene.game.weapons.fired[game::kOrdnanceBullet] > 0, c.fires) << c.target.x << " " << c.target.z;
    }
}

TEST(AiPilot, GiveUpTimeEndsAnAttackFromBehind) {
    AiScene scene;
    StubTarget target(50, {500, 300, 200}, 1 << 7);
    scene.game.Enlist(&target);
    // Goal 304 carries the give-up time 0.25, which the pilot already holds after placing, before
    // any update.
    ITwPlane* plane = scene.Flying({500, 300, 500}, {Goal(304, 0, 0.25f), Goal(112, 50)});
    EXPECT_FLOAT_EQ(Pilot(plane).GiveUpTime(), 0.25f);
    plane->Update();  // the 304 runs
    EXPECT_EQ(List(plane), "112(113)");
    int steps = 0;
    // Counts how many updates the attack on a target behind the plane survives; the cap of 100
    // keeps a give-up that never comes from hanging the test.
    while (List(plane) == "112(113)" && steps < 100) {
        plane->Update();
        ++steps;
    }
    EXPECT_LE(steps, 17);  // just over 0.25 s behind
    EXPECT_EQ(List(plane), "112");
}

TEST(AiPilot, HitsJinkWithoutRetaliationAndAttackWithIt) {
    AiScene scene;
    // The enemy is in group 1 << 9 and the friendly in 1 << 8. Their ids, 60 and 61, are what
    // Damage names as the attacker.
    StubTarget enemy(60, {500, 300, 300}, 1 << 9), friendly(61, {520, 300, 300}, 1 << 8);
    scene.game.Enlist(&enemy);
    scene.game.Enlist(&friendly);
    ITwPlane* plane = scene.Flying({500, 300, 500}, {Goal(32, 0, 10, {500, 300, 900})});
    // Without a 304 goal, a hit makes the plane jink: a 96 with a 0.5 s timer goes in front of its
    // 32.
    plane->Damage(1, 60);
    EXPECT_EQ(List(plane), "96 32");
    EXPECT_FLOAT_EQ(FirstCommand(plane).timer, 0.5f);
    plane->Damage(1, 60);
    EXPECT_EQ(List(plane), "96 32");  // nothing on a running 96
    // Both hits add to the recent damage sum, and each sends one event to attacker 60 carrying 1
    // << 8.
    EXPECT_NEAR(Pilot(plane).RecentDamage(), 2, 1e-5f);
    ASSERT_EQ(enemy.events.size(), 2u);
    EXPECT_EQ(enemy.events[0].kind, game::kEventFriendlyHit);
    EXPECT_EQ(enemy.events[0].data, 1u << 8);

    // With a 304 run first, a hit from an enemy brings an attack on the hitter instead of a 96.
    ITwPlane* angry = scene.Flying({300, 300, 500}, {Goal(304), Goal(32, 0, 10, {500, 300, 900})});
    angry->Update();
    angry->Damage(1, 61);  // a friend: no attack
    EXPECT_EQ(List(angry), "32");
    angry->Damage(1, 60);
    EXPECT_EQ(List(angry), "112(113) 32");
    EXPECT_EQ(FirstCommand(angry).target, 60);
    // A further hit from 60 leaves the running attack alone rather than stacking a second one.
    angry->Damage(1, 60);
    EXPECT_EQ(List(angry), "112(113) 32");
    // The friend's earlier hit sent one event to the friend.
    EXPECT_EQ(friendly.events.size(), 1u);
    angry->Damage(1, 0);  // no attacker: nothing but the sum
    EXPECT_EQ(List(angry), "112(113) 32");
}

TEST(AiPilot, FriendlyHitBreaksAway) {
    AiScene scene;
    ITwPlane* plane = scene.Flying({500, 300, 500}, {Goal(32, 0, 10, {500, 300, 900})});
    InputEvent event = {};
    event.kind = game::kEventFriendlyHit;
    event.data = 1 << 9;  // the other side: not a friend
    plane->HandleEvent(&event);
    EXPECT_EQ(List(plane), "32");
    // With bit 8 added, the mask counts as friendly. The plane breaks away with a 96 of 1 s, twice
    // the jink after a hit, and a second event while it runs adds nothing.
    event.data = (1 << 8) | (1 << 3);
    plane->HandleEvent(&event);
    EXPECT_EQ(List(plane), "96 32");
    EXPECT_FLOAT_EQ(FirstCommand(plane).timer, 1.0f);
    plane->HandleEvent(&event);
    EXPECT_EQ(List(plane), "96 32");
}

TEST(AiPilot, RocketAttackOutOfRoundsTurnsToGuns) {
    // Zero and two rounds with the same setup: the plane at 150 with speed 60, its nose 0.6 down
    // towards a ground target 200 ahead along z.
    for (int rounds : {0, 2}) {
        AiScene scene;
        StubTarget target(50, {500, 0, 700}, 1 << 7);
        scene.game.Enlist(&target);
        TwPlaneInstanceRecord record = scene.Record({500, 150, 500});
        record.ordnanceType = kLoadRockets;
        record.ordnanceCount = rounds;
        record.goals[record.goalCount++] = Goal(128, 50);
        ITwPlane* plane = scene.Place(record);
        Core(plane).Body().state = game::kPlaneFlying;
        Core(plane).Body().speed = 60;
        scene.Aim(plane, {0, -0.6f, 0.8f});
        plane->Update();
        if (rounds == 0) {
            // With no rockets, the 128 gives way to a 32 at the plane's own height 150 with radius
            // 40, kept squared, followed by a 112.
            EXPECT_EQ(List(plane), "32 112");
            EXPECT_NEAR(FirstCommand(plane).point.y, 150, 1e-3f);
            EXPECT_FLOAT_EQ(FirstCommand(plane).real, 40 * 40);
        } else {
            EXPECT_EQ(List(plane), "128");  // waiting out the pause is no reason to give up
        }
    }
}

TEST(AiPilot, BomberReleasesOntoALoneTarget) {
    AiScene scene;
    StubTarget target(50, {500, 0, 900}, 1 << 7);
    scene.game.Enlist(&target);
    ITwPlane* plane = scene.Flying({500, 150, 300}, {Goal(144, 50)});
    Core(plane).Body().speed = 80;
    Core(plane).Body().throttle = 0.9f;
    int steps = 0;
    // Steps until the first bomb leaves, with a cap of 1200.
    while (scene.game.weapons.fired[game::kOrdnanceBomb] == 0 && steps < 1200) {
        plane->Update();
        ++steps;
    }
    ASSERT_GT(scene.game.weapons.fired[game::kOrdnanceBomb], 0);
    // The bomb's path as the weapons step it.
    gfx::V3d position = scene.game.weapons.launch[game::kOrdnanceBomb].pos;
    gfx::V3d velocity = scene.game.weapons.launchVelocity[game::kOrdnanceBomb];
    // The fall is integrated with the weapons' gravity and step until the bomb reaches height 0,
    // with a cap of 6000 steps. It must land within 30 of (500, 900) on x and z.
    for (int i = 0; i < 6000 && position.y > 0; ++i) {
        velocity.y -= game::kBombGravity * kPlaneStep;
        position = gfx::Add(position, gfx::Scale(velocity, kPlaneStep));
    }
    const float dx = position.x - 500, dz = position.z - 900;
    EXPECT_LT(std::sqrt(dx * dx + dz * dz), 30) << position.x << " " << position.z;
}

TEST(AiPilot, PlayerInTheBorderZoneIsTurnedBackAndWarned) {
    AiScene scene;
    const gfx::BBox box = *gfx::GetWorldBox(scene.landscape->GetWorld());
    ITwPlane* plane =
        scene.Flying({box.inf.x + 100, 300, 500}, {Goal(368)}, 1 << 8, kTypeFlagPlane | kTypeFlagPlayer);
    EXPECT_EQ(List(plane), "");  // no goal commands for a player
    plane->Update();
    ASSERT_EQ(List(plane), "96");
    EXPECT_FLOAT_EQ(FirstCommand(plane).timer, 1.25f);
    // The turn-back point is 700 inside the edge, as in the rules test's border cases.
    EXPECT_FLOAT_EQ(FirstCommand(plane).point.x, box.inf.x + 700);
    // Each turn-back lasts 1.25 s; still in the zone, the next follows.
    float lowest = 2;
    // Over these 77 updates one turn-back runs its timer nearly to zero and a fresh one starts
    // above 1.2, with a 96 in front throughout.
    for (int i = 0; i < 77; ++i) {
        plane->Update();
        ASSERT_EQ(List(plane), "96");
        lowest = std::fmin(lowest, FirstCommand(plane).timer);
    }
    EXPECT_LT(lowest, 0.02f);
    EXPECT_GT(FirstCommand(plane).timer, 1.2f);
    // The warning is counted through the scene's list of centred texts: one text at 160 with the
    // returntobattle string.
    plane->DrawHud(nullptr);
    ASSERT_EQ(scene.game.centredTexts.size(), 1u);
    EXPECT_EQ(scene.game.centredTexts[0].first, 160);
    EXPECT_EQ(scene.game.centredTexts[0].second, game::GameString("returntobattle"));
    // An AI plane at the same place adds no text.
    ITwPlane* ai = scene.Flying({box.inf.x + 100, 300, 500}, {});
    ai->DrawHud(nullptr);
    EXPECT_EQ(scene.game.centredTexts.size(), 1u);  // players only
}

TEST(AiPilot, LeavingTheWorldBox) {
    for (int group : {8, 9}) {
        AiScene scene;
        const gfx::BBox box = *gfx::GetWorldBox(scene.landscape->GetWorld());
        // 160 past the east side of the box: after one update the plane counts as gone, is moved
        // farther out and has its throttle cut.
        const float outside = box.sup.x + 160;
        ITwPlane* plane = scene.Flying({outside, 300, 500}, {Goal(32, 0, 10, {500, 300, 500})}, 1 << group);
        plane->Update();
        EXPECT_TRUE(Pilot(plane).HasLeft());
        EXPECT_GT(ObjectMatrix(plane)->pos.x, outside);
        EXPECT_FLOAT_EQ(Core(plane).Body().throttle, 0);
        // On leaving, IsDead reports 1 for group 1 << 9 and 0 for group 1 << 8.
        EXPECT_EQ(plane->IsDead(), group == 9 ? 1 : 0);
    }
}

TEST(AiPilot, LeavingForAWhileAndForGood) {
    AiScene scene;
    // Goal 352 takes the plane out of the world for 0.1 s, then 368 takes it out for good.
    ITwPlane* plane = scene.Flying({500, 300, 500}, {Goal(352, 0, 0.1f), Goal(368)});
    gfx::Clump* model = Core(plane).Part().Model();
    gfx::Clump* shadow = Core(plane).Shadow();
    ASSERT_NE(gfx::GetClumpWorld(model), nullptr);
    plane->Update();
    EXPECT_EQ(gfx::GetClumpWorld(model), nullptr);
    // Shadow may return none, so the shadow is checked only when there is one.
    if (shadow) {
        EXPECT_EQ(gfx::GetClumpWorld(shadow), nullptr);
    }
    // At most six updates for the 0.1 s absence to run out and the model to come back.
    for (int i = 0; i < 6 && List(plane) != "368"; ++i) plane->Update();
    EXPECT_EQ(List(plane), "368");
    EXPECT_NE(gfx::GetClumpWorld(model), nullptr);
    if (shadow) {
        EXPECT_NE(gfx::GetClumpWorld(shadow), nullptr);
    }
    EXPECT_EQ(plane->IsDead(), 0);
    // The 368 then runs: IsDead goes from 0 to 2 and the model leaves the world again.
    plane->Update();
    EXPECT_EQ(plane->IsDead(), 2);
    EXPECT_EQ(gfx::GetClumpWorld(model), nullptr);
}

TEST(AiPilot, ShotDownPlaneKeepsItsSpinToTheGround) {
    AiScene scene;
    ITwPlane* plane = scene.Flying({500, 200, 500}, {Goal(32, 0, 10, {500, 300, 900})});
    for (int i = 0; i < 5; ++i) plane->Update();
    // Damage of 100 with no attacker shoots the plane down at once: spinning, with every command
    // cleared.
    EXPECT_EQ(plane->Damage(100, 0), kVeOk);
    EXPECT_EQ(Core(plane).Body().state, game::kPlaneSpinning);
    EXPECT_EQ(List(plane), "");
    int steps = 0;
    // The cap of 3600 steps ends the loop if the plane never reaches the ground; from 200 up it
    // must end destroyed.
    while (Core(plane).Body().state == game::kPlaneSpinning && steps < 3600) {
        plane->Update();
        ++steps;
        // The flight model's spin (200 degrees a second, wrapped past 90),
        // nothing written by the pilot.
        ASSERT_EQ(List(plane), "") << steps;
    }
    EXPECT_EQ(Core(plane).Body().state, game::kPlaneDestroyed);
}

TEST(AiPilot, FormationOffsetIsTakenAtTheFirstRun) {
    AiScene scene;
    ITwPlane* leader = scene.Flying({500, 300, 500}, {Goal(32, 0, 10, {500, 300, 900})});
    const std::int32_t leaderId = ObjectIdentifier(leader);
    // Goal 48 names the leader by its object id. The wingman starts 20 along x and -20 along z
    // from the leader, while the goal's point is 50 higher.
    ITwPlane* wing = scene.Flying({520, 300, 480}, {Goal(48, leaderId, 0, {520, 350, 480})});
    wing->Update();
    const gfx::V3d offset = FirstCommand(wing).point;
    EXPECT_NEAR(offset.x, 20, 1e-3f);
    EXPECT_NEAR(offset.y, 0, 1e-3f);  // the height difference dropped
    EXPECT_NEAR(offset.z, -20, 1e-3f);
    // Once the leader is shot down, the formation ends on the wingman's next update and a roaming
    // 32 takes its place.
    leader->Damage(100, 0);
    wing->Update();
    EXPECT_EQ(List(wing), "32");  // formation over: roaming
}

TEST(AiPilot, FormationTurnsItsOffsetWithTheLeaderAndMatchesSpeed) {
    AiScene scene;
    StubTarget leader(80, {500, 300, 500}, 1 << 8, kTypeFlagPlane);
    scene.game.Enlist(&leader);
    // The point (700, 300, 500) is 200 along the stub's right vector (+x) from the leader. The
    // wingman at (600, 300, 300) sees it ahead and to the right.
    ITwPlane* wing = scene.Flying({600, 300, 300}, {Goal(48, 80, 0, {700, 300, 500})});
    // The throttle starts below full so the test can see the pilot open it.
    Core(wing).Body().throttle = 0.7f;
    wing->Update();
    EXPECT_LT(Core(wing).Body().bank, 0);  // (700, 300, 500): ahead to the right
    // The leader without speed: the wingman opens the throttle (e = -60).
    EXPECT_FLOAT_EQ(Core(wing).Body().throttle, 1);
    // The leader turns to fly along +x, its right vector now -z: the offset
    // of 200 along its right puts the point at (500, 300, 300), to the left.
    leader.matrix.at = {1, 0, 0};
    leader.matrix.right = {0, 0, -1};
    for (int i = 0; i < 3; ++i) wing->Update();  // the bank turns at most 4.5 a step
    EXPECT_GT(Core(wing).Body().bank, 0);
}

TEST(AiPilot, AppearAndWaitForATarget) {
    AiScene scene;
    StubTarget scout(70, {0, 300, 0}, 1 << 9, kTypeFlagPlane);
    scene.game.Enlist(&scout);
    TwPlaneInstanceRecord record = scene.Record({500, 0, 500});
    // 352 holds the plane out of the world for 100 s, 288 waits for target 70 within 50 of (800,
    // 300, 800), and 256 places the plane at (600, 400, 900).
    for (const TwGoal& goal : {Goal(352, 0, 100), Goal(288, 70, 50, {800, 300, 800}), Goal(256, 0, 0, {600, 400, 900})})
        record.goals[record.goalCount++] = goal;
    ITwPlane* plane = scene.Place(record);
    plane->Update();  // out of the world for 100 s
    // The 352 is removed by hand so the test need not wait 100 s; the model stays out of the world
    // until the 288 is met.
    Pilot(plane).Commands().Remove(Pilot(plane).Commands().First());
    gfx::Clump* model = Core(plane).Part().Model();
    EXPECT_EQ(gfx::GetClumpWorld(model), nullptr);
    for (int i = 0; i < 10; ++i) plane->Update();
    EXPECT_EQ(List(plane), "288 256");  // the target is not there yet
    EXPECT_EQ(gfx::GetClumpWorld(model), nullptr);
    // The scout is now 10 off on x and 30 off on z, and 200 below the point.
    scout.matrix.pos = {790, 100, 830};  // within 50 on x and z: height does not count
    plane->Update();
    EXPECT_EQ(List(plane), "256");
    EXPECT_NE(gfx::GetClumpWorld(model), nullptr);
    // The next update runs the 256: the plane is put at (600, 400, 900) and flown one step at full
    // throttle.
    plane->Update();
    const game::FlightBody& body = Core(plane).Body();
    EXPECT_EQ(body.state, game::kPlaneFlying);
    EXPECT_FLOAT_EQ(body.throttle, 1);
    EXPECT_NEAR(body.display.pos.z, 900, 3);  // placed, then one step of flight
    EXPECT_NEAR(body.display.pos.y, 400, 3);
}

TEST(AiPilot, EscortTurnsOnEnemiesNearTheEscortedAndDropsAStrayChase) {
    AiScene scene;
    StubTarget bomber(80, {500, 300, 500}, 1 << 8, kTypeFlagPlane);
    StubTarget raider(81, {500, 300, 900}, 1 << 9, kTypeFlagPlane);
    scene.game.Enlist(&bomber);
    scene.game.Enlist(&raider);
    // Goal 336 escorts object 80 with radius 200.
    ITwPlane* escort = scene.Flying({480, 300, 480}, {Goal(336, 80, 200, {480, 300, 480})});
    escort->Update();
    EXPECT_EQ(List(escort), "336");  // the raider is 400 from the bomber
    // At (500, 300, 650) the raider is 150 from the bomber, inside the radius, so the escort gets
    // a child attack on 81.
    raider.matrix.pos = {500, 300, 650};
    escort->Update();
    EXPECT_EQ(List(escort), "336(112(113))");
    EXPECT_EQ(Pilot(escort).Commands().At(Pilot(escort).Commands().At(Pilot(escort).Commands().First()).firstChild).target,
              81);
    bomber.matrix.pos = {100, 300, 100};  // the escort is now far from its charge
    raider.matrix.pos = {500, 300, 2000};
    // With the escort far from the bomber and the raider far away, the child attack is dropped and
    // only the 336 is left.
    escort->Update();
    EXPECT_EQ(List(escort), "336");
}

TEST(AiPilot, OverfullListDropsPushesAndLogsOnce) {
    LogCapture log;
    AiScene scene;
    ITwPlane* plane = scene.Flying({500, 300, 500}, {});
    PilotCommand command;
    command.type = 999;
    // Ten pushes past kCapacity: the pool keeps kCapacity commands and logs the overflow once, not
    // ten times.
    for (int i = 0; i < CommandPool::kCapacity + 10; ++i) Pilot(plane).Push(command);
    EXPECT_EQ(Pilot(plane).Commands().Used(), CommandPool::kCapacity);
    EXPECT_EQ(log.CountContaining("command list full"), 1);
    // An update over a full pool must still run.
    plane->Update();
}

TEST(AiPilot, JunkGoalsAndZeroPlaneValuesFlyWithoutHarm) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The lists mix unknown types, out-of-range and negative targets, negative radii and timers,
    // and NaN or infinite points.
    const std::vector<TwGoal> junk[] = {
        {Goal(12345, 3), Goal(-16), Goal(112, 99999), Goal(128, -12), Goal(144, -100000), Goal(336, 7777, -5)},
        {Goal(32, 0, 0, {500, 300, 900}), Goal(32, 0, -50, {nan, 0, 0})},
        {Goal(96, 0, -1, {inf, 0, 0}), Goal(96, 0, 0), Goal(352, 0, -3), Goal(288, 99999, 0), Goal(48, -11)},
        {Goal(256, 0, 0, {nan, nan, nan}), Goal(336, -8, 0), Goal(112, -9), Goal(288, -8, -4)},
    };
    for (const std::vector<TwGoal>& goals : junk) {
        AiScene scene;
        std::vector<ITwPlane*> planes;
        for (int i = 0; i < 4; ++i) {
            // Four planes per list, alternating between groups 1 << 8 and 1 << 9.
            ITwPlane* plane = scene.Flying({300.0f + 100 * i, 300, 500}, goals, 1 << (8 + i % 2));
            game::FlightValues values = Core(plane).Settings().flight;
            // A highRoll of 0 holds the bank where it is (see LimitBankRate in the rules test).
            // backLength 0 is a further zero the plane must fly with.
            values.highRoll = 0;
            values.backLength = 0;
            plane->SetProperty(kPropFlightValues, &values);
            planes.push_back(plane);
        }
        for (int step = 0; step < 600; ++step)
            for (ITwPlane* plane : planes) plane->Update();
        // After 600 steps, every row of every plane's matrix must hold only finite numbers.
        for (ITwPlane* plane : planes) {
            const gfx::Matrix& m = *ObjectMatrix(plane);
            for (const gfx::V3d& v : {m.right, m.up, m.at, m.pos})
                EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        }
    }
}

}  // namespace
