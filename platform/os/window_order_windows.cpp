/*
 * Windows stacking: puts the window's Win32 handle at the bottom of the stack, keeping its place,
 * size and focus unchanged.
 */
#include "platform/os/window_order.h"

#include <SDL_syswm.h>
#include <windows.h>

namespace port {

void SendWindowToBack(SDL_Window* window) {
    if (!window) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Other window systems give no Win32 handle here, so nothing moves.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return;
    SetWindowPos(info.info.win.window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace port
