// Split-screen layouts for one to four players.

#include <gtest/gtest.h>

#include <vector>

#include "game/game_object/split_layout.h"

namespace {

using game::ViewRect;

// Compares all four fields for exact equality.
bool Same(const ViewRect& a, const ViewRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// On 640x480, one player fills the screen and two players are stacked halves. Three players get a
// full-width top and two bottom quarters. Four players get quarters in reading order.
TEST(SplitViews, LaysOutEachPlayerCount) {
    const ViewRect screen{0, 0, 640, 480};
    struct Case {
        int players;
        std::vector<ViewRect> views;
    };
    const Case cases[] = {
        {1, {{0, 0, 640, 480}}},
        {2, {{0, 0, 640, 240}, {0, 240, 640, 240}}},
        {3, {{0, 0, 640, 240}, {0, 240, 320, 240}, {320, 240, 320, 240}}},
        {4, {{0, 0, 320, 240}, {320, 0, 320, 240}, {0, 240, 320, 240}, {320, 240, 320, 240}}},
    };
    for (const Case& c : cases) {
        const auto views = game::SplitViews(c.players, screen);
        ASSERT_EQ(views.size(), c.views.size()) << c.players << " players";
        for (std::size_t i = 0; i < views.size(); ++i)
            EXPECT_TRUE(Same(views[i], c.views[i])) << c.players << " players, view " << i << ": " << views[i].x << ","
                                                    << views[i].y << " " << views[i].width << "x" << views[i].height;
    }
    // Zero players give no views.
    EXPECT_TRUE(game::SplitViews(0, screen).empty());
}

}  // namespace
