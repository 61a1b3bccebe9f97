/*
 * Builds the video-mode list from a fixed table of common sizes, keeping those that fit the
 * desktop and adding the desktop's own size when the table lacks it.
 */
#include "gfx/display/video_modes.h"

#include <algorithm>

namespace gfx {

namespace {

struct Size {
    int width;
    int height;
};

// Common monitor and window sizes, from the game's own 640 x 480 up.
constexpr Size kCommonSizes[] = {
    {640, 480},   {800, 600},   {1024, 768},  {1280, 720},  {1280, 800},  {1280, 960},
    {1366, 768},  {1440, 900},  {1600, 900},  {1600, 1200}, {1680, 1050}, {1920, 1080},
    {1920, 1200}, {2560, 1080}, {2560, 1440}, {2560, 1600}, {3440, 1440}, {3840, 2160},
};

constexpr int kModeDepth = 16;
constexpr int kModeFlags = 1;

}  // namespace

std::vector<VideoMode> BuildVideoModes(int desktopWidth, int desktopHeight) {
    // With an unknown desktop nothing is filtered out and the desktop is never added, so all 18
    // table sizes are listed.
    const bool desktopKnown = desktopWidth > 0 && desktopHeight > 0;
    std::vector<VideoMode> modes;
    bool desktopListed = false;
    for (const Size& size : kCommonSizes) {
        // A size goes if either side exceeds the desktop: a 1366 x 768 desktop drops 1280 x 960
        // for its height.
        if (desktopKnown && (size.width > desktopWidth || size.height > desktopHeight)) continue;
        modes.push_back({size.width, size.height, kModeDepth, kModeFlags});
        if (size.width == desktopWidth && size.height == desktopHeight) desktopListed = true;
    }
    if (desktopKnown && !desktopListed && desktopWidth >= 640 && desktopHeight >= 480)
        modes.push_back({desktopWidth, desktopHeight, kModeDepth, kModeFlags});
    // The table is already in this order, so the sort only places an added desktop size, such as
    // 1360 x 768 between 1280 x 960 and 1366 x 768.
    std::sort(modes.begin(), modes.end(), [](const VideoMode& a, const VideoMode& b) {
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
    return modes;
}

}  // namespace gfx
