// A pilot's name typed as on a real keyboard, which sends a text event
// beside the key event of every character key, and a text event alone for
// a national letter the script has no key for. Each press types one
// character, and the ü reaches characters.ini.

#include "tests/e2e/in_process_game.h"

// The game keeps the OpenGL driver loaded to the end, and SDL's record of
// that driver stays with it (as in the game's other in-process tests).
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2\n"; }

namespace {

// The key that stands for "ü" in the script.
constexpr SDL_Scancode kUmlautKey = SDL_SCANCODE_F12;

void PushText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
    in_process_game::Push(event);
}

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

TEST(TypedName, EveryPressTypesOneCharacterAndTextEventsBringTheUmlaut) {
    // Slot 2 is empty: clicking its link starts a new pilot.
    in_process_game::ScriptWriter script("500 move -1000 -1000\n600 move 443 225\n1500 down 1\n1550 up 1\n");
    script.Capital("A"), script.Key("N"), script.Key("N"), script.Key("Space"), script.Capital("B"), script.Key("R"),
        script.Key("F12"), script.Key("2"), script.Key("Return");
    script.At(script.Time() + 2500, "quit");
    fixtures::TempFolder work;
    int exitCode = -1;
    const auto data = in_process_game::Run(work, "Menus\\Roster.html", script.Text(), AddTextEvents, &exitCode);
    EXPECT_EQ(exitCode, 0);

    const std::string roster = fixtures::ReadFile(data / "characters.ini");
    const std::size_t pilot = roster.find("[Character2]");
    ASSERT_NE(pilot, std::string::npos) << roster;
    EXPECT_EQ(roster.find("forenames = Ann\nsirname = Br\xFC" "2\n", pilot), roster.find("forenames", pilot)) << roster;
    EXPECT_NE(roster.find("current = 2"), std::string::npos) << roster;
}

}  // namespace
