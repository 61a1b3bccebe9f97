#pragma once
// The key names of the bindings: a single character names the key of that
// character, longer names come from a table whose codes are the keyboard
// device's key codes. Single letters go through the keyboard layout both
// ways, so a binding captured on a national layout reads back as the key
// that was pressed.

#include <cstdint>
#include <string>
#include <string_view>

namespace controls {

// The table entries in their order, ending with "lastentry" (code -1).
struct KeyNameEntry {
    const char* name;
    std::int32_t code;
};
extern const KeyNameEntry kKeyNames[];

// The characters of the keys on the keyboard layout in use; either
// function answers 0 when it does not know.
struct KeyboardLayout {
    // The (lower-case) character the key of a key code types.
    std::uint32_t (*characterOfKey)(std::uint32_t keyCode);
    // The key code of the key that types a (lower-case) character.
    std::uint32_t (*keyOfCharacter)(std::uint32_t character);
};
// The layout SDL knows (needs SDL's video subsystem; 0 without it).
const KeyboardLayout& SdlKeyboardLayout();

// The key code a binding's key name stands for: a single character is the
// key that types it (that character lower-cased when the layout does not
// know it); longer names from the table; 0 for a name found nowhere.
std::int32_t KeyCodeForName(std::string_view name, const KeyboardLayout& layout = SdlKeyboardLayout());

// The name capture writes for a key code: the upper-cased letter (a to z
// and Latin-1 letters, as the layout types them), the character of other
// printable keys, or the table's name; empty when the key has none.
std::string KeyNameForCode(std::uint32_t keyCode, const KeyboardLayout& layout = SdlKeyboardLayout());

}  // namespace controls
