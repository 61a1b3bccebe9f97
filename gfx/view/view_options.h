#pragma once
// corvus_view's command line. See view_options.cpp.

#include <string>

namespace view {

enum class LightMode { None, Directional, Point };

struct ViewOptions {
    std::string file;  // a clump (.dff) or a world (.bsp)
    std::string map;   // or a map of the game folder (the working folder)
    int frames = 0;    // 0: until Escape or the window closes
    LightMode light = LightMode::Directional;
    bool fog = false;
    int copies = 1;  // of a clump, side by side
};

extern const char* const kViewUsage;

// False with a message naming the argument that was wrong.
bool ParseViewOptions(int argc, const char* const* argv, ViewOptions* options, std::string* error);

}  // namespace view
