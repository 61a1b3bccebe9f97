// Every page of the demo folder opened as the menus open it (ShowPage), in
// the game's own start-up on a copy of the folder: the menu loop here opens
// each page in turn and draws it once instead of waiting for the player.
// No page fails to open, no picture a page or its markers name is missing,
// and the game's error log stays empty.

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/menus/menu_screen.h"
#include "game/menus/run_page.h"
#include "game/startup/game_main.h"
#include "game/startup/menu_loop.h"
#include "tests/fixtures/environment.h"
#include "tests/fixtures/gl_context.h"
#include "tests/fixtures/loaded_libraries.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/temp_folder.h"

// The game keeps the OpenGL driver loaded to the end, and SDL's record of
// that driver stays with it (as in the game's other in-process tests).
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2\n"; }

namespace fs = std::filesystem;

namespace {

std::vector<std::string> g_pages;         // page names, as links give them
std::vector<std::string> g_unopenedPages;

void IgnoreBox(const char*, const char*, SDL_Window*) {}

// The pages under the language folder, named as the menus name them.
std::vector<std::string> PagesOf(const fs::path& language) {
    std::vector<std::string> pages;
    for (const auto& entry : fs::recursive_directory_iterator(language)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".html") continue;
        std::string name = fs::relative(entry.path(), language).generic_string();
        for (char& c : name)
            if (c == '/') c = '\\';
        pages.push_back(name);
    }
    return pages;
}

}  // namespace

VeResult RunMenus() {
    using namespace game;
    const VeResult made = MakeMenuCamera(640, 480, 16);
    if (VeFailed(made)) return made;
    TwMenu_OpenBrowser();
    for (const std::string& page : g_pages) {
        if (VeFailed(ShowPage(page)) || !Screen().page) {
            g_unopenedPages.push_back(page);
            continue;
        }
        Screen().page->Layout(640, 480);
        DrawMenuFrame();
    }
    CloseMenuScreen();
    return kVeOk;
}

namespace {

TEST(DemoData, EveryPageOpensInTheMenusWithoutErrors) {
    SetGameMessageBox(IgnoreBox);
    {
        // The driver's own allocations must not count as the game's leaks.
        fixtures::GLContext context;
        ASSERT_TRUE(context.ok()) << context.Error();
        fixtures::KeepLoadedLibraries();
    }
    fixtures::TempFolder work;
    const fs::path data = work.path() / "data";
    fs::copy(fs::path(CORVUS_DEMO_DIR) / "game", data, fs::copy_options::recursive);
    g_pages = PagesOf(data / "language" / "english");
    ASSERT_GE(g_pages.size(), 33u);
    // The Mods menu's pages, with the demo pack active so that the pack
    // page shows its thumbnail and the options page every kind of widget.
    for (const char* generated : {"Menus\\mods.html", "Menus\\shaderpack.html", "Menus\\packoptions.html"})
        g_pages.push_back(generated);
    ASSERT_TRUE(fs::exists(data / "shaders/daylight/thumbnail.png"));
    fixtures::SetVariable("CORVUS_PACK", "daylight");

    LogCapture log;
    {
        fixtures::WorkingFolder working(data);
        EXPECT_EQ(GameMain(nullptr, nullptr, "", 1), 0) << log.All();
    }
    SetGameMessageBox(nullptr);
    fixtures::SetVariable("CORVUS_PACK", nullptr);
    EXPECT_GE(log.CountStartingWith("shaders: pack \"Daylight\""), 1) << log.All();
    std::error_code error;
    EXPECT_FALSE(fs::is_empty(data / "shaders/.thumbs", error) || error) << "no thumbnail was made";
    EXPECT_TRUE(g_unopenedPages.empty()) << g_unopenedPages.front() << " and " << g_unopenedPages.size() - 1 << " more";
    for (const char* trouble : {"Menus: cannot read the picture", "Menus: cannot open the page", "could not be opened",
                                "Couldn't load raster", "picture path longer"})
        EXPECT_EQ(log.CountContaining(trouble), 0) << log.All();
    EXPECT_EQ(fixtures::ReadFile(data / "TarnwingErrorLog.txt"), "");
}

}  // namespace
