#pragma once
// Alt+Tab in the menus and in a mission, and another program opened from
// a page. See minimise.cpp.

#include <cstdint>

namespace game {

// Whether a key event makes the game step aside: Tab pressed while an Alt
// key is held. Follows the Alt keys in `altHeld` (one flag per side).
bool IsAltTab(std::uint32_t key, bool pressed, bool altHeld[2]);

// Releases the input devices, minimises the window and, when the window
// did go, waits until it has the focus again (or the game is closed); then
// restores the window and takes the devices back with their queue empty.
void MinimiseUntilFocused();

// The same without minimising, after a web page or file was handed to
// another program: when that program takes the focus, the game waits until
// it comes back.
void WaitForFocusAfterOpening();

}  // namespace game
