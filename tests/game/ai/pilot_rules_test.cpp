// The AI pilot's rules on their own: the command pool, the lists made from
// goal tables, steering, terrain avoidance, the bank limit, the bombs' fall
// and the battle area's zones.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/ai/battle_area.h"
#include "game/ai/goal_commands.h"
#include "game/ai/pilot_commands.h"
#include "game/ai/steering.h"
#include "game/weapons/weapons_state.h"
#include "tests/game/ai/pilot_test_scene.h"

namespace {

using namespace game;

using pilot_test::Describe;
using pilot_test::Goal;

TEST(PilotCommands, PoolPushesInFrontRemovesSubtreesAndDropsPastItsSize) {
    CommandPool pool;
    PilotCommand command;
    command.type = 1;
    // PushFront with kNoCommand puts a command at the top level in front of those already there,
    // so 2 ends up before 1.
    const int first = pool.PushFront(kNoCommand, command);
    command.type = 2;
    const int second = pool.PushFront(kNoCommand, command);
    command.type = 3;
    // Given a node, PushFront adds the command in front of that node's children; 4 goes under 3,
    // the first child of 1.
    pool.PushFront(first, command);
    command.type = 4;
    const int grandchild = pool.PushFront(pool.At(first).firstChild, command);
    EXPECT_EQ(Describe(pool, pool.First()), "2 1(3(4))");
    // Removing 1 frees its whole subtree, so Used drops from 4 to 1.
    EXPECT_TRUE(pool.Remove(first));
    EXPECT_EQ(Describe(pool, pool.First()), "2");
    EXPECT_EQ(pool.Used(), 1);
    EXPECT_FALSE(pool.Remove(grandchild));  // went with its parent
    // Indexes outside 0 to kCapacity - 1 are refused.
    EXPECT_FALSE(pool.Remove(-1));
    EXPECT_FALSE(pool.Remove(CommandPool::kCapacity));
    EXPECT_TRUE(pool.Remove(second));
    EXPECT_TRUE(pool.Empty());

    // After emptying, the pool takes exactly kCapacity commands. The next push returns kNoCommand,
    // sets Overflowed and leaves Used unchanged.
    for (int i = 0; i < CommandPool::kCapacity; ++i) ASSERT_NE(pool.PushFront(kNoCommand, command), kNoCommand);
    EXPECT_FALSE(pool.Overflowed());
    EXPECT_EQ(pool.PushFront(kNoCommand, command), kNoCommand);
    EXPECT_TRUE(pool.Overflowed());
    EXPECT_EQ(pool.Used(), CommandPool::kCapacity);
}

TEST(PilotCommands, GoalTablesGiveTheirLists) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each case names a goal table and the list Describe should give for it.
    struct Case {
        const char* name;
        std::vector<TwGoal> goals;
        const char* list;
    };
    const Case cases[] = {
        {"no goals", {}, ""},
        {"take-off then fly", {Goal(16), Goal(32, 0, 10)}, "16(17 18 19) 32"},
        {"goal 0 at the front", {Goal(112, 5), Goal(144, 6), Goal(368)}, "112(113) 144 368"},
        {"64 and unknown types make none", {Goal(64), Goal(7), Goal(-1), Goal(96, 0, 2)}, "96"},
        {"every other type", {Goal(48), Goal(128), Goal(256), Goal(288), Goal(304), Goal(320), Goal(336), Goal(352)},
         "48 128 256 288 304 320 336 352"},
        {"non-finite numbers passed over", {Goal(32, 0, nan), Goal(96, 0, 1, {nan, 0, 0}), Goal(320)}, "320"},
    };
    // Goals become commands in table order; only 16 brings children. Types 64, 7 and -1 leave
    // nothing, and neither does a goal with a NaN value or point.
    for (const Case& c : cases) {
        CommandPool pool;
        BuildCommandsFromGoals(c.goals, pool);
        EXPECT_EQ(Describe(pool, pool.First()), c.list) << c.name;
    }
}

TEST(PilotCommands, GoalValuesAreKeptAsTheCommandsUseThem) {
    CommandPool pool;
    const GoalReading reading =
        BuildCommandsFromGoals({Goal(32, 0, 10), Goal(96, 0, 2.5f), Goal(336, 4, 80), Goal(304, 0, 7), Goal(304, 0, 3), Goal(112, -7)},
                               pool);
    EXPECT_FLOAT_EQ(reading.giveUpTime, 7);  // read last to first: goal 3's value stays
    // The top level runs 32, 96, 336, the two 304 commands, then the 112.
    int node = pool.First();
    EXPECT_FLOAT_EQ(pool.At(node).real, 100);  // radius kept squared
    node = pool.At(node).next;
    EXPECT_FLOAT_EQ(pool.At(node).timer, 2.5f);
    node = pool.At(node).next;
    EXPECT_FLOAT_EQ(pool.At(node).real, 80);  // escort radius as given
    EXPECT_EQ(pool.At(node).target, 4);
    // Three steps on from the 336 pass both 304 commands and reach the 112, whose child carries
    // the target -7.
    node = pool.At(pool.At(pool.At(node).next).next).next;
    ASSERT_EQ(pool.At(node).type, kCmdGunAttack);
    EXPECT_EQ(pool.At(pool.At(node).firstChild).target, -7);
}

TEST(PilotSteering, TurnsTowardsPointsAndHardOverForPointsBehind) {
    struct Case {
        gfx::V3d at, up, right, point;
        float bank, pitch;
    };
    // RenderWare's right-handed frame: right = up x at.
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 100}, 0, 0},         // dead ahead
        {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {100, 0, 100}, -63.64f, 0},  // ahead to the right
        {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 100, 100}, 0, -63.64f},  // ahead and above
        {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {-1, 0, -100}, 90, 0},       // behind, a little left
        {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, -100}, -90, 0},       // straight behind: r = 0 counts as right
        {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}, 0, 0},            // at the plane: zero, not NaN
        {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, -50}, -90, 0},       // heading +x, point to its right
    };
    // For a point ahead, bank and pitch match -90 times the unit offset along right and up: (100,
    // 0, 100) gives 100 / 141.42 = 0.7071, so -63.64. A point behind goes hard over to ±90.
    for (const Case& c : cases) {
        gfx::Matrix m = gfx::IdentityMatrix();
        m.at = c.at, m.up = c.up, m.right = c.right;
        const Steering s = SteerTowards(m, c.point);
        EXPECT_NEAR(s.bank, c.bank, 0.01f) << c.point.x << " " << c.point.y << " " << c.point.z;
        EXPECT_NEAR(s.pitch, c.pitch, 0.01f) << c.point.x << " " << c.point.y << " " << c.point.z;
    }
    // Zero and infinite vectors normalise to zero rather than NaN.
    EXPECT_EQ(SafeUnit({0, 0, 0}).x, 0);
    EXPECT_EQ(SafeUnit({std::numeric_limits<float>::infinity(), 0, 0}).x, 0);
    EXPECT_EQ(HorizontalUnit({0, 5, 0}).y, 0);  // a vertical: zero
}

TEST(PilotSteering, TerrainAvoidancePullsUpByAttitude) {
    struct Case {
        float atY, upY, altitude, pitchIn, pitchOut;
    };
    const Case cases[] = {
        {0, 1, 200, 7, 7},              // high enough
        {0, 1, 100, 7, -20},            // below 120 level: pull up
        {-0.5f, 0.86f, 160, 7, -55},    // diving: needs 165
        {0.5f, 0.86f, 100, 7, 7},       // climbing: 75 is enough
        {0.2f, -1, 50, 7, 34},          // inverted
    };
    // The heights named in the comments (120 level, 165 at at.y -0.5, 75 at 0.5) fit 120 minus 90
    // times at.y. Above them pitchIn comes back unchanged; below them it is replaced.
    for (const Case& c : cases) {
        gfx::Matrix m = gfx::IdentityMatrix();
        // at stays a unit vector because its z is filled in from at.y.
        m.at = {0, c.atY, std::sqrt(1 - c.atY * c.atY)};
        m.up = {0, c.upY, 0};
        EXPECT_NEAR(AvoidTerrain(m, c.altitude, c.pitchIn), c.pitchOut, 1e-4f) << c.atY << " " << c.altitude;
    }
}

TEST(PilotSteering, BankRateIsLimitedByHighRoll) {
    struct Case {
        float bank, previous, highRoll, dt, out;
    };
    const Case cases[] = {
        {90, 0, 90, 1.0f / 60, 4.5f},   {-90, 0, 90, 1.0f / 60, -4.5f}, {2, 0, 90, 1.0f / 60, 2},
        {90, 10, 0, 1.0f / 60, 10},     {90, 10, -5, 1.0f / 60, 10},    // no roll at all: held
    };
    // With highRoll 90 and a step of 1/60, the bank moves at most 4.5 from the previous value. A
    // request of 2 is within that and passes, and a highRoll of 0 or below holds the previous 10.
    for (const Case& c : cases) EXPECT_NEAR(LimitBankRate(c.bank, c.previous, c.highRoll, c.dt), c.out, 1e-4f);
}

TEST(PilotSteering, BombsFallUnderTheWeaponsGravity) {
    // Level at 150 above: 60 T^2 / 2 = 150.
    EXPECT_NEAR(BombFallTime(0, 150), std::sqrt(5.0f), 1e-4f);
    // Climbing at 10: the bomb rises first.
    const float t = BombFallTime(10, 150);
    // The fall time t solves 10t - kBombGravity t² / 2 = -150, so the bomb ends 150 below its
    // release height.
    EXPECT_NEAR(10 * t - 0.5f * kBombGravity * t * t, -150, 1e-3f);
    EXPECT_EQ(BombFallTime(-100, -200), 0);  // never gets there
    // Released level at 150 with 100 along z, the bomb falls for √5 s and lands 100√5, about
    // 223.6, ahead at height 0.
    const gfx::V3d impact = BombImpactPoint({0, 150, 0}, {0, 0, 100}, 150);
    EXPECT_NEAR(impact.y, 0, 1e-3f);
    EXPECT_NEAR(impact.z, 100 * std::sqrt(5.0f), 1e-3f);
}

TEST(PilotBattleArea, BorderZoneTurnBackAndMessages) {
    const gfx::BBox box = {{3000, 500, 4000}, {1000, 0, 2000}};  // sup, inf: away from the origin
    gfx::Matrix m = gfx::IdentityMatrix();
    // A position and heading, whether a turn-back is due, its point, and the message key expected.
    struct Case {
        gfx::V3d position, at;
        bool turn;
        gfx::V3d point;
        const char* message;
    };
    const Case cases[] = {
        {{2000, 100, 3000}, {0, 0, 1}, false, {}, nullptr},
        {{1200, 100, 3000}, {0, 0, 1}, true, {1700, 300, 3050}, "returntobattle"},
        {{2000, 100, 3800}, {1, 0, 0}, true, {2050, 300, 3300}, "returntobattle"},
        {{1550, 100, 3000}, {-1, 0, 0}, false, {}, "nearadgeofbattle"},  // heading out
        {{1550, 100, 3000}, {1, 0, 0}, false, {}, nullptr},              // heading in
    };
    // The turn-back point lies 700 inside the near edge at height 300 (1000 + 700 on x, 4000 - 700
    // on z), with the other coordinate 50 past the plane's. At 550 from the edge there is no turn,
    // only a warning when heading outward.
    for (const Case& c : cases) {
        m.pos = c.position;
        m.at = c.at;
        gfx::V3d point = {};
        EXPECT_EQ(BorderTurnBackPoint(box, m, 50, &point), c.turn) << c.position.x << " " << c.position.z;
        if (c.turn) {
            EXPECT_NEAR(point.x, c.point.x, 1e-3f);
            EXPECT_NEAR(point.y, c.point.y, 1e-3f);
            EXPECT_NEAR(point.z, c.point.z, 1e-3f);
        }
        // BattleMessageKey returns null where no message is due; the check maps null to an empty
        // string.
        const char* key = BattleMessageKey(box, m);
        EXPECT_STREQ(key ? key : "", c.message ? c.message : "") << c.position.x << " " << c.at.x;
    }
}

TEST(PilotBattleArea, LeavingScalesAwayFromTheBoxCentre) {
    const gfx::BBox box = {{3000, 500, 4000}, {1000, 0, 2000}};
    // 3140 is 140 past sup.x and still within the margin, while 3151 and z 1849 are 151 outside.
    // The margin therefore lies between 140 and 151 on both axes.
    EXPECT_FALSE(OutsideLeavingMargin(box, {3140, 0, 3000}));
    EXPECT_TRUE(OutsideLeavingMargin(box, {3151, 0, 3000}));
    EXPECT_TRUE(OutsideLeavingMargin(box, {2000, 0, 1849}));
    // Scaled about the origin this point would land back inside the box.
    const gfx::V3d out = ScaledAwayFromCentre(box, {2000, 100, 1800});
    EXPECT_TRUE(OutsideLeavingMargin(box, out));
    EXPECT_NEAR(out.z, 3000 - 5 * 1200, 1e-3f);
    EXPECT_NEAR(out.x, 2000, 1e-3f);
}

}  // namespace
