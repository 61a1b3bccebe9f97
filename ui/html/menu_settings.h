#pragma once
// The layout settings the game's menus give the browser, so that tools
// draw pages as the game shows them.

#include <cstdint>

namespace html {

struct BrowserSetting {
    const char* key;
    std::int32_t value;
};

inline constexpr BrowserSetting kMenuBrowserSettings[] = {
    {"tablespacing", 0}, {"alignmentspacing", 2}, {"brspacing", 0}, {"wrapspacing", 0}, {"paragraphspacing", 3}};

}  // namespace html
