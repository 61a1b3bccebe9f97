// corvus_port on fresh copies of the demo folder: a video-mode change from
// the video page with its screen test, confirmed or left to run out, and a
// CORVUS_MISSION run, which ends by itself while missions cannot start.

#include "tests/fixtures/demo_game_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// The width and height in a BMP header; (0, 0) when it is too short.
std::pair<std::int32_t, std::int32_t> BmpSize(const std::string& bmp) {
    if (bmp.size() < 26) return {0, 0};
    std::int32_t width = 0, height = 0;
    std::memcpy(&width, bmp.data() + 18, 4);
    std::memcpy(&height, bmp.data() + 22, 4);
    return {width, height < 0 ? -height : height};
}

using fixtures::CountOf;
using fixtures::GameRun;

GameRun RunGame(const fixtures::TempFolder& work, const std::map<std::string, std::string>& switches,
                const std::string& script) {
    return fixtures::RunDemoGame(work, switches, script);
}

TEST(VideoModeChange, ScreenTestKeepsAConfirmedModeAndUndoesAnUnconfirmedOne) {
    // The first move pins the pointer at (10, 2), the second puts it on
    // "800 x 600"; in the confirmed run the third reaches "Keep this mode".
    const std::string choose = "500 move -1000 -1000\n600 move 50 198\n1500 down 1\n1800 up 1\n";
    const struct {
        const char* name;
        std::string script;
        const char* mode;
        std::pair<std::int32_t, std::int32_t> screen;
        long modeStarts;  // of 800 x 600 after the first start
    } cases[] = {
        {"confirmed", choose + "3000 move 260 72\n3500 down 1\n3800 up 1\n6000 quit\n", "mode = 1", {800, 600}, 1},
        {"left to run out", choose + "9000 quit\n", "mode = 0", {640, 480}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::TempFolder work;
        const GameRun run = RunGame(work, {{"CORVUS_MENU_PAGE", "Menus\\video.html"}}, c.script);
        EXPECT_EQ(run.exitCode, 0) << run.log;
        EXPECT_EQ(CountOf(run.log, "Menus: video mode 1, 800x600; screen test\n"), 1) << run.log;
        // The start-up's own 800 x 600 comes first.
        EXPECT_EQ(CountOf(run.log, "RW: started, 800x600, ") - 1, c.modeStarts) << run.log;
        const bool undone = c.screen.first == 640;
        EXPECT_EQ(CountOf(run.log, "Menus: the screen test was not confirmed; back to video mode 0\n"), undone ? 1 : 0);
        EXPECT_NE(fixtures::ReadTextFile(run.data / "corvus.ini").find(c.mode), std::string::npos);
        EXPECT_EQ(BmpSize(fixtures::ReadFile(run.data / "screenshot.bmp")), c.screen);
    }
}

TEST(MissionSwitch, RunEndsWhenTheMissionCannotStart) {
    fixtures::TempFolder work;
    const GameRun run = RunGame(work, {{"CORVUS_MISSION", "3"}}, "20000 quit\n");
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(CountOf(run.log, "CORVUS_MISSION: playing mission 3 until the window is closed\n"), 1) << run.log;
    EXPECT_EQ(CountOf(run.log, "Menus: mission 3 could not be started (0x80030000)\n"), 1) << run.log;
    EXPECT_EQ(CountOf(run.log, "CORVUS_MISSION: mission 3 did not start; the run ends\n"), 1) << run.log;
    EXPECT_EQ(CountOf(run.log, "Menus: start page"), 0);
    // The loading page was up while the music faded.
    EXPECT_EQ(BmpSize(fixtures::ReadFile(run.data / "screenshot.bmp")), std::make_pair(640, 480));
}

}  // namespace
