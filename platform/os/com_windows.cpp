/*
 * Initialises COM on the calling thread and returns the HRESULT; CoUninitialize balances it.
 */
#include "platform/os/com.h"

#include <windows.h>
#include <objbase.h>

namespace port {

std::int32_t InitializeComLibrary() { return static_cast<std::int32_t>(CoInitialize(nullptr)); }

void UninitializeComLibrary() { CoUninitialize(); }

}  // namespace port
