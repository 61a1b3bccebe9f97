// A pilot's name typed as on a real keyboard, which sends a text event
// beside the key event of every character key, and a text event alone for
// a national letter the script has no key for: the game runs in this
// process on a copy of the demo folder, driven by an input script, while an
// SDL event watch adds the text events (the script makes key events only).
// Each press types one character, and the ü reaches characters.ini.

#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "game/startup/game_main.h"
#include "tests/fixtures/gl_context.h"
#include "tests/fixtures/loaded_libraries.h"
#include "tests/fixtures/temp_folder.h"

// The game keeps the OpenGL driver loaded to the end, and SDL's record of
// that driver stays with it (as in the game's other in-process tests).
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2\n"; }

namespace {

namespace fs = std::filesystem;

// The key that stands for "ü" in the script.
constexpr SDL_Scancode kUmlautKey = SDL_SCANCODE_F12;

void PushText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
    SDL_PushEvent(&event);
}

// Called for every event pushed, the script's too.
int AddTextEvents(void*, SDL_Event* event) {
    static bool shift = false;
    if (event->type != SDL_KEYDOWN && event->type != SDL_KEYUP) return 1;
    const SDL_Scancode key = event->key.keysym.scancode;
    if (key == SDL_SCANCODE_LSHIFT || key == SDL_SCANCODE_RSHIFT) shift = event->type == SDL_KEYDOWN;
    if (event->type != SDL_KEYDOWN) return 1;
    char text[2] = {};
    if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z) text[0] = char((shift ? 'A' : 'a') + (key - SDL_SCANCODE_A));
    if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_9) text[0] = char('1' + (key - SDL_SCANCODE_1));
    if (key == SDL_SCANCODE_SPACE) text[0] = ' ';
    if (text[0]) PushText(text);
    if (key == kUmlautKey) PushText("\xC3\xBC");
    return 1;
}

void IgnoreBox(const char*, const char*, SDL_Window*) {}

TEST(TypedName, EveryPressTypesOneCharacterAndTextEventsBringTheUmlaut) {
    SetGameMessageBox(IgnoreBox);
    {
        fixtures::GLContext context;
        ASSERT_TRUE(context.ok()) << context.Error();
        fixtures::KeepLoadedLibraries();
    }
    fixtures::TempFolder work;
    const fs::path data = work.path() / "data";
    fs::copy(fs::path(CORVUS_DEMO_DIR) / "game", data, fs::copy_options::recursive);

    // Slot 2 is empty: clicking its link starts a new pilot.
    std::string script = "500 move -1000 -1000\n600 move 443 225\n1500 down 1\n1550 up 1\n";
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
    capital("A"), key("N"), key("N"), key("Space"), capital("B"), key("R"), key("F12"), key("2"), key("Return");
    script += std::to_string(at + 2500) + " quit\n";
    setenv("CORVUS_MENU_PAGE", "Menus\\Roster.html", 1);
    setenv("CORVUS_INPUT_SCRIPT", work.Write("script.txt", script).c_str(), 1);

    // The watch goes in once the game has started SDL's events.
    std::atomic<bool> stop{false};
    std::thread watcher([&stop] {
        while (!stop && !SDL_WasInit(SDL_INIT_EVENTS)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!stop) SDL_AddEventWatch(AddTextEvents, nullptr);
    });
    int exitCode = -1;
    {
        fixtures::WorkingFolder working(data);
        exitCode = GameMain(nullptr, nullptr, "", 1);
    }
    stop = true;
    watcher.join();
    EXPECT_EQ(exitCode, 0);

    const std::string roster = fixtures::ReadFile(data / "characters.ini");
    const std::size_t pilot = roster.find("[Character2]");
    ASSERT_NE(pilot, std::string::npos) << roster;
    EXPECT_EQ(roster.find("forenames = Ann\nsirname = Br\xFC" "2\n", pilot), roster.find("forenames", pilot)) << roster;
    EXPECT_NE(roster.find("current = 2"), std::string::npos) << roster;
    SetGameMessageBox(nullptr);
}

}  // namespace
