#pragma once
// SDL key codes as the Windows virtual-key codes of the key messages.

#include <SDL.h>

#include <cstdint>

namespace port::os {

// The virtual-key code of `key`, or 0 for a key the OS component does not
// pass on.
std::uint32_t VirtualKeyFor(SDL_Keycode key);

}  // namespace port::os
