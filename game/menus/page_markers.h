#pragma once
// The ^name^ markers of menu pages. See page_markers.cpp.

#include <string>
#include <string_view>

#include "framework/ive_hash.h"

namespace game {

inline constexpr std::size_t kMarkerNameLimit = 32;

// Copies `text` with every ^name^ replaced by the string of `name` in
// `values`; a name without an entry is dropped and "^^" yields one ^. A ^
// with no closing ^ within the name limit is kept as it is.
std::string ExpandMarkers(std::string_view text, IVeObjHash& values);

}  // namespace game
