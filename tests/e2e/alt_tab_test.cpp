// Alt+Tab in the menus: the game lets go of its input devices and waits
// until the window has the focus again. A click while it is away chooses
// nothing; once the focus is back, the menus answer again. The test plays
// the window system's part: focus messages pushed when the script presses
// stand-in keys.

#include <algorithm>

#include "tests/e2e/in_process_game.h"
#include "tests/fixtures/log_capture.h"

// The game keeps the OpenGL driver loaded to the end, and SDL's record of
// that driver stays with it (as in the game's other in-process tests).
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2\n"; }

namespace {

int PlayTheWindowSystem(void*, SDL_Event* event) {
    if (event->type != SDL_KEYDOWN) return 1;
    switch (event->key.keysym.scancode) {
    case SDL_SCANCODE_F10:  // the window comes to the front
    case SDL_SCANCODE_F11:  // the player comes back
        in_process_game::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        break;
    case SDL_SCANCODE_TAB:  // with Alt: another program comes to the front
        in_process_game::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        break;
    default:
        break;
    }
    return 1;
}

TEST(AltTab, TheMenusWaitForTheFocusAndTakeNoInputMeanwhile) {
    // On main: "Options" at (317, 246), "Leave the airfield" 54 lower.
    in_process_game::ScriptWriter script;
    script.At(300, "key F10 down");
    script.At(350, "key F10 up");
    script.At(500, "move -1000 -1000");
    script.At(600, "move 307 244");
    script.At(1000, "key Left_Alt down");
    script.At(1050, "key Tab down");
    script.At(1100, "key Tab up");
    script.At(1150, "key Left_Alt up");
    script.At(1600, "down 1");  // away: not a click on "Options"
    script.At(1650, "up 1");
    script.At(1700, "move 0 54");  // away: the pointer stays
    script.At(2500, "key F11 down");
    script.At(2550, "key F11 up");
    script.At(3500, "move 0 54");
    script.At(4000, "down 1");  // back: "Leave the airfield"
    script.At(4050, "up 1");
    script.At(9000, "quit");
    fixtures::TempFolder work;
    LogCapture log;
    int exitCode = -1;
    in_process_game::Run(work, "Menus\\main.html", script.Text(), PlayTheWindowSystem, &exitCode);
    EXPECT_EQ(exitCode, 0);

    const std::vector<std::string> lines = log.Lines();
    const auto at = [&lines](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
    const long away = at("Menus: minimised; waiting for the focus"), back = at("Menus: the window has the focus again");
    EXPECT_LT(away, long(lines.size())) << log.All();
    EXPECT_LT(away, back) << log.All();
    // The menus ended through the link, not through the script's quit.
    EXPECT_EQ(log.CountStartingWith("window closed"), 0) << log.All();
}

}  // namespace
