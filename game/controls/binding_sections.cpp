// Section names of the bindings. See binding_sections.h.

#include "game/controls/binding_sections.h"

namespace controls {

std::string PlayerSection(int player, const char* suffix) { return "Player" + std::to_string(player) + suffix; }

}  // namespace controls
