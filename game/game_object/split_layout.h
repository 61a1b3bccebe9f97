#pragma once
// The split-screen layout of up to four player views: halves alternate
// between a top/bottom and a left/right split, the first half taking the
// smaller share. 2 players stack, 3 put one on top of two, 4 make a grid.

#include <vector>

namespace game {

struct ViewRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// One rectangle per player, in player order.
std::vector<ViewRect> SplitViews(int players, ViewRect screen);

}  // namespace game
