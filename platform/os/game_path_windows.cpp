#include "platform/os/game_path.h"

namespace port {

// Windows file systems ignore case already and take either separator; only
// the base folder is joined.
std::string ResolveGamePath(std::string_view path, std::string_view base) {
    std::string result(path);
    bool absolute = (!result.empty() && (result[0] == '\\' || result[0] == '/')) ||
                    (result.size() > 1 && result[1] == ':');
    if (absolute || base.empty()) return result;
    std::string joined(base);
    if (joined.back() != '/' && joined.back() != '\\') joined += '\\';
    return joined + result;
}

}  // namespace port
