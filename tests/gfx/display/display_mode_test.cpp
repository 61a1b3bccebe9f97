// Display modes against a stand-in monitor: exclusive full screen where the
// monitor has the size, and the borderless or windowed fall-backs with
// their log lines where it has not or refuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/display/mode.h"
#include "tests/fixtures/log_capture.h"

namespace {

// The three sizes drive the fake: a desktop width of 0 makes DesktopSize report failure, a closest
// width of 0 makes ClosestFullScreenMode report failure, and exclusiveRefused makes
// EnterExclusiveFullScreen return false.
struct Monitor {
    int desktopWidth;  // 0: unknown
    int desktopHeight;
    int closestWidth;  // 0: no full-screen modes at all
    int closestHeight;
    bool exclusiveRefused;
};

// Each call that changes the screen overwrites result, so a case sees only the last thing
// ApplyDisplayModeTo did, and a case that ends in a fall-back never shows the failed attempt.
class FakeTarget final : public gfx::DisplayModeTarget {
public:
    explicit FakeTarget(const Monitor& monitor) : monitor_(monitor) {}
    bool DesktopSize(int* width, int* height) override {
        *width = monitor_.desktopWidth;
        *height = monitor_.desktopHeight;
        return monitor_.desktopWidth > 0;
    }
    // The requested size is ignored: the monitor's one closest size comes back with a fixed 75 Hz,
    // which is where the "75 Hz" in the success log line comes from.
    bool ClosestFullScreenMode(int, int, int* modeWidth, int* modeHeight, int* refreshRate) override {
        *modeWidth = monitor_.closestWidth;
        *modeHeight = monitor_.closestHeight;
        *refreshRate = 75;
        return monitor_.closestWidth > 0;
    }
    bool EnterExclusiveFullScreen(int width, int height) override {
        if (monitor_.exclusiveRefused) return false;
        result = "exclusive " + std::to_string(width) + "x" + std::to_string(height);
        return true;
    }
    // This text reappears after "full screen failed: " in the log line of the refused case.
    const char* Error() override { return "mode switch refused"; }
    void EnterDesktopFullScreen() override { result = "desktop"; }
    void PlaceWindow(int width, int height, bool bordered) override {
        result = std::string(bordered ? "bordered " : "borderless ") + std::to_string(width) + "x" +
                 std::to_string(height);
    }
    std::string result;

private:
    Monitor monitor_;
};

struct Case {
    const char* name;
    Monitor monitor;
    int displayMode;
    int width;
    int height;
    const char* result;
    const char* logLine;  // "" when none
};

// Case 2 asks for 1280x720, but the closest mode is 1280x768, so it falls back to a borderless
// window at the asked size. Case 3 asks for 2560x1440, which is at least the 1920x1080 desktop, so
// it falls back to desktop full screen. On an unknown desktop, a 1920x1080 window stays bordered,
// because there is no desktop size to compare it with.
const Case kCases[] = {
    {"exclusive at a size the monitor has", {1920, 1080, 1920, 1080, false}, 2, 1920, 1080, "exclusive 1920x1080",
     "RW: full screen 1920x1080 75 Hz"},
    {"exclusive, size lacking, smaller than the desktop", {1920, 1080, 1280, 768, false}, 2, 1280, 720,
     "borderless 1280x720", "RW: the monitor has no 1280x720 mode, borderless window instead"},
    {"exclusive, size lacking, covering the desktop", {1920, 1080, 1920, 1080, false}, 2, 2560, 1440, "desktop",
     "RW: the monitor has no 2560x1440 mode, borderless window instead"},
    {"exclusive, monitor without modes", {1920, 1080, 0, 0, false}, 2, 800, 600, "borderless 800x600",
     "RW: the monitor has no 800x600 mode, borderless window instead"},
    {"exclusive refused, covering the desktop", {1920, 1080, 1920, 1080, true}, 2, 1920, 1080, "desktop",
     "RW: full screen failed: mode switch refused"},
    {"borderless window", {1920, 1080, 1280, 720, false}, 1, 1280, 720, "borderless 1280x720", ""},
    {"window", {1920, 1080, 1280, 720, false}, 0, 1280, 720, "bordered 1280x720", ""},
    {"window covering the desktop", {1920, 1080, 1920, 1080, false}, 0, 1920, 1080, "desktop", ""},
    {"window on an unknown desktop", {0, 0, 1920, 1080, false}, 0, 1920, 1080, "bordered 1920x1080", ""},
};

TEST(DisplayMode, FullScreenWhereTheMonitorHasTheSizeElseBorderlessOrWindowed) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The capture is made inside the loop, so each case counts only its own log lines.
        LogCapture log;
        FakeTarget target(c.monitor);
        gfx::ApplyDisplayModeTo(target, c.displayMode, c.width, c.height);
        EXPECT_EQ(target.result, c.result);
        const std::vector<std::string> lines = log.Lines();
        // An empty logLine means the case must log nothing at all, not just skip the comparison.
        if (c.logLine[0]) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], c.logLine);
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
}

}  // namespace
