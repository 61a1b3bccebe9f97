// Presenting a frame: vertical sync, or the frame limiter where the driver
// will not sync (its refresh rate becomes a limit) or where a limit is
// set; then mesh drawing copies the camera raster onto the window, the
// screenshots are taken from the window's pixels, and the buffers swap.

#include <SDL.h>

#include "gfx/display/display.h"
#include "gfx/display/state.h"
#include "gfx/display/frame_limiter.h"
#include "gfx/core/raster.h"
#include "gfx/display/screenshots.h"
#include "render/mesh/renderer.h"
#include "startup/log.h"
#include "startup/switches.h"

namespace gfx {

namespace {

// What the swap interval was last set for.
struct VsyncState {
    bool set = false;
    bool wanted = false;
    SDL_Window* window = nullptr;
};
VsyncState g_vsync;

FrameLimiter& Limiter() {
    static FrameLimiter limiter = [] {
        const FrameLimits limits = ReadFrameLimits();
        PortLog("Frame rate limits: game %d, menus %d per second (0 = none)", limits.game, limits.menu);
        return FrameLimiter(SystemFrameClock(), limits, SwitchOn("CORVUS_FRAME_LOG"));
    }();
    return limiter;
}

int RefreshRate(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void UpdateVsync(SDL_Window* window, bool wanted) {
    if (g_vsync.set && g_vsync.wanted == wanted && g_vsync.window == window) return;
    g_vsync = VsyncState{true, wanted, window};
    Limiter().SetFallbackLimit(0);
    const int interval = wanted ? 1 : 0;
    const bool failed = SDL_GL_SetSwapInterval(interval) != 0;
    if (!SwapIntervalRefused(wanted, failed, SDL_GL_GetSwapInterval())) return;
    const int fallback = VsyncFallbackLimit(wanted, RefreshRate(window));
    Limiter().SetFallbackLimit(fallback);
    PortLog("RW: the driver does not take swap interval %d; frames limited to %d per second", interval, fallback);
}

void Present(Raster* raster, bool vsync, bool menuFrame) {
    DisplayState& state = Display();
    state.menuFrame = false;
    if (!state.window || !raster) {
        static bool reported = false;
        if (!reported) PortLog("RW: nothing presented: %s", state.window ? "no raster" : "no window");
        reported = true;
        return;
    }
    UpdateVsync(state.window, vsync);
    Limiter().Pace(menuFrame ? FrameKind::Menu : FrameKind::Game);
    render::PresentRaster(state.window, raster, &TakeScreenshots);
    TargetCurrentRaster();
}

}  // namespace

void ForgetPresentedWindow() { g_vsync = VsyncState{}; }

void ShowRaster(Raster* raster, bool vsync) { Present(raster, vsync, Display().menuFrame); }

void ShowMenuRaster(Raster* raster, bool vsync) { Present(raster, vsync, true); }

void MarkMenuFrame() { Display().menuFrame = true; }

}  // namespace gfx
