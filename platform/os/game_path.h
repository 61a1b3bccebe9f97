#pragma once
// The one resolver for game-data paths. Every file the game opens from its
// data goes through ResolveGamePath.

#include <string>
#include <string_view>

namespace port {

// Turns a game-data path into the path to hand to the file system.
// Backslashes and slashes both separate components. On a case-sensitive file
// system each component of a relative path that does not exist as written is
// matched against its folder's entries without regard to ASCII case (CD data
// comes in any case); from the first component that matches nothing, the
// rest is kept as written, so a file about to be created gets the name the
// game gave it. Absolute paths only have their separators converted.
// `base` is the folder a relative path is taken against: empty for the
// working folder, in which case the result stays relative.
std::string ResolveGamePath(std::string_view path, std::string_view base = {});

}  // namespace port
