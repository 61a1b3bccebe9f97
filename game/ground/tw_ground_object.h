#pragma once
// Ground objects and vehicles (classes TwGroundObject and TwAiGround,
// interface ITwGroundObject, id 38). See tw_ground_object.cpp.

#include "framework/unknown.h"

VeResult CreateTwGroundObject(IVeUnknown* outer, IVeUnknown** out);
VeResult CreateTwAiGround(IVeUnknown* outer, IVeUnknown** out);
