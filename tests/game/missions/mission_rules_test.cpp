// The mission's end check, score, remaining time and texture budget.

#include <gtest/gtest.h>

#include "game/missions/mission_goals.h"
#include "game/missions/texture_budget.h"

namespace {

// Tests game::CheckMissionEnd, MissionScore, RemainingTimeText and ChooseTextureLevels as plain
// functions. Alive holds the alive percentage of each goal group, all starting at 100. Of is the
// callback these functions call with the user pointer, so a test lowers one group and the rest
// stay full. In these cases 16 is the success code, 34 the code for a broken protect goal and 36
// the code for running out of time.
struct Alive {
    float percent[game::kMissionGroups] = {100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
    static float Of(int group, void* user) { return static_cast<Alive*>(user)->percent[group]; }
};

// Elapsed time and the current result both default to 0.
std::int32_t Check(const game::MissionGoals& goals, Alive& alive, float elapsed = 0, std::int32_t current = 0) {
    return game::CheckMissionEnd(goals, elapsed, current, Alive::Of, &alive);
}

TEST(MissionEnd, WithoutGoalsOrLimitNothingEndsTheMission) {
    game::MissionGoals goals;
    Alive alive;
    alive.percent[3] = 0;
    // A group at 0 with no goal set, even after a huge elapsed time, still gives 0.
    EXPECT_EQ(Check(goals, alive, 1e6f), 0);
}

TEST(MissionEnd, ATimeLimitAloneGivesOutOfTimeAndNeverAccomplished) {
    game::MissionGoals goals;
    goals.timeLimit = 60;
    Alive alive;
    EXPECT_EQ(Check(goals, alive, 59.9f), 0);
    EXPECT_EQ(Check(goals, alive, 60.0f), 0) << "only once the limit is passed";
    // The limit must be exceeded: exactly 60.0 still gives 0.
    EXPECT_EQ(Check(goals, alive, 60.1f), 36);
}

TEST(MissionEnd, GoalsDecideByTheAlivePercentage) {
    struct Case {
        const char* what;
        int group;
        float goal, alive;
        std::int32_t expected;
    };
    const Case cases[] = {
        // With no destroy goal left unmet, a kept protect goal is a success.
        {"protect 100, all alive", 2, 100, 100, 16},
        {"protect 100, one of many lost", 2, 100, 99.5f, 34},
        {"protect 50 at half", 2, 50, 50, 16},
        {"destroy 50 at exactly half", 4, -50, 50, 16},
        {"destroy 50 short of half", 4, -50, 50.5f, 0},
        {"destroy 100, one left", 4, -100, 1, 0},
        {"destroy 100, none left", 4, -100, 0, 16},
    };
    // A positive goal protects: alive must stay at or above it. A negative goal destroys: alive
    // must fall to 100 minus its size or lower, so -50 is met at 50 but not at 50.5.
    for (const Case& c : cases) {
        game::MissionGoals goals;
        goals.group[c.group] = c.goal;
        Alive alive;
        alive.percent[c.group] = c.alive;
        EXPECT_EQ(Check(goals, alive), c.expected) << c.what;
    }
}

TEST(MissionEnd, ABrokenProtectGoalOutranksMetDestroyGoalsAndTheClockOutranksBoth) {
    game::MissionGoals goals;
    goals.group[1] = 100;
    goals.group[2] = -100;
    goals.timeLimit = 10;
    Alive alive;
    alive.percent[1] = 50;
    alive.percent[2] = 0;
    // At 5 s the halved protected group decides the result over the destroyed group; at 11 s the
    // time limit decides it.
    EXPECT_EQ(Check(goals, alive, 5), 34);
    EXPECT_EQ(Check(goals, alive, 11), 36);
}

TEST(MissionScore, FiveHundredForSuccessPlusEachGoalGroupsShare) {
    game::MissionGoals goals;
    goals.group[1] = 80;
    goals.group[2] = -50;
    Alive alive;
    alive.percent[1] = 90.7f;
    alive.percent[2] = 25.5f;
    // The protect group adds its alive percentage truncated, 90 from 90.7. The destroy group adds
    // 100 - 25.5 = 74.5, truncated to 74. Success adds 500, and the out-of-time result gets no
    // 500.
    EXPECT_EQ(game::MissionScore(goals, 16, Alive::Of, &alive), 500 + 90 + 74);
    EXPECT_EQ(game::MissionScore(goals, 36, Alive::Of, &alive), 90 + 74);
}

TEST(MissionTime, RemainingTimeText) {
    struct Case {
        float limit, elapsed;
        const char* text;
    };
    // Remaining seconds are rounded down and never go below zero. 125 gives 2:05, 0.5 s left shows
    // 0:00, and an enormous limit shows as 16666666:40, which is 1,000,000,000 seconds.
    for (const Case c : {Case{125, 0, "2:05"}, Case{60, 59.5f, "0:00"}, Case{60, 0.5f, "0:59"}, Case{10, 70, "0:00"},
                         Case{3e38f, 0, "16666666:40"}}) {
        EXPECT_EQ(game::RemainingTimeText(c.limit, c.elapsed), c.text) << c.limit << " - " << c.elapsed;
    }
}

TEST(TextureBudget, LevelsForATableOfCosts) {
    struct Case {
        game::TextureCosts costs;
        std::int64_t budget;
        game::TextureLevels levels;
    };
    const Case cases[] = {
        {{1000, 1000, 1000, 1000}, 7500, {0, 0, 0, 0}},
        // Over by a little: 64 alone suffices (4000 - 1000 + 250 <= 3750).
        {{1000, 1000, 1000, 1000}, 3750, {1, 0, 0, 0}},
        // Nothing alone suffices: the cursor's class (512, then 256), until
        // 64 alone brings 3250 within 3000.
        {{1000, 1000, 1000, 4000}, 3000, {1, 0, 1, 1}},
        // The cursor passes empty classes too; 512 needs four rounds, so every
        // level ends at the cap.
        {{0, 0, 0, 16000}, 200, {3, 3, 3, 3}},
        {{0, 0, 0, 16000}, 1000, {1, 1, 1, 2}},
        {{0, 0, 0, 0}, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // One level per size class, each from 0 to 3.
        const auto levels = game::ChooseTextureLevels(c.costs, c.budget);
        for (int i = 0; i < game::kTextureSizeClasses; ++i)
            EXPECT_EQ(levels[i], c.levels[i]) << "class " << i << " of costs " << c.costs[0] << "/" << c.costs[1] << "/"
                                              << c.costs[2] << "/" << c.costs[3] << " within " << c.budget;
    }
}

TEST(TextureBudget, HugeCostsEndWithinTheCap) {
    // Four costs of 2147483647 add up to more than 32 bits can hold; the levels must still stay
    // between 0 and 3.
    const auto levels = game::ChooseTextureLevels({2147483647, 2147483647, 2147483647, 2147483647}, game::kObjectTextureBudget);
    for (int level : levels) {
        EXPECT_GE(level, 0);
        EXPECT_LE(level, 3);
    }
}

}  // namespace
