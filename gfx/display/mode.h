#pragma once
// Applying a display mode to the window. See display_mode.cpp.

namespace gfx {

// What applying a display mode asks of the window system; tests stand in
// for SDL.
class DisplayModeTarget {
public:
    virtual ~DisplayModeTarget() = default;
    // False when the desktop size is unknown.
    virtual bool DesktopSize(int* width, int* height) = 0;
    // The monitor's full-screen mode closest to width x height; false when
    // it has none at all.
    virtual bool ClosestFullScreenMode(int width, int height, int* modeWidth, int* modeHeight, int* refreshRate) = 0;
    // Leaves full screen, resizes the window, sets the monitor's mode and
    // enters exclusive full screen; false (Error() tells why) when refused.
    virtual bool EnterExclusiveFullScreen(int width, int height) = 0;
    virtual const char* Error() = 0;
    // Borderless at the desktop's resolution.
    virtual void EnterDesktopFullScreen() = 0;
    // Leaves full screen: a window of width x height, centred on its display.
    virtual void PlaceWindow(int width, int height, bool bordered) = 0;
};

enum DisplayModeKind { kDisplayWindow = 0, kDisplayBorderless = 1, kDisplayExclusive = 2 };

// Display mode 2 goes to exclusive full screen when the monitor has the
// exact size; otherwise, and in modes 0 and 1, a size that covers the
// desktop fills it borderless, and a smaller one is a centred window with a
// border only in mode 0.
void ApplyDisplayModeTo(DisplayModeTarget& target, int displayMode, int width, int height);

}  // namespace gfx
