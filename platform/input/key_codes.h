#pragma once
// Keyboard translation as data, in two steps: an SDL scan code to a PC set-1
// scan code (the numbering of DirectInput key codes, extended keys at 0x80
// and above), and a set-1 scan code to the framework's key code: printable
// keys give their unshifted character, the others a number from 128 up;
// kNoKeyCode means "no code" and is still sent.

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace port::input {

inline constexpr std::uint32_t kNoKeyCode = 255;

// Key codes of the special keys.
enum KeyCode : std::uint32_t {
    kKeyEscape = 128,
    kKeyF1 = 129,  // to F10 at 138
    kKeyF11 = 139,
    kKeyF12 = 140,
    kKeyInsert = 141,
    kKeyDelete = 142,
    kKeyHome = 143,
    kKeyEnd = 144,
    kKeyPageUp = 145,
    kKeyPageDown = 146,
    kKeyUp = 147,
    kKeyDown = 148,
    kKeyLeft = 149,
    kKeyRight = 150,
    kKeyPad0 = 151,
    kKeyPadPoint = 152,
    kKeyPad7 = 153,
    kKeyPad1 = 154,
    kKeyPad9 = 155,
    kKeyPad3 = 156,
    kKeyPad8 = 157,
    kKeyPad2 = 158,
    kKeyPad4 = 159,
    kKeyPad6 = 160,
    kKeyNumLock = 161,
    kKeyPadDivide = 162,
    kKeyPadMultiply = 163,
    kKeyPadMinus = 164,
    kKeyPadPlus = 165,
    kKeyPadEnter = 166,
    kKeyPad5 = 167,
    kKeyBackspace = 168,
    kKeyTab = 169,
    kKeyCapsLock = 170,
    kKeyReturn = 171,
    kKeyLeftShift = 172,
    kKeyRightShift = 173,
    kKeyLeftCtrl = 174,
    kKeyRightCtrl = 175,
    kKeyLeftAlt = 176,
    kKeyRightAlt = 177,
};

// The set-1 scan code of an SDL scan code; nothing for keys the device
// ignores.
std::optional<std::uint8_t> Set1ScanCode(SDL_Scancode scancode);
// The key code of a set-1 scan code (kNoKeyCode for the keys without one).
std::uint32_t KeyCodeOfSet1(std::uint8_t set1);
// Both steps; nothing for keys the device ignores.
std::optional<std::uint32_t> KeyCodeOf(SDL_Scancode scancode);
// The SDL scan code of a key code (the first key that gives it), or
// SDL_SCANCODE_UNKNOWN: for naming keys by the keyboard layout.
SDL_Scancode ScanCodeOfKeyCode(std::uint32_t keyCode);

}  // namespace port::input
