#pragma once
// The landscape (class TwLandscape, interface 39). See tw_landscape.cpp.

#include "framework/unknown.h"

// Create function of the class record "Tarnwing - BSP Landscape".
VeResult CreateTwLandscape(IVeUnknown* outer, IVeUnknown** out);
