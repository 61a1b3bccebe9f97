#pragma once
// Window stacking that SDL does not offer: one file per OS
// (window_order_linux.cpp, window_order_windows.cpp).

#include <SDL.h>

namespace port {

// Moves the window to the bottom of the window stack without activating
// it, so that a run in the background (CORVUS_BACKGROUND) does not cover
// the user's windows. Where the system has no such request, nothing.
void SendWindowToBack(SDL_Window* window);

}  // namespace port
