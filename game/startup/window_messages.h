#pragma once
// The game's window-message handler and the flags it keeps. See
// window_messages.cpp.

#include <cstdint>

namespace game {

// Registered on the window side of the OS component by the menu services:
// focus, paint and close are handled (0); everything else goes on (-1).
std::int32_t HandleGameWindowMessage(void* window, std::uint32_t message, std::uint32_t first, std::uint32_t second);

// Set when the window is closed: the menus and a running mission end.
bool QuitRequested();
bool WindowHasFocus();
// Whether the window has had the focus at all (some platforms, such as
// SDL's offscreen driver, never give it).
bool WindowEverFocused();
// Whether a paint message came while the window had the focus.
bool WindowPainted();
// Back to the start of a run: no quit, no focus (ever), not painted.
void ResetWindowFlags();

}  // namespace game
