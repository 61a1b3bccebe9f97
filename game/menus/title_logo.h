#pragma once
// The studio logo at the start of the title sequence. See title_logo.cpp.

#include <cstdint>
#include <functional>
#include <string>

namespace game {

// Where the logo stands at `t` (0 ... 1 of its showing): its turn about
// the vertical axis and its tilt in degrees, and how far the view is zoomed
// out (1: the logo fills the width).
struct LogoPose {
    float yawDegrees;
    float tiltDegrees;
    float zoom;
};
LogoPose LogoPoseAt(float t);

// Shows the model of `path` (a clump file) on the menu camera for
// `durationMs`, until `stop` says so or the window is closed. False, and
// logged, when the model cannot be read or the menu camera is missing.
bool ShowStudioLogo(const std::string& path, std::uint32_t durationMs, const std::function<bool()>& stop);

}  // namespace game
