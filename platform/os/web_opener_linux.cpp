#include "platform/os/web_opener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

extern char** environ;

namespace port {
namespace {

// The opener on the search path, or empty.
std::string FindOpener() {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string candidate = folders.substr(start, end - start);
        if (!candidate.empty()) {
            candidate += "/xdg-open";
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}

}  // namespace

bool OpenWithSystem(const std::string& address, std::string* error) {
    const std::string opener = FindOpener();
    if (opener.empty()) {
        *error = "xdg-open is not installed";
        return false;
    }
    // xdg-open hands the address on and ends; its child lives on alone.
    char* const arguments[] = {const_cast<char*>(opener.c_str()), const_cast<char*>(address.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, opener.c_str(), nullptr, nullptr, arguments, environ) != 0) {
        *error = "cannot start " + opener;
        return false;
    }
    // Some desktops' xdg-open stays until the browser closes: the game goes
    // on, and a thread of its own collects the opener when it ends.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

}  // namespace port
