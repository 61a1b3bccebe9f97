#include "platform/os_component/keys.h"

namespace port::os {

namespace {

// A run of consecutive key codes mapped onto consecutive virtual keys.
struct KeyRange {
    SDL_Keycode first;
    SDL_Keycode last;
    std::uint32_t firstVirtualKey;
};

// Printable keys arrive as the character of the unshifted key, so "A" and
// "a" are the same row; the game only ever asks for these keys.
constexpr KeyRange kKeyRanges[] = {
    {SDLK_BACKSPACE, SDLK_BACKSPACE, 8},
    {SDLK_RETURN, SDLK_RETURN, 13},
    {SDLK_KP_ENTER, SDLK_KP_ENTER, 13},
    {SDLK_ESCAPE, SDLK_ESCAPE, 27},
    {SDLK_SPACE, SDLK_SPACE, 32},
    {SDLK_QUOTE, SDLK_QUOTE, 222},
    {SDLK_COMMA, SDLK_COMMA, 188},
    {SDLK_MINUS, SDLK_MINUS, 189},
    {SDLK_PERIOD, SDLK_PERIOD, 190},
    {SDLK_SLASH, SDLK_SLASH, 191},
    {SDLK_0, SDLK_9, 48},
    {SDLK_SEMICOLON, SDLK_SEMICOLON, 186},
    {SDLK_EQUALS, SDLK_EQUALS, 187},
    {SDLK_LEFTBRACKET, SDLK_LEFTBRACKET, 219},
    {SDLK_BACKSLASH, SDLK_BACKSLASH, 220},
    {SDLK_RIGHTBRACKET, SDLK_RIGHTBRACKET, 221},
    {SDLK_BACKQUOTE, SDLK_BACKQUOTE, 192},
    {SDLK_a, SDLK_z, 65},
    {SDLK_DELETE, SDLK_DELETE, 46},
};

}  // namespace

std::uint32_t VirtualKeyFor(SDL_Keycode key) {
    for (const KeyRange& range : kKeyRanges) {
        if (key >= range.first && key <= range.last) {
            return range.firstVirtualKey + static_cast<std::uint32_t>(key - range.first);
        }
    }
    return 0;
}

}  // namespace port::os
