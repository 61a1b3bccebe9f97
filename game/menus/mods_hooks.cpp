// The Mods menu's hooks: the pages, the main page's rewrite and the
// "command:pack..." links are the shader packs' Mods menu (packs/), which
// knows nothing of the menu flow.

#include "game/menus/mods_hooks.h"

#include "packs/mods_menu.h"

namespace game {

bool ModsPageText(const std::string& page, std::string& text) { return packs::ModsGeneratePage(page, text); }

void ModsPostProcess(const std::string& page, std::string& text) { packs::ModsPostProcessPage(page, text); }

std::string ModsCommand(const std::string& command, const std::string& rememberedPage) {
    std::string next;
    return packs::ModsHandleCommand(command, rememberedPage, next) ? next : rememberedPage;
}

}  // namespace game
