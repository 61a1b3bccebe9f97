// The bindings' key names. See key_names.h.

#include "game/controls/key_names.h"

#include <SDL.h>

#include "platform/input/key_codes.h"

namespace controls {

// Converts between binding key names and key codes: KeyCodeForName reads a name from corvus.ini,
// KeyNameForCode names a captured key, and single characters go through a KeyboardLayout, whose
// SDL form maps codes and characters by way of scancodes. Other names come from this table, closed
// by "lastentry" with code -1. "keypadpoint" and "keypaddelete" share a code, so naming it gives
// "keypadpoint".
const KeyNameEntry kKeyNames[] = {
    {"leftarrow", 149},  {"rightarrow", 150},   {"uparrow", 147},       {"downarrow", 148},
    {"leftshift", 172},  {"rightshift", 173},   {"leftctrl", 174},      {"rightctrl", 175},
    {"tab", 169},        {"keypad0", 151},      {"keypad1", 154},       {"keypad2", 158},
    {"keypad3", 156},    {"keypad4", 159},      {"keypad5", 167},       {"keypad6", 160},
    {"keypad7", 153},    {"keypad8", 157},      {"keypad9", 155},       {"keypadenter", 166},
    {"keypadpoint", 152}, {"keypadplus", 165},  {"keypadminus", 164},   {"keypaddivide", 162},
    {"keypadmultiply", 163}, {"spacebar", 32},  {"backslash", 92},      {"rightalt", 177},
    {"leftalt", 176},    {"capslock", 170},     {"return", 171},        {"backspace", 168},
    {"insert", 141},     {"delete", 142},       {"home", 143},          {"end", 144},
    {"pageup", 145},     {"pagedown", 146},     {"numlock", 161},       {"keypaddelete", 152},
    {"f1", 129},         {"f2", 130},           {"f3", 131},            {"f4", 132},
    {"f5", 133},         {"f6", 134},           {"f7", 135},            {"f8", 136},
    {"f9", 137},         {"f10", 138},          {"f11", 139},           {"f12", 140},
    {"lastentry", -1},
};

namespace {

// Latin-1 letters run from 0xC0 to 0xFE less the two signs; upper-case forms lie below 0xE0,
// lower-case ones from it.
constexpr std::uint32_t kLatin1LetterFirst = 0xC0;
constexpr std::uint32_t kLatin1LetterLast = 0xFE;
constexpr std::uint32_t kLatin1Times = 0xD7;
constexpr std::uint32_t kLatin1Divide = 0xF7;
constexpr std::uint32_t kLatin1SharpS = 0xDF;  // no upper-case form in Latin-1

bool IsLatin1Letter(std::uint32_t c) {
    return c >= kLatin1LetterFirst && c <= kLatin1LetterLast && c != kLatin1Times && c != kLatin1Divide;
}

bool IsAsciiLetter(std::uint32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Example: 'Q' gives 'q' and 0xC9 gives 0xE9; sharp s and non-letters stay.
std::uint32_t LowerCase(std::uint32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (IsLatin1Letter(c) && c < 0xE0 && c != kLatin1SharpS) return c + 32;
    return c;
}

std::uint32_t UpperCase(std::uint32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    // 0xFF has no upper-case Latin-1 form and stays.
    if (IsLatin1Letter(c) && c >= 0xE0 && c != 0xFF) return c - 32;
    return c;
}

std::uint32_t SdlCharacterOfKey(std::uint32_t keyCode) {
    const SDL_Scancode scancode = port::input::ScanCodeOfKeyCode(keyCode);
    if (scancode == SDL_SCANCODE_UNKNOWN) return 0;
    const SDL_Keycode key = SDL_GetKeyFromScancode(scancode);
    // Only characters 1 to 255 come back; anything else, like an unknown scancode, gives 0.
    return key > 0 && key <= 0xFF ? static_cast<std::uint32_t>(key) : 0;
}

std::uint32_t SdlKeyOfCharacter(std::uint32_t character) {
    const SDL_Scancode scancode = SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(character));
    if (scancode == SDL_SCANCODE_UNKNOWN) return 0;
    return port::input::KeyCodeOf(scancode).value_or(0);
}

const KeyboardLayout kSdlLayout = {SdlCharacterOfKey, SdlKeyOfCharacter};

}  // namespace

const KeyboardLayout& SdlKeyboardLayout() { return kSdlLayout; }

// Example: "Q" lowers to 'q' and takes the layout's key for it, or 'q' itself when the layout
// answers 0 or kNoKeyCode; "5" gives its character code. Longer names search the table: an unknown
// one gives 0, "lastentry" gives -1.
std::int32_t KeyCodeForName(std::string_view name, const KeyboardLayout& layout) {
    if (name.size() == 1) {
        const std::uint32_t character = LowerCase(static_cast<unsigned char>(name[0]));
        // Only letters move on national layouts; other keys keep the code
        // of their character.
        if (IsAsciiLetter(character) || IsLatin1Letter(character)) {
            const std::uint32_t key = layout.keyOfCharacter(character);
            if (key != 0 && key != port::input::kNoKeyCode) return static_cast<std::int32_t>(key);
        }
        return static_cast<std::int32_t>(character);
    }
    // The closing entry is a name like the others.
    for (const KeyNameEntry* entry = kKeyNames;; ++entry) {
        if (name == entry->name) return entry->code;
        if (entry->code == -1) return 0;
    }
}

std::string KeyNameForCode(std::uint32_t keyCode, const KeyboardLayout& layout) {
    const std::uint32_t typed = layout.characterOfKey(keyCode);
    // The typed letter comes first, so a key is named by what the layout types on it; then
    // lower-case ASCII upper-cased, printable ASCII but space as itself, the table last. Example:
    // 32 becomes "spacebar"; a code found nowhere gives an empty name.
    if (IsAsciiLetter(typed) || IsLatin1Letter(typed)) return std::string(1, static_cast<char>(UpperCase(typed)));
    if (keyCode >= 'a' && keyCode <= 'z') return std::string(1, static_cast<char>(UpperCase(keyCode)));
    if (keyCode > ' ' && keyCode < 0x7F) return std::string(1, static_cast<char>(keyCode));
    for (const KeyNameEntry* entry = kKeyNames; entry->code != -1; ++entry)
        if (static_cast<std::uint32_t>(entry->code) == keyCode) return entry->name;
    return {};
}

}  // namespace controls
