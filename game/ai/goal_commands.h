#pragma once
// The pilot's command list made from a plane's mission goals. See
// goal_commands.cpp.

#include <vector>

#include "game/ai/pilot_commands.h"
#include "game/planes/itw_plane.h"

namespace game {

struct GoalReading {
    float giveUpTime = 0;  // the last give-up time a goal set while reading
    int skipped = 0;       // goals with values that are not finite
};

// Fills `pool` (emptied first) from the goals, the last goal first, so goal
// 0 ends at the front; types without a command are passed over.
GoalReading BuildCommandsFromGoals(const std::vector<TwGoal>& goals, CommandPool& pool);

}  // namespace game
