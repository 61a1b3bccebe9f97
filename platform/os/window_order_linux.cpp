#include "platform/os/window_order.h"

namespace port {

// X11 and Wayland leave stacking to the window manager; a window shown
// without activation (SDL's hint) already stays behind the focused one.
void SendWindowToBack(SDL_Window*) {}

}  // namespace port
