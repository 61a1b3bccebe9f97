#pragma once
// A model file (.dff) read for a game object; what went wrong goes to the
// game's error log under the reading module's name.

#include <string>

#include "gfx/core/clump.h"

namespace game {

// Null, with "Couldn't open clump file", "Was not a clump file" or "Clump
// file corrupt." and the path in the error log, when it cannot be read.
gfx::Clump* ReadClumpFile(const std::string& path, const char* module, int line);

}  // namespace game
