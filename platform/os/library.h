#pragma once
// Shared libraries loaded at run time (the component libraries of "dlls.ini").

namespace port {

// The type exported functions are handed out as; cast to the real type.
using LibraryFunction = void (*)();

// Loads a library by native path (on Windows, '/' is accepted as separator).
// Returns an opaque handle, or null when it cannot be loaded. Libraries stay
// loaded for the rest of the process.
void* OpenSharedLibrary(const char* path);

// The exported function of that name, or null.
LibraryFunction SharedLibraryFunction(void* library, const char* name);

}  // namespace port
