// Window, borderless window and exclusive full screen. Exclusive full
// screen needs the monitor to have the exact size; where it has not, or
// the switch fails, the window covers the desktop borderless when the size
// is at least the desktop's, and is a centred window otherwise.

#include "gfx/display/mode.h"

#include <SDL.h>

#include "gfx/display/state.h"
#include "startup/log.h"

namespace gfx {

namespace {

// Holds one SDL window and works on whichever display it is on. ClosestFullScreenMode stores the
// mode it finds in closest_, and EnterExclusiveFullScreen sets that stored mode, so the first must
// run before the second.
class SdlDisplayModeTarget final : public DisplayModeTarget {
public:
    explicit SdlDisplayModeTarget(SDL_Window* window) : window_(window) {}

    bool DesktopSize(int* width, int* height) override {
        SDL_DisplayMode desktop{};
        // A desktop reported as 0 or negative in either dimension counts as unknown.
        if (SDL_GetDesktopDisplayMode(DisplayIndex(), &desktop) != 0 || desktop.w <= 0 || desktop.h <= 0) return false;
        *width = desktop.w;
        *height = desktop.h;
        return true;
    }

    bool ClosestFullScreenMode(int width, int height, int* modeWidth, int* modeHeight, int* refreshRate) override {
        SDL_DisplayMode wanted{};
        wanted.w = width;
        wanted.h = height;
        if (!SDL_GetClosestDisplayMode(DisplayIndex(), &wanted, &closest_)) return false;
        *modeWidth = closest_.w;
        *modeHeight = closest_.h;
        *refreshRate = closest_.refresh_rate;
        return true;
    }

    bool EnterExclusiveFullScreen(int width, int height) override {
        // Leaves any full screen first, so the resize and display mode apply to a plain window
        // before exclusive full screen is entered.
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, width, height);
        return SDL_SetWindowDisplayMode(window_, &closest_) == 0 &&
               SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) == 0;
    }

    const char* Error() override { return SDL_GetError(); }

    void EnterDesktopFullScreen() override { SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP); }

    void PlaceWindow(int width, int height, bool bordered) override {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowBordered(window_, bordered ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowSize(window_, width, height);
        const int centred = int(SDL_WINDOWPOS_CENTERED_DISPLAY(DisplayIndex()));
        SDL_SetWindowPosition(window_, centred, centred);
    }

private:
    int DisplayIndex() const {
        const int display = SDL_GetWindowDisplayIndex(window_);
        // A negative index means SDL could not tell; display 0 is used then.
        return display < 0 ? 0 : display;
    }

    SDL_Window* window_;
    SDL_DisplayMode closest_{};
};

}  // namespace

// With mode 2 at 1280x720, a closest mode of 1280x720 goes exclusive. A closest mode of 1366x768
// logs and falls through. On a 1920x1080 desktop it then becomes a centred 1280x720 window without
// a border.
void ApplyDisplayModeTo(DisplayModeTarget& target, int displayMode, int width, int height) {
    if (displayMode == kDisplayExclusive) {
        int modeWidth = 0, modeHeight = 0, refreshRate = 0;
        if (!target.ClosestFullScreenMode(width, height, &modeWidth, &modeHeight, &refreshRate) ||
            modeWidth != width || modeHeight != height) {
            PortLog("RW: the monitor has no %dx%d mode, borderless window instead", width, height);
        } else if (target.EnterExclusiveFullScreen(width, height)) {
            PortLog("RW: full screen %dx%d %d Hz", modeWidth, modeHeight, refreshRate);
            return;
        } else {
            PortLog("RW: full screen failed: %s", target.Error());
        }
    }
    int desktopWidth = 0, desktopHeight = 0;
    // Both dimensions must reach the desktop's; 1920x1000 on a 1920x1080 desktop stays a window.
    if (target.DesktopSize(&desktopWidth, &desktopHeight) && width >= desktopWidth && height >= desktopHeight) {
        target.EnterDesktopFullScreen();
        return;
    }
    target.PlaceWindow(width, height, displayMode == kDisplayWindow);
}

void ApplyDisplayMode() {
    DisplayState& state = Display();
    const std::vector<VideoMode>& modes = DisplayModes();
    // With no window, or a selected mode outside the list, nothing changes and the surface is not
    // refitted.
    if (!state.window || state.videoMode < 0 || state.videoMode >= int(modes.size())) return;
    SdlDisplayModeTarget target(state.window);
    const VideoMode& mode = modes[size_t(state.videoMode)];
    ApplyDisplayModeTo(target, state.displayMode, mode.width, mode.height);
    // Runs after every path of ApplyDisplayModeTo, including its early returns.
    FitSurfaceToWindow();
}

}  // namespace gfx
