#pragma once
// The native handles the OS component passes to game code written for
// Windows: one file per OS (os_native_linux.cpp, os_native_windows.cpp).

#include <SDL.h>

namespace port::os {

// The module handle of the running program: never null, the same on every
// call.
void* ProgramInstanceHandle();

// The system's own handle of `window` (a Win32 window handle), or null where
// it cannot be had; callers then pass the SDL window itself.
void* NativeWindowHandle(SDL_Window* window);

}  // namespace port::os
