// Split-screen layout (see split_layout.h).

#include "game/game_object/split_layout.h"

namespace game {
namespace {

// Splitting is recursive. players / 2 go into the first half and the rest into the second, and the
// split direction flips at each level. For 3 players on a 640×480 screen, one player gets the top
// 640×240 and two share the bottom at 320×240 each.
void SplitInto(int players, ViewRect area, bool horizontal, std::vector<ViewRect>* out) {
    if (players <= 0) return;
    if (players == 1) {
        out->push_back(area);
        return;
    }
    const int first = players / 2;
    ViewRect a = area, b = area;
    if (horizontal) {
        // Integer halving drops an odd pixel: a height of 481 gives two halves of 240, the second
        // starting at y + 240.
        a.height = b.height = area.height / 2;
        b.y = area.y + area.height / 2;
    } else {
        a.width = b.width = area.width / 2;
        b.x = area.x + area.width / 2;
    }
    SplitInto(first, a, !horizontal, out);
    SplitInto(players - first, b, !horizontal, out);
}

}  // namespace

std::vector<ViewRect> SplitViews(int players, ViewRect screen) {
    std::vector<ViewRect> views;
    SplitInto(players, screen, true, &views);
    return views;
}

}  // namespace game
