/*
 * Windows native handles: the running program's module handle, and the Win32 window handle that
 * SDL keeps behind a window.
 */
#include "platform/os_component/native.h"

#include <SDL_syswm.h>
#include <windows.h>

namespace port::os {

void* ProgramInstanceHandle() { return static_cast<void*>(GetModuleHandleW(nullptr)); }

void* NativeWindowHandle(SDL_Window* window) {
    if (!window) return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Null when SDL cannot report the handle or the window is not a Win32 one.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return nullptr;
    return static_cast<void*>(info.info.win.window);
}

}  // namespace port::os
