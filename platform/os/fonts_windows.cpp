/*
 * Adds the file as a GDI private font; the system resolves its faces by name, so nothing is
 * recorded.
 */
#include "platform/os/fonts.h"

#include <windows.h>

namespace port {

bool AddPrivateFont(const std::string& path) {
    return AddFontResourceExA(path.c_str(), FR_PRIVATE, nullptr) > 0;
}

std::string PrivateFontFile(std::string_view) { return {}; }

}  // namespace port
