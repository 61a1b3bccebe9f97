// The game's window-message handler: the window's close asks the game to
// quit, and focus changes tell the menus whether the window is in front
// (the menus wait for the focus after minimising). Main thread only: the OS
// component sends messages while it pumps.

#include "game/startup/window_messages.h"

#include "platform/os_component/interfaces.h"

namespace game {
namespace {

bool gQuit = false;
bool gFocus = false;
bool gEverFocused = false;
bool gPainted = false;

constexpr std::int32_t kHandled = 0;
constexpr std::int32_t kNotHandled = -1;

}  // namespace

std::int32_t HandleGameWindowMessage(void*, std::uint32_t message, std::uint32_t, std::uint32_t) {
    switch (message) {
    case kWmSetFocus:
        gFocus = true;
        gEverFocused = true;
        return kHandled;
    case kWmKillFocus:
        gFocus = false;
        return kHandled;
    case kWmPaint:
        if (gFocus) gPainted = true;
        return kHandled;
    case kWmClose:
        gQuit = true;
        return kHandled;
    default:
        return kNotHandled;
    }
}

bool QuitRequested() { return gQuit; }
bool WindowHasFocus() { return gFocus; }
bool WindowEverFocused() { return gEverFocused; }
bool WindowPainted() { return gPainted; }

void ResetWindowFlags() {
    gQuit = false;
    gFocus = false;
    gEverFocused = false;
    gPainted = false;
}

}  // namespace game
