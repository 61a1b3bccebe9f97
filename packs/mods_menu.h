#pragma once
// The Mods menu: choosing the active shader pack and tuning its options
// from the game's HTML menus. It has no page files of its own: three pages
// ("mods.html", "shaderpack.html", "packoptions.html") are generated as
// HTML text whenever the menu loop is about to show them, from the pack
// list and the active pack of this subsystem, with menu art the game data
// already holds. The main page's homepage link becomes the link to the Mods
// page, and the "command:pack..." links act on the packs.
//
// Who calls it: the menu flow's Mods hooks (game/menus/mods_hooks.cpp), for
// every page before its file is read, for every page's text before its
// markers are expanded, and for every "command:pack" link.
//
// What it owns: the list page and options page on show, the thumbnail
// cache (a pack's picture scaled down once per run into
// "shaders/.thumbs") and the once-per-run test commands of
// CORVUS_MENU_COMMANDS. Files: mods_pages (the three pages), mods_widgets
// (an option's widget), mods_commands (the links and the test commands),
// mods_post_process (the main page), mods_thumbnail (the pictures).
//
// Pack texts are escaped before they reach a page, so that a pack can
// neither end an attribute nor form a ^marker^; option names that could
// not survive inside a link get no links at all.

#include <string>

namespace packs {

// The generated text of `page` (any folder, any case); false when the page
// is none of the Mods menu's.
bool ModsGeneratePage(const std::string& page, std::string& text);

// On the main page: the homepage link becomes the link to the Mods page.
void ModsPostProcessPage(const std::string& page, std::string& text);

// A "command:pack..." link: true when it is one of the Mods menu's, and
// `nextPage` then holds the remembered page (at most 255 characters).
bool ModsHandleCommand(const std::string& command, const std::string& rememberedPage, std::string& nextPage);

// The page reference of a pack's thumbnail, made on the first asking of the
// run; empty when the picture cannot be read or written.
std::string ModsThumbnail(const std::string& thumbnailPath);

// Forgets the pages on show, the thumbnail cache and the test commands'
// flag (tests).
void ResetModsMenuForTests();

}  // namespace packs
