#pragma once
// Where the controls report binding errors: the game's error log
// ("TarnwingErrorLog.txt", "%s line %d: %s %s" lines), reached through this
// seam until the menus' error log takes its place. Null reports go nowhere.

#include <functional>

namespace controls {

// (source unit, line, message, detail)
using ErrorReport = std::function<void(const char* unit, int line, const char* message, const char* detail)>;

}  // namespace controls
