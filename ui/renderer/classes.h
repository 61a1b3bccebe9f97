#pragma once
// Create function of the renderer component for the class table.

#include "framework/unknown.h"

// "RwRenderer" (56): the renderer component (IVeRwRenderer, interface 26).
// Refuses an outer object (0x80020001); 0x80000000 without memory.
VeResult CreateRwRenderer(IVeUnknown* outer, IVeUnknown** out);
