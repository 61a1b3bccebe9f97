#pragma once
// The create functions of the plane classes. See tw_plane.cpp.

#include "framework/unknown.h"

// TwPlane: the flight model alone (interface 42).
VeResult CreateTwPlane(IVeUnknown* outer, IVeUnknown** out);
// TwAiPlane: the plane that missions create, with its goal list, sounds
// and shadow (interface 35).
VeResult CreateTwAiPlane(IVeUnknown* outer, IVeUnknown** out);
