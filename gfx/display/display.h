#pragma once
// The display engine: the window and its OpenGL context, video and display
// modes, and presenting with frame pacing. See display.cpp.

#include "gfx/display/video_modes.h"

struct SDL_Window;

namespace gfx {

struct Raster;

// One rendering subsystem as the game lists them.
struct SubsystemRecord {
    char name[80];
};

// Registers the layer's extensions and readers; true.
bool InitEngine();
// Installs the renderer's hooks and creates the window, its context and the
// renderer if there is no window yet. False (logged) with nothing left open
// when any of them fails.
bool OpenEngine();
// Applies the selected video and display mode; true.
bool StartEngine();
// Detaches the window from the OS component and deletes context and window;
// true.
bool CloseEngine();

int NumSubsystems();
// Index 0 writes "OpenGL 3.3" into the record and returns it; any other
// index (or no record) gives null.
SubsystemRecord* SubsystemInfo(SubsystemRecord* record, int index);
// The random generator and worlds are always there; both true.
bool AttachRandomPlugin();
bool AttachWorldPlugin();

// The mode list, built on first use from the desktop size.
int NumVideoModes();
// The mode at the index; all zero outside the list.
VideoMode VideoModeInfo(int index);
// Selects the mode StartEngine applies; false outside the list.
bool SetVideoMode(int index);

// 0 window with a border, 1 borderless window, 2 exclusive full screen;
// other values count as 0. A change is applied at once when the window
// exists.
void SetDisplayMode(int mode);
int GetDisplayMode();

// Presents a camera raster: vertical sync (or its fall-back limit), the
// frame limiter, the screenshot hook and the swap; then the current
// camera's raster is the render target again.
void ShowRaster(Raster* raster, bool vsync);
// The same for a menu frame (the menu limit applies).
void ShowMenuRaster(Raster* raster, bool vsync);
// The frame being drawn is a menu frame.
void MarkMenuFrame();

// The engine's window, or null.
SDL_Window* EngineWindow();

}  // namespace gfx
