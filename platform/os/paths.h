#pragma once
// Where the running program lives.

#include <string>

namespace port {

// Absolute folder of the running executable, in the system's narrow code
// page, without a trailing separator; empty when it cannot be determined.
std::string ExecutableFolder();

}  // namespace port
