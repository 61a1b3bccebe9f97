#pragma once
// Goals and command lists written compactly for the AI pilot's tests.

#include <string>

#include "game/ai/pilot_commands.h"
#include "game/planes/itw_plane.h"

namespace pilot_test {

inline TwGoal Goal(std::int32_t type, std::int32_t target = 0, float real = 0, gfx::V3d at = {0, 0, 0}) {
    TwGoal goal;
    goal.type = type;
    goal.target = target;
    goal.real = real;
    goal.position = at;
    return goal;
}

// "type(child child) type" for a list, depth first.
inline std::string Describe(const game::CommandPool& pool, int head) {
    std::string text;
    for (int node = head; node != game::kNoCommand; node = pool.At(node).next) {
        if (!text.empty()) text += ' ';
        text += std::to_string(pool.At(node).type);
        if (pool.At(node).firstChild != game::kNoCommand) text += '(' + Describe(pool, pool.At(node).firstChild) + ')';
    }
    return text;
}

}  // namespace pilot_test
