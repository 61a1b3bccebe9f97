/*
 * Shows the box with the Win32 MessageBoxA, owned by the parent's native window when one can be
 * found, so it stays in front of that window.
 */
#include "platform/os/dialog.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <windows.h>

namespace port {

bool ShowMessageBox(MessageBoxKind kind, const char* title, const char* text, SDL_Window* parent) {
    UINT icon = kind == MessageBoxKind::Error     ? MB_ICONERROR
                : kind == MessageBoxKind::Warning ? MB_ICONWARNING
                                                  : MB_ICONINFORMATION;
    HWND owner = nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // SDL needs the version filled in before it answers the query; with no parent, a failed query
    // or a non-Windows subsystem, the box has no owner.
    if (parent && SDL_GetWindowWMInfo(parent, &info) && info.subsystem == SDL_SYSWM_WINDOWS) owner = info.info.win.window;
    return MessageBoxA(owner, text ? text : "", title ? title : "", MB_OK | icon) != 0;
}

}  // namespace port
