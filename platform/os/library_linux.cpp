/*
 * Loads libraries with dlopen, resolving every symbol at load and keeping them out of the global
 * namespace; functions are found with dlsym.
 */
#include "platform/os/library.h"

#include <dlfcn.h>

namespace port {

void* OpenSharedLibrary(const char* path) {
    if (!path || !*path) return nullptr;
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

LibraryFunction SharedLibraryFunction(void* library, const char* name) {
    if (!library || !name) return nullptr;
    return reinterpret_cast<LibraryFunction>(dlsym(library, name));
}

}  // namespace port
