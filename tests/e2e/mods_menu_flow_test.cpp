// The Mods menu in corvus_port on a copy of the demo folder, with the demo
// pack Daylight and a test pack of eight options beside it. From the main
// page an input script clicks Mods, Shader Pack, Daylight, Options, turns
// bloom off, moves the warm-grade slider and goes back; a series of
// screenshots shows the active row in the highlight colour with the
// thumbnail beside it, and the options page with the box unchecked and the
// slider's arrow moved; the choices are on disk. A restart keeps the
// choice; without a "shaders" folder the pack page shows "None"
// highlighted and the original look's text.

#include "tests/fixtures/bmp_pixels.h"
#include "tests/fixtures/scripted_menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using fixtures::AnyPixelIn;
using fixtures::Rgb;

// Page space is screen space in the demo's first mode, 640 x 480. Places
// of the demo pages and the generated ones.
struct Point {
    int x, y;
};
constexpr Point kModsOnMain = {317, 282};
constexpr Point kShaderPackOnMods = {315, 138};
constexpr Point kDaylightEntry = {165, 245};
constexpr Point kOptionsLink = {335, 322};
constexpr Point kBloomBox = {507, 234};
constexpr Point kGradeThirdPosition = {403, 272};  // the value 0.3
constexpr Point kEmptyCorner = {40, 440};
constexpr Point kBackLink = {318, 451};

struct Box {
    int left, top, right, bottom;
};
constexpr Box kNoneRow = {128, 218, 190, 236};
constexpr Box kDaylightRow = {128, 236, 200, 254};
constexpr Box kThumbnail = {312, 214, 488, 313};
constexpr Box kBloomCheck = {500, 227, 514, 241};
constexpr Box kGradeThirdPositionBox = {395, 264, 411, 280};
constexpr Box kGradeLastPositionBox = {491, 264, 507, 280};

bool Near(int value, int wanted, int slack) { return value >= wanted - slack && value <= wanted + slack; }

// The highlight colour of the active entry, #ffd060.
bool HighlightIn(const std::string& shot, const Box& box) {
    return AnyPixelIn(shot, box.left, box.top, box.right, box.bottom,
                      [](Rgb p) { return Near(p.r, 0xff, 10) && Near(p.g, 0xd0, 10) && Near(p.b, 0x60, 14); });
}

// The demo art's yellow: the check box's tick and the slider's arrow.
bool YellowIn(const std::string& shot, const Box& box) {
    return AnyPixelIn(shot, box.left, box.top, box.right, box.bottom,
                      [](Rgb p) { return p.r > 220 && p.g > 170 && p.b < 110; });
}

// Daylight's thumbnail: sky above, grass below.
bool ThumbnailShown(const std::string& shot) {
    const Rgb sky = fixtures::BmpPixel(shot, kThumbnail.left + 20, kThumbnail.top + 10);
    const Rgb grass = fixtures::BmpPixel(shot, kThumbnail.left + 20, kThumbnail.bottom - 10);
    return sky.b > sky.r + 40 && grass.g > grass.b + 30 && grass.g > grass.r;
}

// Script lines that put the pointer on `at` (pinned first at (10, 2)) at
// `time`, again half a second later in case a page still loading dropped
// the first moves, and click a second after `time`, the button held for
// 300 ms so that its press and release never share a frame on a loaded
// machine.
std::string MoveTo(int time, Point at) {
    return std::to_string(time) + " move -1000 -1000\n" + std::to_string(time + 100) + " move " +
           std::to_string(at.x - 10) + " " + std::to_string(at.y - 2) + "\n";
}
std::string ClickAt(int time, Point at) {
    return MoveTo(time, at) + MoveTo(time + 500, at) + std::to_string(time + 1000) + " down 1\n" +
           std::to_string(time + 1300) + " up 1\n";
}

fs::path CopyDemoWithTestPack(const fixtures::TempFolder& work) {
    const fs::path data = work.path() / "data";
    fs::copy(fs::path(CORVUS_DEMO_DIR) / "game", data, fs::copy_options::recursive);
    std::string pack = "[pack]\nname = Test Eight\nauthor = The tests\ndescription = Eight options on two pages.\n";
    for (int i = 0; i < 8; ++i)
        pack += "[option.t" + std::to_string(i) + "]\nlabel = Test option " + std::to_string(i) + "\ntype = toggle\n";
    work.Write("data/shaders/testpack/pipeline.ini", pack);
    return data;
}

void RunGame(const fixtures::TempFolder& work, const fs::path& data, const char* startPage, const std::string& script,
             const std::map<std::string, std::string>& extra = {}) {
    fixtures::ChildRun run = fixtures::ScriptedMenus(CORVUS_PORT_PROGRAM, work, data, startPage, script);
    for (const auto& [name, value] : extra) run.environment[name] = value;
    EXPECT_EQ(fixtures::RunChild(run).exitCode, 0) << startPage;
}

std::vector<std::string> SeriesShots(const fs::path& data) {
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().rfind("screenshot_", 0) == 0) paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> shots;
    for (const fs::path& path : paths) shots.push_back(fixtures::ReadFile(path));
    return shots;
}

TEST(ModsMenuFlow, ChoosingAndTuningThePackFromTheMainPage) {
    fixtures::TempFolder work;
    const fs::path data = CopyDemoWithTestPack(work);
    // Choosing the pack and changing an option load it and compile its
    // programs: long pauses after those clicks keep the next moves from
    // being dropped with the input a new page empties.
    // The first page of a loaded machine may come late as well.
    const std::string script = ClickAt(3000, kModsOnMain) + ClickAt(5500, kShaderPackOnMods) +
                               ClickAt(8000, kDaylightEntry) + ClickAt(13500, kOptionsLink) +
                               ClickAt(16000, kBloomBox) + ClickAt(22000, kGradeThirdPosition) +
                               MoveTo(28000, kEmptyCorner) + ClickAt(30000, kBackLink) + "34000 quit\n";
    RunGame(work, data, "Menus\\main.html", script, {{"CORVUS_SCREENSHOT_SERIES", "1"}, {"CORVUS_SCREENSHOT", "20"}});

    const std::string log = fixtures::ReadFile(data / "corvus_port.log");
    EXPECT_NE(log.find("shaders: active pack Daylight\n"), std::string::npos) << log;
    EXPECT_EQ(fixtures::ReadFile(data / "shaders/options.ini"),
              "; The active shader pack (the Mods menu writes this file).\n\n[packs]\nactive = daylight\n");
    EXPECT_EQ(fixtures::ReadFile(data / "shaders/daylight/options.ini"),
              "; This pack's options (Mods, Shader Pack, Options writes this file).\n\n[options]\nbloom = 0\n"
              "grade = 0.3\n");
    std::error_code error;
    EXPECT_FALSE(fs::is_empty(data / "shaders/.thumbs", error) || error) << "no thumbnail written";

    const std::vector<std::string> shots = SeriesShots(data);
    ASSERT_GE(shots.size(), 10u);
    const bool packPageShown = std::any_of(shots.begin(), shots.end(), [](const std::string& shot) {
        return HighlightIn(shot, kDaylightRow) && !HighlightIn(shot, kNoneRow) && ThumbnailShown(shot);
    });
    EXPECT_TRUE(packPageShown) << "no screenshot shows Daylight highlighted with its thumbnail";
    const bool tunedOptionsShown = std::any_of(shots.begin(), shots.end(), [](const std::string& shot) {
        // The pointer shares the arrow's yellow; while it hovers over the
        // third position before the click, the arrow is still on the last.
        return !YellowIn(shot, kBloomCheck) && YellowIn(shot, kGradeThirdPositionBox) &&
               !YellowIn(shot, kGradeLastPositionBox);
    });
    EXPECT_TRUE(tunedOptionsShown) << "no screenshot shows bloom unchecked and the grade arrow moved";
    // Back on the pack page at the end.
    EXPECT_TRUE(HighlightIn(shots.back(), kDaylightRow));

    // A restart keeps the choice and its options.
    fs::remove(data / "screenshot.bmp", error);
    RunGame(work, data, "Menus\\shaderpack.html", "500 move -1000 -1000\n3000 quit\n");
    const std::string restarted = fixtures::ReadFile(data / "corvus_port.log");
    EXPECT_NE(restarted.find("shaders: pack \"Daylight\""), std::string::npos) << restarted;
    const std::string shot = fixtures::ReadFile(data / "screenshot.bmp");
    EXPECT_TRUE(HighlightIn(shot, kDaylightRow));
    EXPECT_TRUE(ThumbnailShown(shot));
}

TEST(ModsMenuFlow, WithoutShaderPacksNoneIsHighlighted) {
    fixtures::TempFolder work;
    const fs::path data = work.path() / "data";
    fs::copy(fs::path(CORVUS_DEMO_DIR) / "game", data, fs::copy_options::recursive);
    fs::remove_all(data / "shaders");
    RunGame(work, data, "Menus\\shaderpack.html", "500 move -1000 -1000\n3000 quit\n", {{"CORVUS_MENU_DUMP", "1"}});
    const std::string log = fixtures::ReadFile(data / "corvus_port.log");
    EXPECT_NE(log.find("<font size=8px>The game's original look.</font>"), std::string::npos) << log;
    const std::string shot = fixtures::ReadFile(data / "screenshot.bmp");
    EXPECT_TRUE(HighlightIn(shot, kNoneRow));
    EXPECT_FALSE(ThumbnailShown(shot));
}

}  // namespace
