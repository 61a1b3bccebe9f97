// The display engine (log lines "RW:"): everything between the finished
// picture and the screen.
//
//   - display.cpp: the engine's life cycle as the game drives it (init,
//     open, start, close), the subsystem record, the video-mode list
//     (video_modes.cpp) and the selected video and display modes;
//   - display_window.cpp: the SDL window with its OpenGL 3.3 core context,
//     the renderer start and the debug output; the window is handed to the
//     OS component, which pumps its events;
//   - display_mode.cpp: window, borderless window and exclusive full
//     screen, with fall-backs when the monitor lacks the size;
//   - display_present.cpp: presenting a camera raster with vertical sync or
//     the frame limiter (frame_limiter.cpp), screenshots and the swap.
//
// The game's video start-up calls InitEngine, OpenEngine, StartEngine in a
// mode from the list, and ShowRaster or ShowMenuRaster once per frame;
// CloseEngine at shutdown. The window and context are process-wide, made
// by the first OpenEngine and owned here until CloseEngine; the mode list
// is built once. Everything runs on the main thread, which owns the
// context; only the screenshot writers run elsewhere.

#include "gfx/display/display.h"

#include <SDL.h>

#include <cstdio>

#include "gfx/display/state.h"
#include "gfx/core/interpolate.h"
#include "platform/images/texture_reader.h"
#include "render/gl/renderer.h"
#include "startup/log.h"

namespace gfx {

DisplayState& Display() {
    static DisplayState state;
    return state;
}

const std::vector<VideoMode>& DisplayModes() {
    static const std::vector<VideoMode> modes = [] {
        SDL_DisplayMode desktop{};
        if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) desktop.w = desktop.h = 0;
        std::vector<VideoMode> list = BuildVideoModes(desktop.w, desktop.h);
        PortLog("RW: desktop %dx%d, %d video modes", desktop.w, desktop.h, int(list.size()));
        return list;
    }();
    return modes;
}

bool InitEngine() {
    // Frames must carry their interpolation extension before the first frame
    // is made, so it is registered with the layer's start.
    if (!StartFrameInterpolation()) PortLog("RW: frame interpolation could not be registered; frames drawn as stepped");
    port::images::InstallTextureImageReader();
    return true;
}

int NumSubsystems() { return 1; }

SubsystemRecord* SubsystemInfo(SubsystemRecord* record, int index) {
    if (!record || index != 0) return nullptr;
    std::snprintf(record->name, sizeof(record->name), "%s", "OpenGL 3.3");
    return record;
}

bool AttachRandomPlugin() { return true; }
bool AttachWorldPlugin() { return true; }

int NumVideoModes() { return int(DisplayModes().size()); }

VideoMode VideoModeInfo(int index) {
    const std::vector<VideoMode>& modes = DisplayModes();
    if (index < 0 || index >= int(modes.size())) return VideoMode{};
    return modes[size_t(index)];
}

bool SetVideoMode(int index) {
    if (index < 0 || index >= NumVideoModes()) return false;
    Display().videoMode = index;
    return true;
}

void SetDisplayMode(int mode) {
    // Anything but the three known modes is a plain window; a settings file
    // may hold any number.
    const int known = (mode >= 0 && mode <= 2) ? mode : 0;
    if (known == Display().displayMode) return;
    Display().displayMode = known;
    if (Display().window) ApplyDisplayMode();
}

int GetDisplayMode() { return Display().displayMode; }

bool StartEngine() {
    ApplyDisplayMode();
    const VideoMode mode = VideoModeInfo(Display().videoMode);
    PortLog("RW: started, %dx%d, %s", mode.width, mode.height, render::RendererDescription());
    return true;
}

SDL_Window* EngineWindow() { return Display().window; }

}  // namespace gfx
