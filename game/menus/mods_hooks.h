#pragma once
// Where the Mods menu joins the menu flow: pages it generates, its
// post-processing of every page and its "command:pack..." links. Both page
// hooks run with the game folder as the working folder, where the packs'
// paths start.

#include <string>

namespace game {

// The generated text of `page`; false when the Mods menu does not make it.
bool ModsPageText(const std::string& page, std::string& text);
// Lets the Mods menu change a page's text before its markers are expanded.
void ModsPostProcess(const std::string& page, std::string& text);
// Handles a "command:pack..." link: the next page's name (the page it was
// chosen on, for every link the Mods menu knows or not).
std::string ModsCommand(const std::string& command, const std::string& rememberedPage);

}  // namespace game
