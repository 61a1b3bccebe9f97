/*
 * Shows the box through SDL's simple message box with the icon flag for its kind; a null title or
 * text becomes an empty string, and success means SDL returned zero.
 */
#include "platform/os/dialog.h"

#include <SDL.h>

namespace port {

bool ShowMessageBox(MessageBoxKind kind, const char* title, const char* text, SDL_Window* parent) {
    Uint32 flags = kind == MessageBoxKind::Error     ? SDL_MESSAGEBOX_ERROR
                   : kind == MessageBoxKind::Warning ? SDL_MESSAGEBOX_WARNING
                                                     : SDL_MESSAGEBOX_INFORMATION;
    return SDL_ShowSimpleMessageBox(flags, title ? title : "", text ? text : "", parent) == 0;
}

}  // namespace port
