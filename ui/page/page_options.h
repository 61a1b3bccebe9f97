#pragma once
// corvus_page's command line. See page_options.cpp.

#include <optional>
#include <string>

namespace page_tool {

struct PageOptions {
    std::string page;     // the page file
    std::string picture;  // the PNG to write
    std::string folder;   // picture paths are relative to it; empty: the page's folder
    std::string fonts;    // a game folder whose own .ttf fonts the page may name
    float scale = 1;
    std::optional<std::pair<int, int>> point;   // its link is shown highlighted
    std::optional<std::pair<int, int>> linkState;  // link index, state
    std::string dump;     // the laid-out boxes as text; "-" for standard output
    bool browserSettings = false;  // the browser's own spacing instead of the game's
};

inline constexpr char kUsage[] =
    "Usage: corvus_page <page file> <picture.png> [--folder DIR] [--fonts DIR] [--scale F] [--point X,Y] "
    "[--link N --state S] [--dump FILE|-] [--browser-settings]";

// False, with the reason, for a wrong command line.
bool ReadPageOptions(int argc, char** argv, PageOptions& options, std::string& error);

}  // namespace page_tool
