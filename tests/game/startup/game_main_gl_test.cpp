// The game's main routine on the real display engine (llvmpipe): the window
// opens, the engine starts in 800 x 600 and restarts in the first listed
// mode, and the settings are saved at shutdown.

#include <gtest/gtest.h>

#include <string>

#include "game/startup/game_main.h"
#include "game/startup/menu_loop.h"
#include "tests/fixtures/gl_context.h"
#include "tests/fixtures/loaded_libraries.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/temp_folder.h"

// The menus come with their own issue; here the loop ends at once.
VeResult RunMenus() { return kVeOk; }

// The game keeps the OpenGL driver loaded to the end, as the program does,
// and SDL's record of that driver stays with it: sanitizer builds let SDL's
// own allocations go, as they do for the whole-program tests.
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2\n"; }

namespace {

void IgnoreBox(const char*, const char*, SDL_Window*) {}

TEST(GameMainGl, StartsTheEngineTwiceAndShutsDownSavingTheSettings) {
    SetGameMessageBox(IgnoreBox);
    // The driver's own allocations must not count as the game's leaks.
    {
        fixtures::GLContext context;
        ASSERT_TRUE(context.ok()) << context.Error();
        fixtures::KeepLoadedLibraries();
    }
    fixtures::TempFolder folder;
    fixtures::WorkingFolder working(folder.path());
    folder.Write("corvus.ini", "[sound]\nchannel0vol=0.300000\n");
    LogCapture log;
    EXPECT_EQ(GameMain(nullptr, nullptr, "", 1), 0) << log.All();
    const std::vector<std::string> starts = log.StartingWith("RW: started, ");
    ASSERT_EQ(starts.size(), 2u) << log.All();
    EXPECT_EQ(starts[0].rfind("RW: started, 800x600, ", 0), 0u) << starts[0];
    EXPECT_EQ(starts[1].rfind("RW: started, 640x480, ", 0), 0u) << starts[1];
    EXPECT_NE(fixtures::ReadFile(folder.path() / "corvus.ini").find("channel0vol"), std::string::npos);
    SetGameMessageBox(nullptr);
}

}  // namespace
