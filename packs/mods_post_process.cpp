// The main page's way into the Mods menu: its homepage link, which led to
// the makers' web site, opens the Mods page instead.

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "packs/mods_menu.h"
#include "packs/mods_state.h"
#include "packs/pack_ini.h"

namespace packs {

namespace {

constexpr std::string_view kHomepageAttribute = "href=\"^homepage^\"";
constexpr std::string_view kModsLink = "href=\"Menus\\mods.html\">Mods";
// Shorter pages are not menu pages worth looking into.
constexpr size_t kShortestPage = 16;

size_t FindAnchorEnd(std::string_view text, size_t from) {
    constexpr std::string_view kEnd = "</a>";
    const auto found = std::search(text.begin() + std::ptrdiff_t(from), text.end(), kEnd.begin(), kEnd.end(),
                                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    return found == text.end() ? std::string_view::npos : size_t(found - text.begin());
}

}  // namespace

void ModsPostProcessPage(const std::string& page, std::string& text) {
    RunTestCommands();
    const std::string name = LowerCase(page);
    if (!name.ends_with("main.html") || text.size() <= kShortestPage) return;
    const size_t attribute = text.find(kHomepageAttribute);
    if (attribute == std::string::npos) return;
    const size_t anchorEnd = FindAnchorEnd(text, attribute);
    if (anchorEnd == std::string_view::npos) return;
    text.replace(attribute, anchorEnd - attribute, kModsLink);
}

}  // namespace packs
