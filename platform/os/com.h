#pragma once
// The platform's component library (COM on Windows), initialised for the
// main thread while the framework is open. Platforms without one succeed.

#include <cstdint>

namespace port {

// 0 or a positive value on success, a negative platform code on failure.
std::int32_t InitializeComLibrary();
// Balances one successful InitializeComLibrary.
void UninitializeComLibrary();

}  // namespace port
