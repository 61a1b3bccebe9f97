#include "platform/os_component/native.h"

namespace port::os {

namespace {

// Linux has no module handle the game could use; the handle is only passed
// through, so the address of something in the program stands in for it:
// non-null and stable for the whole run, like the Windows one.
const char kProgramMarker = 0;

}  // namespace

void* ProgramInstanceHandle() { return const_cast<char*>(&kProgramMarker); }

// Handlers only pass the handle through, so the SDL window serves.
void* NativeWindowHandle(SDL_Window*) { return nullptr; }

}  // namespace port::os
