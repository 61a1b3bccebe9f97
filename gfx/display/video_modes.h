#pragma once
// The list of video modes the display offers. See video_modes.cpp.

#include <vector>

namespace gfx {

// One entry of the list, as the game reads it: every mode reports depth 16
// and flags 1.
struct VideoMode {
    int width = 0;
    int height = 0;
    int depth = 0;
    int flags = 0;
};

// The modes for a desktop of the given size (0 or less when unknown): the
// common sizes that fit it, plus the desktop itself when it is not among
// them and is at least 640 x 480, sorted by width, then height.
std::vector<VideoMode> BuildVideoModes(int desktopWidth, int desktopHeight);

}  // namespace gfx
