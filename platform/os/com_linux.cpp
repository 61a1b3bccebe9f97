#include "platform/os/com.h"

namespace port {

// Nothing to initialise: component libraries here are plain shared objects.
std::int32_t InitializeComLibrary() { return 0; }

void UninitializeComLibrary() {}

}  // namespace port
