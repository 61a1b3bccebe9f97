#pragma once
// The plain game object (class TwObject, interface 41). See tw_object.cpp.

#include "framework/unknown.h"

// Create function of the class record "Tarnwing - Object".
VeResult CreateTwObject(IVeUnknown* outer, IVeUnknown** out);
