#pragma once
// Module functions of the input device (PortInputDevice, class "DX5Input").
// See device.cpp.

#include <SDL.h>

#include "platform/input/interfaces.h"

namespace port::input {

// Queues the input events of one SDL event on the live device (nothing is
// sent yet), then hands the event to the handler that was installed before
// the device. The OS component calls it for every event it pumps while a
// device lives.
void HandleSdlEvent(const SDL_Event& event);

// Whether the device last asked for SDL's relative mouse mode (the mouse
// acquired, captured, and CORVUS_BACKGROUND not set).
bool RelativeMouseWanted();

// Called by the Input object as it dies: the device stops sending to it.
void DetachInputSink(IVeInput* sink);

}  // namespace port::input
