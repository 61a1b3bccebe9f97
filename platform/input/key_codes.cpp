// The keyboard translation tables. See key_codes.h.

#include "platform/input/key_codes.h"

#include <array>

namespace port::input {
namespace {

// One row of the SDL-to-set-1 table; the same set-1 value may sit under more than one SDL code, as
// 0x2B does for backslash and the non-US hash key.
struct ScanCodePair {
    SDL_Scancode sdl;
    // One byte is enough because extended keys sit at 0x80 and above, still below 256.
    std::uint8_t set1;
};

// SDL scan code -> set-1 scan code. The non-US hash key shares the
// backslash key's code; keys missing here are ignored.
constexpr ScanCodePair kSdlToSet1[] = {
    {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03}, {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05}, {SDL_SCANCODE_5, 0x06}, {SDL_SCANCODE_6, 0x07}, {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09}, {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B}, {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12}, {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15}, {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18}, {SDL_SCANCODE_P, 0x19}, {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_D, 0x20}, {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23}, {SDL_SCANCODE_J, 0x24}, {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26}, {SDL_SCANCODE_SEMICOLON, 0x27}, {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29}, {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_NONUSHASH, 0x2B}, {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_X, 0x2D}, {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F}, {SDL_SCANCODE_B, 0x30}, {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33}, {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39}, {SDL_SCANCODE_CAPSLOCK, 0x3A}, {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D}, {SDL_SCANCODE_F4, 0x3E}, {SDL_SCANCODE_F5, 0x3F}, {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41}, {SDL_SCANCODE_F8, 0x42}, {SDL_SCANCODE_F9, 0x43}, {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46}, {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48}, {SDL_SCANCODE_KP_9, 0x49}, {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B}, {SDL_SCANCODE_KP_5, 0x4C}, {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E}, {SDL_SCANCODE_KP_1, 0x4F}, {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51}, {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56}, {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D}, {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7}, {SDL_SCANCODE_RALT, 0xB8}, {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_UP, 0xC8}, {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB}, {SDL_SCANCODE_RIGHT, 0xCD}, {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_DOWN, 0xD0}, {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3}, {SDL_SCANCODE_LGUI, 0xDB}, {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD},
};

// One row of the set-1-to-key-code table; set1 doubles as the index into the 256-entry lookup
// built below.
struct KeyCodePair {
    std::uint8_t set1;
    // Either an unshifted character such as 'q' or a KeyCode value from 128 up.
    std::uint32_t code;
};

// Set-1 scan code -> key code. Set-1 codes missing here give kNoKeyCode.
constexpr KeyCodePair kSet1ToKeyCode[] = {
    {0x01, kKeyEscape}, {0x02, '1'}, {0x03, '2'}, {0x04, '3'}, {0x05, '4'}, {0x06, '5'}, {0x07, '6'},
    {0x08, '7'}, {0x09, '8'}, {0x0A, '9'}, {0x0B, '0'}, {0x0C, '-'}, {0x0D, '='}, {0x0E, kKeyBackspace},
    {0x0F, kKeyTab}, {0x10, 'q'}, {0x11, 'w'}, {0x12, 'e'}, {0x13, 'r'}, {0x14, 't'}, {0x15, 'y'},
    {0x16, 'u'}, {0x17, 'i'}, {0x18, 'o'}, {0x19, 'p'}, {0x1A, '['}, {0x1B, ']'}, {0x1C, kKeyReturn},
    {0x1D, kKeyLeftCtrl}, {0x1E, 'a'}, {0x1F, 's'}, {0x20, 'd'}, {0x21, 'f'}, {0x22, 'g'}, {0x23, 'h'},
    {0x24, 'j'}, {0x25, 'k'}, {0x26, 'l'}, {0x27, ';'}, {0x28, '\''}, {0x29, '`'}, {0x2A, kKeyLeftShift},
    {0x2B, '\\'}, {0x2C, 'z'}, {0x2D, 'x'}, {0x2E, 'c'}, {0x2F, 'v'}, {0x30, 'b'}, {0x31, 'n'}, {0x32, 'm'},
    {0x33, ','}, {0x34, '.'}, {0x35, '/'}, {0x36, kKeyRightShift}, {0x37, kKeyPadMultiply},
    {0x38, kKeyLeftAlt}, {0x39, ' '}, {0x3A, kKeyCapsLock}, {0x3B, kKeyF1}, {0x3C, kKeyF1 + 1},
    {0x3D, kKeyF1 + 2}, {0x3E, kKeyF1 + 3}, {0x3F, kKeyF1 + 4}, {0x40, kKeyF1 + 5}, {0x41, kKeyF1 + 6},
    {0x42, kKeyF1 + 7}, {0x43, kKeyF1 + 8}, {0x44, kKeyF1 + 9}, {0x45, kKeyNumLock}, {0x47, kKeyPad7},
    {0x48, kKeyPad8}, {0x49, kKeyPad9}, {0x4A, kKeyPadMinus}, {0x4B, kKeyPad4}, {0x4C, kKeyPad5},
    {0x4D, kKeyPad6}, {0x4E, kKeyPadPlus}, {0x4F, kKeyPad1}, {0x50, kKeyPad2}, {0x51, kKeyPad3},
    {0x52, kKeyPad0}, {0x53, kKeyPadPoint}, {0x57, kKeyF11}, {0x58, kKeyF12}, {0x9C, kKeyPadEnter},
    {0x9D, kKeyRightCtrl}, {0xB5, kKeyPadDivide}, {0xB8, kKeyRightAlt}, {0xC7, kKeyHome}, {0xC8, kKeyUp},
    {0xC9, kKeyPageUp}, {0xCB, kKeyLeft}, {0xCD, kKeyRight}, {0xCF, kKeyEnd}, {0xD0, kKeyDown},
    {0xD1, kKeyPageDown}, {0xD2, kKeyInsert}, {0xD3, kKeyDelete},
};

// Both tables as direct lookups, built once at compile time.
constexpr int kNoSet1 = -1;

// Indexed by SDL scan code, holding the set-1 code or kNoSet1; int rather than uint8_t so that -1
// can mark absence without clashing with any real code 0 to 255.
constexpr std::array<int, SDL_NUM_SCANCODES> BuildSdlLookup() {
    std::array<int, SDL_NUM_SCANCODES> lookup{};
    lookup.fill(kNoSet1);
    // A later row for the same SDL code would overwrite an earlier one.
    for (const ScanCodePair& pair : kSdlToSet1) lookup[pair.sdl] = pair.set1;
    return lookup;
}

// 256 entries cover every uint8_t value, so KeyCodeOfSet1 can index without a range check.
constexpr std::array<std::uint32_t, 256> BuildSet1Lookup() {
    std::array<std::uint32_t, 256> lookup{};
    // Set-1 codes that kSet1ToKeyCode leaves out, such as 0x46 (scroll lock) or 0x56 (the non-US
    // backslash key), keep kNoKeyCode.
    lookup.fill(kNoKeyCode);
    for (const KeyCodePair& pair : kSet1ToKeyCode) lookup[pair.set1] = pair.code;
    return lookup;
}

// Being constexpr, both arrays are filled during compilation; a table row indexing past the end
// would stop compilation instead of writing out of bounds.
constexpr std::array<int, SDL_NUM_SCANCODES> kSdlLookup = BuildSdlLookup();
constexpr std::array<std::uint32_t, 256> kSet1Lookup = BuildSet1Lookup();

}  // namespace

std::optional<std::uint8_t> Set1ScanCode(SDL_Scancode scancode) {
    // The range check keeps an out-of-range scan code from indexing past the array; keys the first
    // table lacks give nothing, so they are ignored rather than sent.
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES || kSdlLookup[scancode] == kNoSet1) return std::nullopt;
    // Any stored value other than kNoSet1 is 0 to 255, so the narrowing loses nothing.
    return static_cast<std::uint8_t>(kSdlLookup[scancode]);
}

std::uint32_t KeyCodeOfSet1(std::uint8_t set1) { return kSet1Lookup[set1]; }

// A key missing from the first table gives nullopt, while one that is there but missing from the
// second gives kNoKeyCode: SDL_SCANCODE_SCROLLLOCK becomes 0x46, then kNoKeyCode.
std::optional<std::uint32_t> KeyCodeOf(SDL_Scancode scancode) {
    const std::optional<std::uint8_t> set1 = Set1ScanCode(scancode);
    if (!set1) return std::nullopt;
    return KeyCodeOfSet1(*set1);
}

// Scans the first table in its order, so the earliest row wins when several SDL codes reach one
// key code: '\\' comes from 0x2B, and SDL_SCANCODE_BACKSLASH precedes SDL_SCANCODE_NONUSHASH, so
// the backslash scan code is returned.
SDL_Scancode ScanCodeOfKeyCode(std::uint32_t keyCode) {
    // Checked first because otherwise the first row without a key code, scroll lock, would be
    // returned for kNoKeyCode.
    if (keyCode == kNoKeyCode) return SDL_SCANCODE_UNKNOWN;
    for (const ScanCodePair& pair : kSdlToSet1)
        if (KeyCodeOfSet1(pair.set1) == keyCode) return pair.sdl;
    return SDL_SCANCODE_UNKNOWN;
}

}  // namespace port::input
