// Window, borderless window and exclusive full screen. Exclusive full
// screen needs the monitor to have the exact size; where it has not, or
// the switch fails, the window covers the desktop borderless when the size
// is at least the desktop's, and is a centred window otherwise.

#include <SDL.h>

#include "gfx/display_state.h"
#include "startup/log.h"

namespace gfx {

namespace {

enum DisplayModeKind { kWindowed = 0, kBorderless = 1, kExclusive = 2 };

bool CoversDesktop(SDL_Window* window, int width, int height) {
    SDL_DisplayMode desktop{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDesktopDisplayMode(display, &desktop) != 0) return false;
    return desktop.w > 0 && desktop.h > 0 && width >= desktop.w && height >= desktop.h;
}

// True when the window went into exclusive full screen at width x height.
bool EnterExclusiveFullScreen(SDL_Window* window, int width, int height) {
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_DisplayMode wanted{};
    wanted.w = width;
    wanted.h = height;
    SDL_DisplayMode closest{};
    if (display < 0 || !SDL_GetClosestDisplayMode(display, &wanted, &closest) || closest.w != width ||
        closest.h != height) {
        PortLog("RW: the monitor has no %dx%d mode, borderless window instead", width, height);
        return false;
    }
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowSize(window, width, height);
    if (SDL_SetWindowDisplayMode(window, &closest) != 0 || SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) {
        PortLog("RW: full screen failed: %s", SDL_GetError());
        return false;
    }
    PortLog("RW: full screen %dx%d %d Hz", closest.w, closest.h, closest.refresh_rate);
    return true;
}

}  // namespace

void ApplyDisplayMode() {
    DisplayState& state = Display();
    const std::vector<VideoMode>& modes = DisplayModes();
    if (!state.window || state.videoMode < 0 || state.videoMode >= int(modes.size())) return;
    SDL_Window* window = state.window;
    const int width = modes[size_t(state.videoMode)].width;
    const int height = modes[size_t(state.videoMode)].height;

    if (state.displayMode == kExclusive && EnterExclusiveFullScreen(window, width, height)) return;
    if (CoversDesktop(window, width, height)) {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowBordered(window, state.displayMode == kWindowed ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowSize(window, width, height);
    const int display = SDL_GetWindowDisplayIndex(window);
    const int centred = int(SDL_WINDOWPOS_CENTERED_DISPLAY(display < 0 ? 0 : display));
    SDL_SetWindowPosition(window, centred, centred);
}

}  // namespace gfx
