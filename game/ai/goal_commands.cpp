// Goals into commands by one table: which command a goal type makes, the
// sub-commands it starts with, and how its real value is kept. Goals whose
// numbers are not finite come from broken mission files and would put NaN
// into the steering; they are passed over.

#include "game/ai/goal_commands.h"

#include <cmath>

#include "game/ai/steering.h"

namespace game {
namespace {

enum class RealUse { kNone, kRadiusSquared, kRadius, kTimer };

struct GoalRule {
    std::int32_t goal;
    RealUse real;
    std::int32_t subCommands[3];  // in list order; 0 ends
};

constexpr GoalRule kGoalRules[] = {
    {kCmdTakeOff, RealUse::kNone, {kCmdGroundState, kCmdFullThrottle, kCmdLiftNose}},
    {kCmdFlyTo, RealUse::kRadiusSquared, {}},
    {kCmdFormation, RealUse::kNone, {}},
    {kCmdFlyTowards, RealUse::kTimer, {}},
    {kCmdGunAttack, RealUse::kNone, {kCmdGunAttackInner}},
    {kCmdRocketAttack, RealUse::kNone, {}},
    {kCmdBombingRun, RealUse::kNone, {}},
    {kCmdAppear, RealUse::kNone, {}},
    {kCmdWaitForTarget, RealUse::kRadiusSquared, {}},
    {kCmdRetaliateOn, RealUse::kNone, {}},
    {kCmdRetaliateOff, RealUse::kNone, {}},
    {kCmdEscort, RealUse::kRadius, {}},
    {kCmdLeaveFor, RealUse::kTimer, {}},
    {kCmdLeaveForGood, RealUse::kNone, {}},
};

const GoalRule* GoalRuleFor(std::int32_t goal) {
    for (const GoalRule& rule : kGoalRules)
        if (rule.goal == goal) return &rule;
    return nullptr;
}

}  // namespace

GoalReading BuildCommandsFromGoals(const std::vector<TwGoal>& goals, CommandPool& pool) {
    GoalReading reading;
    pool.Clear();
    for (auto goal = goals.rbegin(); goal != goals.rend(); ++goal) {
        const GoalRule* rule = GoalRuleFor(goal->type);
        if (!rule) continue;
        if (!IsFinite(goal->position) || !std::isfinite(goal->real)) {
            ++reading.skipped;
            continue;
        }
        PilotCommand command;
        command.type = goal->type;
        command.point = goal->position;
        command.target = goal->target;
        switch (rule->real) {
            case RealUse::kRadiusSquared: command.real = goal->real * goal->real; break;
            case RealUse::kRadius: command.real = goal->real; break;
            case RealUse::kTimer: command.timer = goal->real; break;
            case RealUse::kNone: command.real = goal->real; break;
        }
        if (goal->type == kCmdRetaliateOn) reading.giveUpTime = goal->real;
        const int node = pool.PushFront(kNoCommand, command);
        if (node == kNoCommand) break;
        int count = 0;
        while (count < 3 && rule->subCommands[count] != 0) ++count;
        for (int i = count - 1; i >= 0; --i) {
            PilotCommand sub;
            sub.type = rule->subCommands[i];
            sub.target = goal->target;
            pool.PushFront(node, sub);
        }
    }
    return reading;
}

}  // namespace game
