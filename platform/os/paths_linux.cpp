/*
 * Finds the executable's folder by reading the /proc/self/exe link and cutting it at the last
 * slash.
 */
#include "platform/os/paths.h"

#include <unistd.h>

#include <climits>

namespace port {

std::string ExecutableFolder() {
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return {};
    std::string path(buffer, static_cast<size_t>(length));
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    // An executable in the root folder gives "/" rather than an empty string.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace port
