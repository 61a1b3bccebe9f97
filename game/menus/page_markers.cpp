// Marker expansion: pages name the game's texts between two carets.

#include "game/menus/page_markers.h"

namespace game {

std::string ExpandMarkers(std::string_view text, IVeObjHash& values) {
    std::string expanded;
    expanded.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c != '^') {
            expanded += c;
            ++at;
            continue;
        }
        const std::size_t close = text.find('^', at + 1);
        if (close == std::string_view::npos || close - at - 1 > kMarkerNameLimit) {
            // Not a marker: a caret in the page's own text.
            expanded += c;
            ++at;
            continue;
        }
        if (close == at + 1) {
            expanded += '^';
        } else {
            const std::string name(text.substr(at + 1, close - at - 1));
            if (const char* value = values.GetString(name.c_str(), nullptr)) expanded += value;
        }
        at = close + 1;
    }
    return expanded;
}

}  // namespace game
