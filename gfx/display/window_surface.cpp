// SDL's offscreen driver gives an OpenGL window a surface of the size the
// window was created with and never resizes it: after a change of video
// mode the picture would be cut to the old size, anchored at the bottom
// left, and screenshots would read past its edge. There the window is
// replaced by one of its new size, and the same context goes on drawing
// into the new window's surface. Other drivers resize the surface with the
// window.

#include <SDL.h>

#include <cstring>
#include <iterator>
#include <string>

#include "gfx/display/state.h"
#include "gfx/display/window_icon.h"
#include "platform/os_component/os_component.h"
#include "startup/log.h"

namespace gfx {

namespace {

// Video drivers whose OpenGL surfaces keep the size they were made with.
constexpr const char* kFixedSurfaceDrivers[] = {"offscreen"};

bool SurfaceKeepsItsSize() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    for (const char* fixed : kFixedSurfaceDrivers)
        if (!std::strcmp(driver, fixed)) return true;
    return false;
}

constexpr Uint32 kKeptWindowFlags = SDL_WINDOW_SHOWN | SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS |
                                    SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP;

}  // namespace

void NoteSurfaceSize(int width, int height) {
    DisplayState& state = Display();
    state.surfaceWidth = width;
    state.surfaceHeight = height;
}

void FitSurfaceToWindow() {
    DisplayState& state = Display();
    if (!state.window || !state.context || !SurfaceKeepsItsSize()) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(state.window, &width, &height);
    if (width == state.surfaceWidth && height == state.surfaceHeight) return;

    SDL_Window* old = state.window;
    int x = 0, y = 0;
    SDL_GetWindowPosition(old, &x, &y);
    const std::string title = SDL_GetWindowTitle(old);
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), x, y, width, height, SDL_WINDOW_OPENGL | (SDL_GetWindowFlags(old) & kKeptWindowFlags));
    if (!window) {
        PortLog("RW: no %dx%d window for the new mode: %s", width, height, SDL_GetError());
        return;
    }
    if (SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(state.context)) != 0) {
        PortLog("RW: the context cannot move to the %dx%d window: %s", width, height, SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_GL_MakeCurrent(old, static_cast<SDL_GLContext>(state.context));
        return;
    }
    SetWindowIcon(window);
    state.window = window;
    NoteSurfaceSize(width, height);
    ForgetPresentedWindow();
    port::os::AttachWindow(window);
    SDL_DestroyWindow(old);
}

}  // namespace gfx
