// The Mods menu's hooks, empty until the Mods menu exists.

#include "game/menus/mods_hooks.h"

namespace game {

bool ModsPageText(const std::string&, std::string&) { return false; }
void ModsPostProcess(const std::string&, std::string&) {}
std::string ModsCommand(const std::string&) { return {}; }

}  // namespace game
