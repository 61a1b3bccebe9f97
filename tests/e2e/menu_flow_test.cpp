// corvus_port's menus on fresh copies of the demo folder, driven by input
// scripts: a volume slider on the options page, back to main (which saves
// corvus.ini), the last screenshot showing main with the pointer; a pilot
// made by typing a name on the roster page; a pilot retired only once the
// player confirms; and a key captured for the guns on the controls page.
// Clicks hold the button 300 ms: on a loaded machine a shorter press and its
// release can fall into one frame, which the page does not take as a click.

#include "tests/fixtures/bmp_pixels.h"
#include "tests/fixtures/scripted_menus.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using fixtures::AnyPixelIn;
using fixtures::BmpPixel;
using fixtures::PointerIn;
using fixtures::Rgb;

// Link colour of the demo pages (#F0C060) somewhere in the box.
bool LinkTextIn(const std::string& bmp, int left, int top, int right, int bottom) {
    return AnyPixelIn(bmp, left, top, right, bottom,
                      [](Rgb pixel) { return pixel.r > 200 && pixel.g > 160 && pixel.g < 215 && pixel.b < 130; });
}

// A fresh copy of the demo folder, run on `startPage` with the script;
// the data folder. The demo starts in the first listed mode, 640 x 480,
// where page space is screen space; `mode` picks another.
fs::path RunMenus(const fixtures::TempFolder& work, const char* startPage, const std::string& script, int mode = 0) {
    const fs::path data = work.path() / "data";
    fs::copy(fs::path(CORVUS_DEMO_DIR) / "game", data, fs::copy_options::recursive);
    std::string settings = fixtures::ReadFile(data / "corvus.ini");
    const std::size_t modeAt = settings.find("mode=0");
    EXPECT_NE(modeAt, std::string::npos);
    if (modeAt != std::string::npos && mode != 0) {
        settings.replace(modeAt, 6, "mode=" + std::to_string(mode));
        work.Write("data/corvus.ini", settings);
    }

    const fixtures::ChildResult result =
        fixtures::RunChild(fixtures::ScriptedMenus(CORVUS_PORT_PROGRAM, work, data, startPage, script));
    EXPECT_EQ(result.exitCode, 0);
    return data;
}

TEST(MenuFlow, VolumeSliderIsSavedOnTheWayBackToMain) {
    fixtures::TempFolder work;
    // The first move pins the pointer at (10, 2); the second puts it on the
    // effects slider's eighth position (value 7), the third on "Back".
    const fs::path data = RunMenus(work, "Menus\\options.html",
                                   "500 move -1000 -1000\n"
                                   "600 move 370 225\n"
                                   "1500 down 1\n1800 up 1\n"
                                   "2500 move -63 74\n"
                                   "3500 down 1\n3800 up 1\n"
                                   "7000 quit\n");

    const std::string log = fixtures::ReadFile(data / "corvus_port.log");
    EXPECT_NE(log.find("Menus: start page Menus\\options.html\n"), std::string::npos) << log;
    const std::string saved = fixtures::ReadFile(data / "corvus.ini");
    EXPECT_NE(saved.find("channel1vol = 0.700000"), std::string::npos) << saved;
    EXPECT_NE(saved.find("channel0vol = 0.700000"), std::string::npos) << saved;  // untouched

    // Main: the sky at the top, the white title, dark ground, the pointer on
    // the spot the script left it.
    const std::string shot = fixtures::ReadFile(data / "screenshot.bmp");
    const Rgb sky = BmpPixel(shot, 20, 20), title = BmpPixel(shot, 320, 166), ground = BmpPixel(shot, 320, 470);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(sky.b, 60);
    EXPECT_EQ(title.r + title.g + title.b, 3 * 255);
    EXPECT_LT(ground.r + ground.g + ground.b, 120);
    EXPECT_GE(ground.r + ground.g + ground.b, 0);
    EXPECT_TRUE(PointerIn(shot, 310, 295, 345, 335));
}

// The demo's second mode, 800 x 600: the page is stretched over the whole
// screen, its backdrop included, corner to corner.
TEST(MenuFlow, ALargerScreenIsCoveredByTheStretchedPage) {
    fixtures::TempFolder work;
    const fs::path data = RunMenus(work, "Menus\\main.html", "500 move -1000 -1000\n2500 quit\n", 1);
    const std::string shot = fixtures::ReadFile(data / "screenshot.bmp");
    for (const auto& corner : {std::pair{5, 5}, std::pair{794, 5}}) {
        const Rgb sky = BmpPixel(shot, corner.first, corner.second);
        EXPECT_GT(sky.b, sky.r) << corner.first << ", " << corner.second;
        EXPECT_GT(sky.b, 60) << corner.first << ", " << corner.second;
    }
    for (const auto& corner : {std::pair{5, 594}, std::pair{794, 594}}) {
        const Rgb ground = BmpPixel(shot, corner.first, corner.second);
        EXPECT_GT(ground.g, 10) << corner.first << ", " << corner.second;
        EXPECT_LT(ground.r + ground.g + ground.b, 120) << corner.first << ", " << corner.second;
    }
}

TEST(MenuFlow, TypedPilotNameIsWrittenOnceSplitAtItsLastSpace) {
    fixtures::TempFolder work;
    std::string script = "500 move -1000 -1000\n600 move 443 225\n1500 down 1\n1800 up 1\n";  // slot 2: new pilot
    int at = 2500;
    const auto key = [&script, &at](const char* name) {
        script += std::to_string(at) + " key " + name + " down\n" + std::to_string(at + 50) + " key " + name + " up\n";
        at += 150;
    };
    const auto capital = [&script, &at, &key](const char* name) {
        script += std::to_string(at) + " key Left_Shift down\n";
        at += 50;
        key(name);
        script += std::to_string(at) + " key Left_Shift up\n";
        at += 50;
    };
    capital("B"), key("I"), key("L"), key("L"), key("Space"), capital("B"), key("O"), key("W"), key("Return");
    script += std::to_string(at + 2500) + " quit\n";
    const fs::path data = RunMenus(work, "Menus\\Roster.html", script);

    const std::string roster = fixtures::ReadFile(data / "characters.ini");
    const std::size_t pilot = roster.find("[Character2]");
    ASSERT_NE(pilot, std::string::npos) << roster;
    EXPECT_EQ(roster.find("forenames = Bill\nsirname = Bow\n", pilot), roster.find("forenames", pilot)) << roster;
    EXPECT_NE(roster.find("[Character1]"), std::string::npos) << roster;  // the demo pilot stays
    EXPECT_NE(roster.find("current = 2"), std::string::npos) << roster;
}

TEST(MenuFlow, RetiringAPilotAsksFirstThenEmptiesTheSlot) {
    // "Retire" of slot 1 on the roster at (440, 210); on the question
    // "Retire" at (275, 266) and "Keep flying" at (345, 266).
    struct Case {
        const char* answer;
        int moveX;
        bool retired;
    };
    const Case cases[] = {{"keep flying", -95, false}, {"retire", -165, true}};
    for (const Case& c : cases) {
        fixtures::TempFolder work;
        const fs::path data = RunMenus(work, "Menus\\Roster.html",
                                       "500 move -1000 -1000\n600 move 430 208\n1500 down 1\n1800 up 1\n"
                                       "2500 move " + std::to_string(c.moveX) + " 56\n3500 down 1\n3800 up 1\n"
                                       "6000 quit\n");
        const std::string roster = fixtures::ReadFile(data / "characters.ini");
        EXPECT_EQ(roster.find("[Character1]") == std::string::npos, c.retired) << c.answer << "\n" << roster;
        EXPECT_EQ(roster.find("Finch") == std::string::npos, c.retired) << c.answer << "\n" << roster;
        // No pilot left: none is current.
        EXPECT_NE(roster.find(c.retired ? "current = 0" : "current = 1"), std::string::npos) << c.answer << "\n" << roster;
    }
}

TEST(MenuFlow, AKeyCapturedForTheGunsIsSavedAndDescribed) {
    // Options: "Controls" at (317, 284); controls: the guns' binding
    // "Keyboard Space bar" at (264 ... 402, 204). The pointer leaves the link
    // after the capture, which shows it in the link colour again.
    fixtures::TempFolder work;
    const fs::path data = RunMenus(work, "Menus\\options.html",
                                   "500 move -1000 -1000\n600 move 307 282\n1500 down 1\n1800 up 1\n"
                                   "2500 move 23 -80\n3500 down 1\n3800 up 1\n"
                                   "4500 key Q down\n4550 key Q up\n"
                                   "5500 move 200 200\n"
                                   "7500 quit\n");
    const std::string saved = fixtures::ReadFile(data / "corvus.ini");
    const std::size_t fire = saved.find("[Player1Fire]");
    ASSERT_NE(fire, std::string::npos) << saved;
    const std::string section = saved.substr(fire, saved.find("\n[", fire + 1) - fire);
    EXPECT_NE(section.find("type = keyboard\n"), std::string::npos) << section;
    EXPECT_NE(section.find("key = Q\n"), std::string::npos) << section;
    EXPECT_EQ(section.find("spacebar"), std::string::npos) << section;

    // The controls page again: "Keyboard Q", where "Space bar" was.
    const std::string shot = fixtures::ReadFile(data / "screenshot.bmp");
    EXPECT_TRUE(LinkTextIn(shot, 264, 198, 330, 210));
    EXPECT_FALSE(LinkTextIn(shot, 350, 198, 402, 210));
    EXPECT_TRUE(LinkTextIn(shot, 264, 214, 340, 226));  // the next row stays
}

}  // namespace
