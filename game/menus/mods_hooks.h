#pragma once
// Where the Mods menu joins the menu flow: pages it generates, its
// post-processing of every page and its "command:pack..." links. It does
// nothing until the Mods menu is built.

#include <string>

namespace game {

// The generated text of `page`; false when the Mods menu does not make it.
bool ModsPageText(const std::string& page, std::string& text);
// Lets the Mods menu change a page's text before its markers are expanded.
void ModsPostProcess(const std::string& page, std::string& text);
// Handles a "command:pack..." link: the next page's name, or empty for the
// page shown before.
std::string ModsCommand(const std::string& command);

}  // namespace game
