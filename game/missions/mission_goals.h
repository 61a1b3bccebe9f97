#pragma once
// The mission's verdict from its group goals and clock: the end check run
// each step, the score and the remaining-time text.

#include <cstdint>
#include <string>

#include "game/settings/mission_results.h"

namespace game {

inline constexpr int kMissionGroups = 10;

struct MissionGoals {
    // > 0: keep at least that percentage of the group alive; < 0: destroy at
    // least its negation; 0: no goal.
    float group[kMissionGroups] = {};
    float timeLimit = 0;  // seconds, 0 = none
};

// Alive percentage (0 to 100) of each group.
using GroupAliveFn = float (*)(int group, void* user);

// The result after one end check: 36 once the time limit has passed, 34 for
// a broken protect goal, 16 when every destroy goal is met, else `current`.
std::int32_t CheckMissionEnd(const MissionGoals& goals, float elapsed, std::int32_t current, GroupAliveFn alive, void* user);

std::int32_t MissionScore(const MissionGoals& goals, std::int32_t result, GroupAliveFn alive, void* user);

// "m:ss" of the time left, each part 0 when negative.
std::string RemainingTimeText(float timeLimit, float elapsed);

}  // namespace game
