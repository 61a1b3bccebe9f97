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

std::optional<std::uint32_t> Latin1Character(const char* utf8) {
    if (!utf8 || !utf8[0]) return std::nullopt;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    if (lead < 0x80) {
        if (utf8[1]) return std::nullopt;
        return lead;
    }
    // U+0080 to U+00FF are the two-byte sequences led by 0xC2 and 0xC3.
    const auto next = static_cast<unsigned char>(utf8[1]);
    if ((lead != 0xC2 && lead != 0xC3) || (next & 0xC0) != 0x80 || utf8[2]) return std::nullopt;
    return ((lead & 0x1Fu) << 6) | (next & 0x3Fu);
}

}  // namespace port::os
