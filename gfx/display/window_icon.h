#pragma once
// The window icon, a PNG picture compiled into the program. See
// window_icon.cpp.

#include <cstdint>
#include <span>

struct SDL_Window;

namespace gfx {

// The PNG file's bytes (gfx/display/assets/window_icon.png).
std::span<const uint8_t> WindowIconPng();

// Decodes the picture to RGBA and gives it to the window; false (logged)
// when it cannot be decoded or SDL refuses it.
bool SetWindowIcon(SDL_Window* window);

}  // namespace gfx
