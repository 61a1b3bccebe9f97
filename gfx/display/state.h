#pragma once
// The display engine's process-wide state, shared by its files (display.cpp,
// display_window.cpp, display_mode.cpp, display_present.cpp).

#include <vector>

#include "gfx/display/video_modes.h"

struct SDL_Window;

namespace gfx {

struct DisplayState {
    SDL_Window* window = nullptr;
    void* context = nullptr;  // SDL_GLContext
    bool videoStarted = false;  // SDL's video subsystem, started by OpenEngine
    int videoMode = 0;
    int displayMode = 0;
    bool menuFrame = false;
    // The size of the window's OpenGL surface, where it differs from the
    // window's (window_surface.cpp).
    int surfaceWidth = 0, surfaceHeight = 0;
};
DisplayState& Display();

// The mode list, built on first use.
const std::vector<VideoMode>& DisplayModes();

// Puts the window into the selected video and display mode (display_mode.cpp).
void ApplyDisplayMode();

// The window's surface is as large as the window, where the video driver
// does not see to it (window_surface.cpp): NoteSurfaceSize when a window is
// made, FitSurfaceToWindow after every change of its size.
void NoteSurfaceSize(int width, int height);
void FitSurfaceToWindow();

// The swap interval is set again on the next present, as for a new window
// (display_present.cpp): a window made later may have the old one's address.
void ForgetPresentedWindow();

}  // namespace gfx
