#pragma once
// SDL key codes as the Windows virtual-key codes of the key messages.

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace port::os {

// The virtual-key code of `key`, or 0 for a key the OS component does not
// pass on.
std::uint32_t VirtualKeyFor(SDL_Keycode key);

// The Latin-1 code of a text-input event's UTF-8 text when it is exactly one
// character of Latin-1 (U+0000 to U+00FF); none for anything else,
// malformed text included.
std::optional<std::uint32_t> Latin1Character(const char* utf8);

}  // namespace port::os
