#pragma once
// Create function of the image component's class for the class table.

#include "framework/unknown.h"

// "ImageProc" (30): a PortImageFactory (IPortImageFactory, interface 15).
// Refuses an outer object.
VeResult CreateImageFactory(IVeUnknown* outer, IVeUnknown** out);
