/*
 * Finds the executable's folder from GetModuleFileNameA, cutting the path at its last backslash or
 * slash.
 */
#include "platform/os/paths.h"

#include <windows.h>

namespace port {

std::string ExecutableFolder() {
    char buffer[MAX_PATH * 4];
    DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    // A length equal to the buffer size means the path was cut short, so it is refused.
    if (length == 0 || length >= sizeof buffer) return {};
    std::string path(buffer, length);
    size_t separator = path.find_last_of("\\/");
    if (separator == std::string::npos) return {};
    return path.substr(0, separator);
}

}  // namespace port
