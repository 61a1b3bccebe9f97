// The mission's end check, score and remaining time (see mission_goals.h).

#include "game/missions/mission_goals.h"

#include <cstdio>

namespace game {

// A protect goal of 60 is broken once the alive percentage drops below 60. A destroy goal of -70
// is met once 100 - alive reaches 70, that is alive 30 or less. The time limit is tested after the
// loop yet before every goal verdict, so it wins over all of them. With no goals at all, `current`
// is kept.
std::int32_t CheckMissionEnd(const MissionGoals& goals, float elapsed, std::int32_t current, GroupAliveFn alive, void* user) {
    bool anyGoal = false, protectBroken = false, destroyUnmet = false;
    for (int group = 0; group < kMissionGroups; ++group) {
        const float goal = goals.group[group];
        if (goal == 0) continue;
        anyGoal = true;
        const float percent = alive(group, user);
        if (goal > 0 && goal > percent) protectBroken = true;
        if (goal < 0 && -goal > 100.0f - percent) destroyUnmet = true;
    }
    if (goals.timeLimit > 0 && goals.timeLimit < elapsed) return kResultOutOfTime;
    if (!anyGoal) return current;
    if (protectBroken) return kResultMissionCritical;
    if (!destroyUnmet) return kResultVictory;
    return current;
}

// 500 for a victory, plus the alive percentage of each protect group and the destroyed percentage
// of each destroy group, truncated. For example, a victory with one protect group at 80.6% alive
// scores 580.
std::int32_t MissionScore(const MissionGoals& goals, std::int32_t result, GroupAliveFn alive, void* user) {
    std::int32_t score = result == kResultVictory ? 500 : 0;
    for (int group = 0; group < kMissionGroups; ++group) {
        const float goal = goals.group[group];
        if (goal > 0) score += static_cast<std::int32_t>(alive(group, user));
        if (goal < 0) score += static_cast<std::int32_t>(100.0f - alive(group, user));
    }
    return score;
}

std::string RemainingTimeText(float timeLimit, float elapsed) {
    const float left = timeLimit - elapsed;
    // Clamp before the conversion: a junk limit must not overflow the int.
    const int seconds = left < -1e9f ? -1 : left > 1e9f ? 1000000000 : static_cast<int>(left);
    // A negative remainder shows 0:00. 125.7 s left gives 2:05, because the cast truncates.
    const int minutes = seconds < 0 ? 0 : seconds / 60;
    const int rest = seconds < 0 ? 0 : seconds % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", minutes, rest);
    return text;
}

}  // namespace game
