#pragma once
// Opening a web address or a file in the system's browser or viewer.

#include <string>

namespace port {

// Starts the system's opener for `address` and returns without waiting for
// it: on Linux xdg-open (without a shell; the address is its one argument),
// on Windows the shell's "open". False, with the reason in `error`, when
// there is no opener or it cannot be started (or, on Windows, refuses).
bool OpenWithSystem(const std::string& address, std::string* error);

}  // namespace port
