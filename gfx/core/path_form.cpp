// Path forms: the game names files both in drive form and in the portable
// form of the framework's storage ("/dev/drive-" plus the drive letter);
// these two helpers turn one into the other.

#include "gfx/core/path_form.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace gfx {

namespace {

constexpr int32_t kFailure = int32_t(0x80030000u);
constexpr const char kDrivePrefix[] = "/dev/drive-";

std::string Replaced(std::string text, char from, char to) {
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

}  // namespace

int32_t ToPortablePath(const char* in, std::string& out) {
    if (!in) return kFailure;
    const std::string text = in;
    size_t colon = std::string::npos;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;
        else if (text[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon == std::string::npos) {
        out = Replaced(text, '\\', '/');
        return 0;
    }
    if (colon + 1 >= text.size() || text[colon + 1] != '\\') return kFailure;
    // The drive is the one character before the colon (if any).
    const std::string drive = colon ? std::string(1, char(std::tolower(static_cast<unsigned char>(text[colon - 1])))) : "";
    out = kDrivePrefix + drive + Replaced(text.substr(colon + 1), '\\', '/');
    return 0;
}

int32_t FromPortablePath(const char* in, std::string& out) {
    if (!in) return kFailure;
    const size_t prefix = sizeof(kDrivePrefix) - 1;
    if (std::strncmp(in, kDrivePrefix, prefix) != 0) {
        out = Replaced(in, '/', '\\');
        return 0;
    }
    const std::string rest = in + prefix;
    if (rest.size() < 2) return kFailure;
    out = rest.substr(0, 1) + ":" + Replaced(rest.substr(1), '/', '\\');
    return 0;
}

}  // namespace gfx
