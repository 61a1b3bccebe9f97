#pragma once
// The player camera (class TwCamera, interface 36). See tw_camera.cpp.

#include "framework/unknown.h"

// Create function of the class record "Tarnwing - Camera".
VeResult CreateTwCamera(IVeUnknown* outer, IVeUnknown** out);
