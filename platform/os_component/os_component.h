#pragma once
// The OS component PortOS (classes "WinOS", "OS", "WinOS3") and the module
// functions through which the display and the input device reach it. See
// os_component.cpp.

#include <SDL.h>

#include <string>

#include "framework/unknown.h"

// The class table's create function: refuses an outer object; while a
// PortOS lives, hands out that one with a new reference.
VeResult CreatePortOs(IVeUnknown* outer, IVeUnknown** out);

namespace port::os {

// All of these are safe to call when no PortOS lives.

// The wanted client size and window title; 640, 480 and "The Corvus" when no
// PortOS lives. Any out pointer may be null.
void GetWantedWindow(int* width, int* height, std::string* title);

// Called by the display right after it created its window, and with null when
// it destroys it. The window takes the wanted title.
void AttachWindow(SDL_Window* window);

// The attached window, or null.
SDL_Window* GetWindow();

// Handles every queued event without waiting.
void PumpAllMessages();

// Called on the release of Print Screen, before the key is translated (the
// display's screenshot request). Null removes it.
void SetPrintScreenHandler(void (*handler)());

// Sees every event first, before any window message is sent (the input
// device). Null removes it. Returns the handler it replaces, so that a new
// one can pass events on to it and put it back.
using InputEventHandler = void (*)(const SDL_Event&);
InputEventHandler SetInputEventHandler(InputEventHandler handler);

}  // namespace port::os
