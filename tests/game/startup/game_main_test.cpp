// The game's main routine against a stand-in engine: the modes it starts
// in, its failures with their boxes and exit codes, the save at shutdown,
// and the window-message handler.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/registration/class_registration.h"
#include "game/startup/game_main.h"
#include "game/startup/menu_loop.h"
#include "game/startup/window_messages.h"
#include "game/video/video.h"
#include "platform/os_component/interfaces.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/temp_folder.h"

// Counts how many times GameMain runs the menus; SetUp resets it for each test.
int gMenuRuns = 0;

// The menus come with their own issue; here the loop ends at once.
VeResult RunMenus() {
    ++gMenuRuns;
    return kVeOk;
}

namespace {

using fixtures::ReadFile;

// The engine the video code drives in these tests: Init succeeds or fails as initOk says, every
// other step succeeds, and SetMode, Stop and Close are recorded for the checks.
class FakeEngine final : public game::VideoEngine {
public:
    bool Init() override { return initOk; }
    bool AttachRandomPlugin() override { return true; }
    bool AttachWorldPlugin() override { return true; }
    bool RegisterGameExtensions() override { return true; }
    bool Open() override { return true; }
    bool Close() override {
        ++closes;
        return true;
    }
    int NumSubsystems() override { return int(subsystems.size()); }
    // An out-of-range index gives false; snprintf writes at most 79 characters plus the terminator
    // into the caller's 80-byte buffer.
    bool SubsystemName(int index, char* name80) override {
        if (index < 0 || index >= NumSubsystems()) return false;
        std::snprintf(name80, 80, "%s", subsystems[size_t(index)].c_str());
        return true;
    }
    bool SelectSubsystem(int index) override { return index >= 0 && index < NumSubsystems(); }
    int NumModes() override { return int(modes.size()); }
    // Indexes modes directly, so the index must lie in 0 to NumModes()-1.
    gfx::VideoMode ModeInfo(int index) override { return modes[size_t(index)]; }
    bool SetMode(int index) override {
        setModes.push_back(index);
        return true;
    }
    bool Start() override { return true; }
    bool Stop() override {
        ++stops;
        return true;
    }

    bool initOk = true;
    // The second subsystem is the software one, which the video code leaves out of its renderer
    // list.
    std::vector<std::string> subsystems = {"OpenGL 3.3", "Software S/W"};
    // Engine index 0 is too small to be listed.
    std::vector<gfx::VideoMode> modes = {
        {320, 240, 16, 1}, {640, 480, 16, 1}, {800, 600, 32, 1}, {800, 600, 16, 1}, {1024, 768, 16, 0}, {1280, 720, 16, 1}};
    // Engine mode indices in the order SetMode received them.
    std::vector<int> setModes;
    int stops = 0, closes = 0;
};

// One shown message box: its caption, its text and its parent window.
struct Box {
    std::string caption, text;
    SDL_Window* parent;
};
std::vector<Box> gBoxes;
void RecordBox(const char* caption, const char* text, SDL_Window* parent) { gBoxes.push_back({caption, text, parent}); }

class GameMainTest : public ::testing::Test {
protected:
    void SetUp() override {
        gBoxes.clear();
        gMenuRuns = 0;
        // Each test drives this fixture's engine and records boxes; TearDown removes both again.
        game::UseVideoEngine(&engine_);
        SetGameMessageBox(RecordBox);
    }
    void TearDown() override {
        game::UseVideoEngine(nullptr);
        SetGameMessageBox(nullptr);
    }
    std::string ErrorLog() { return fixtures::ReadTextFile(folder_.path() / "TarnwingErrorLog.txt"); }

    FakeEngine engine_;
    fixtures::TempFolder folder_;
    fixtures::WorkingFolder working_{folder_.path()};
};

// With no [graphics] section, list mode 0 is used; only engine modes 1, 3 and 5 are listed (2 is
// 32-bit, 4 lacks the flag), so list mode 0 is engine index 1.
TEST_F(GameMainTest, WithoutGraphicsSettingsTheEngineRestartsInTheFirstListedMode) {
    folder_.Write("corvus.ini", "[sound]\nchannel1vol=0.500000\n");
    LogCapture log;
    EXPECT_EQ(GameMain(nullptr, nullptr, "", 1), 0);
    // 800 x 600 x 16 first (engine index 3), then list mode 0 (engine index 1).
    EXPECT_EQ(engine_.setModes, (std::vector<int>{3, 1}));
    EXPECT_GE(engine_.stops, 1);
    EXPECT_EQ(engine_.closes, 1);
    EXPECT_TRUE(gBoxes.empty());
    // The menu services start, the menus run once and the shutdown saves
    // the settings.
    EXPECT_EQ(gMenuRuns, 1);
    EXPECT_EQ(ErrorLog().find("Couldn't create a game component."), std::string::npos);
    const std::string saved = ReadFile(folder_.path() / "corvus.ini");
    EXPECT_NE(saved.find("channel1vol"), std::string::npos) << saved;
    // The error log is opened and closed exactly once in a whole run.
    EXPECT_EQ(log.Count("TwError_Close()"), 1);
    EXPECT_EQ(log.CountStartingWith("TwError_Open(\""), 1);
}

TEST_F(GameMainTest, AChosenModeIsStartedAfterTheFirstAndAMissingSettingsFileIsWrittenFresh) {
    // mode=2 is the third listed mode, engine index 5, 1280 x 720.
    folder_.Write("corvus.ini", "[graphics]\nrenderer=0\nmode=2\ndisplay=0\n");
    EXPECT_EQ(GameMain(nullptr, nullptr, "", 1), 0);
    EXPECT_EQ(engine_.setModes, (std::vector<int>{3, 5}));

    // Without a settings file the default list mode 0 (engine index 1) is used, and shutdown
    // writes a new corvus.ini.
    std::filesystem::remove(folder_.path() / "corvus.ini");
    engine_.setModes.clear();
    EXPECT_EQ(GameMain(nullptr, nullptr, "", 1), 0);
    EXPECT_EQ(engine_.setModes, (std::vector<int>{3, 1}));
    EXPECT_TRUE(std::filesystem::exists(folder_.path() / "corvus.ini"));
}

// Mode 99 is past the three listed modes; the box takes its caption from huntforironkiteerror and
// its text from couldnotstartvideo, has no parent window, and the run returns -1.
TEST_F(GameMainTest, AModePastTheListShowsTheVideoErrorAndEndsWithMinusOne) {
    const std::string settings = "[graphics]\nmode=99\n";
    folder_.Write("corvus.ini", settings);
    folder_.Write("language/english/strings.ini",
                  "[strings]\ncouldnotstartvideo=\"No video mode\"\nhuntforironkiteerror=\"Corvus error\"\n");
    EXPECT_EQ(GameMain(nullptr, nullptr, "", 1), -1);
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0].caption, "Corvus error");
    EXPECT_EQ(gBoxes[0].text, "No video mode");
    EXPECT_EQ(gBoxes[0].parent, nullptr);
    // A failed start saves nothing.
    EXPECT_EQ(ReadFile(folder_.path() / "corvus.ini"), settings);
}

TEST_F(GameMainTest, AnEngineThatWillNotStartIsReportedAndShowsTheFallbackTexts) {
    // A failed Init is logged, and with no strings file the box shows the NOT IN FILE fallbacks;
    // no settings file is written.
    engine_.initOk = false;
    EXPECT_EQ(GameMain(nullptr, nullptr, "", 1), -1);
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0].caption, "STRING \"huntforironkiteerror\" NOT IN FILE");
    EXPECT_EQ(gBoxes[0].text, "STRING \"couldnotstartvideo\" NOT IN FILE");
    EXPECT_EQ(ErrorLog(), "twdivideo.cpp line 82: Couldn't initialize Renderware.\n");
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "corvus.ini"));
}

// Only "OpenGL 3.3" is listed, so SelectRenderer(1) is out of range while -1 is accepted;
// StartEngine takes list indices 0 to 2, and list index 2 is engine mode 5, 1280 x 720.
TEST_F(GameMainTest, SoftwareRenderersAreNeverListedAndModesNeedSize16BitsAndFlag) {
    RegisterGameClasses(nullptr);
    ASSERT_EQ(game::StartVideo(), kVeOk);
    ASSERT_EQ(game::Video().renderers.size(), 1u);
    EXPECT_STREQ(game::Video().renderers[0].name, "OpenGL 3.3");
    EXPECT_EQ(game::SelectRenderer(-1), kVeOk);
    std::vector<int> listed;
    for (const game::ModeEntry& mode : game::Video().modes) listed.push_back(mode.engineIndex);
    EXPECT_EQ(listed, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(game::SelectRenderer(1), kVeOutOfRange);
    EXPECT_EQ(game::StartEngine(3), kVeOutOfRange);
    EXPECT_EQ(game::StartEngine(-1), kVeOutOfRange);
    ASSERT_EQ(game::StartEngine(2), kVeOk);
    EXPECT_EQ(game::Video().runningMode, 2);
    EXPECT_EQ(game::Video().width, 1280);
    EXPECT_EQ(game::Video().height, 720);
    // The mode list is freed before the video is closed.
    game::FreeModeList();
    game::CloseVideo();
}

// A paint before any focus does not mark the window painted; after focus it does; losing focus
// clears has-focus but not ever-focused; a key press returns -1 and sets no flag; close returns 0
// and asks to quit; ResetWindowFlags clears ever-focused.
TEST(GameWindowMessages, CloseQuitsFocusIsTrackedOthersGoOn) {
    game::ResetWindowFlags();
    EXPECT_EQ(game::HandleGameWindowMessage(nullptr, kWmPaint, 0, 0), 0);
    EXPECT_FALSE(game::WindowPainted());
    EXPECT_FALSE(game::WindowEverFocused());
    EXPECT_EQ(game::HandleGameWindowMessage(nullptr, kWmSetFocus, 0, 0), 0);
    EXPECT_TRUE(game::WindowHasFocus());
    EXPECT_EQ(game::HandleGameWindowMessage(nullptr, kWmPaint, 0, 0), 0);
    EXPECT_TRUE(game::WindowPainted());
    EXPECT_EQ(game::HandleGameWindowMessage(nullptr, kWmKillFocus, 0, 0), 0);
    EXPECT_FALSE(game::WindowHasFocus());
    EXPECT_TRUE(game::WindowEverFocused());  // the menus wait for it to come back
    EXPECT_EQ(game::HandleGameWindowMessage(nullptr, kWmKeyDown, 65, 0), -1);
    EXPECT_FALSE(game::QuitRequested());
    EXPECT_EQ(game::HandleGameWindowMessage(nullptr, kWmClose, 0, 0), 0);
    EXPECT_TRUE(game::QuitRequested());
    game::ResetWindowFlags();
    EXPECT_FALSE(game::WindowEverFocused());
}

}  // namespace
