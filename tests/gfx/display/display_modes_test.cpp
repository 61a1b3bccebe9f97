// The video-mode list for a given desktop.

#include <gtest/gtest.h>

#include <vector>

#include "gfx/display/display.h"
#include "gfx/display/video_modes.h"

namespace {

// count covers the whole list, while tail checks only the last entries. The fit and order checks
// in the test cover the rest.
struct ModeListCase {
    int desktopWidth;
    int desktopHeight;
    size_t count;
    std::vector<std::pair<int, int>> tail;  // the last sizes, in order
};

// 1500x1000 is not among the larger listed sizes, yet it ends its list, so the desktop size itself
// is added. An unknown desktop (0x0) gives the same 18 entries as 3840x2160, and 600x400 is below
// 640x480, so its list is empty.
const ModeListCase kModeListCases[] = {
    {1920, 1080, 11, {{1680, 1050}, {1920, 1080}}},
    {1500, 1000, 9, {{1440, 900}, {1500, 1000}}},
    // A desktop between two sizes of the same width lands between them.
    {1280, 1024, 7, {{1280, 960}, {1280, 1024}}},
    {0, 0, 18, {{3440, 1440}, {3840, 2160}}},
    {3840, 2160, 18, {{3440, 1440}, {3840, 2160}}},
    {600, 400, 0, {}},
    {640, 480, 1, {{640, 480}}},
};

TEST(VideoModes, ListFitsTheDesktopSortedWithTheDesktopSize) {
    for (const ModeListCase& c : kModeListCases) {
        SCOPED_TRACE(testing::Message() << "desktop " << c.desktopWidth << "x" << c.desktopHeight);
        const std::vector<gfx::VideoMode> modes = gfx::BuildVideoModes(c.desktopWidth, c.desktopHeight);
        ASSERT_EQ(modes.size(), c.count);
        for (size_t i = 0; i < modes.size(); ++i) {
            EXPECT_EQ(modes[i].depth, 16);
            EXPECT_EQ(modes[i].flags, 1);
            // The fit check is skipped for the 0x0 desktop, whose list holds sizes far above zero.
            if (c.desktopWidth > 0) {
                EXPECT_LE(modes[i].width, c.desktopWidth);
                EXPECT_LE(modes[i].height, c.desktopHeight);
            }
            if (i > 0) {
                const gfx::VideoMode& a = modes[i - 1];
                // The order is strictly by width, then by height, so it also proves the list holds
                // no duplicate size.
                EXPECT_TRUE(a.width < modes[i].width || (a.width == modes[i].width && a.height < modes[i].height))
                    << "entry " << i << " out of order";
            }
        }
        for (size_t i = 0; i < c.tail.size(); ++i) {
            const gfx::VideoMode& mode = modes[modes.size() - c.tail.size() + i];
            EXPECT_EQ(mode.width, c.tail[i].first);
            EXPECT_EQ(mode.height, c.tail[i].second);
        }
    }
}

// SubsystemInfo fills and returns the record it was given, and returns nullptr for any index but 0
// or for a null record.
TEST(VideoModes, SubsystemRecordNamesOpenGlOnlyAtIndexZero) {
    EXPECT_EQ(gfx::NumSubsystems(), 1);
    gfx::SubsystemRecord record{};
    ASSERT_EQ(gfx::SubsystemInfo(&record, 0), &record);
    EXPECT_STREQ(record.name, "OpenGL 3.3");
    EXPECT_EQ(sizeof(record.name), 80u);
    EXPECT_EQ(gfx::SubsystemInfo(&record, 1), nullptr);
    EXPECT_EQ(gfx::SubsystemInfo(&record, -1), nullptr);
    EXPECT_EQ(gfx::SubsystemInfo(nullptr, 0), nullptr);
}

}  // namespace
