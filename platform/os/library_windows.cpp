#include "platform/os/library.h"

#include <windows.h>

#include <string>

namespace port {

void* OpenSharedLibrary(const char* path) {
    if (!path || !*path) return nullptr;
    // LoadLibrary wants backslashes: with '/' it may not find the file.
    std::string native(path);
    for (char& c : native)
        if (c == '/') c = '\\';
    return LoadLibraryA(native.c_str());
}

LibraryFunction SharedLibraryFunction(void* library, const char* name) {
    if (!library || !name) return nullptr;
    return reinterpret_cast<LibraryFunction>(GetProcAddress(static_cast<HMODULE>(library), name));
}

}  // namespace port
