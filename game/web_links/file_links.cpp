#include "game/web_links/file_links.h"

#include <filesystem>

#include "platform/os/web_opener.h"
#include "startup/log.h"

namespace game {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// A drive ("c:"), a leading separator or a colon anywhere (a drive or an
// alternate stream on Windows) makes a path absolute.
bool LooksAbsolute(const std::string& path) {
    return path.empty() || IsSeparator(path.front()) || path.find(':') != std::string::npos;
}

// Whether a component of the path is "..", with either separator.
bool Climbs(const std::string& path) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

bool FileLinkTarget(const std::string& dataFolder, const std::string& rest, std::string* native) {
    if (LooksAbsolute(rest) || Climbs(rest)) {
        PortLog("Menus: refused the link file://localhost/%s: not a file of the game folder", rest.c_str());
        return false;
    }
    std::string relative = rest;
    for (char& c : relative)
        if (IsSeparator(c)) c = char(std::filesystem::path::preferred_separator);
    *native = (std::filesystem::path(dataFolder) / relative).string();
    return true;
}

}  // namespace game

namespace game {

bool OpenWebLink(const std::string& address) {
    std::string error;
    if (port::OpenWithSystem(address, &error)) return true;
    PortLog("Menus: cannot open %s: %s", address.c_str(), error.c_str());
    return false;
}

}  // namespace game
