#pragma once
// Ground objects and vehicles (classes TwGroundObject and TwAiGround,
// interface ITwGroundObject, id 38), and the AI plane's first form (class
// TwAiPlane, ITwAiPlane, id 35). See tw_ground_object.cpp and
// tw_ai_plane.cpp.

#include "framework/unknown.h"

VeResult CreateTwGroundObject(IVeUnknown* outer, IVeUnknown** out);
VeResult CreateTwAiGround(IVeUnknown* outer, IVeUnknown** out);
VeResult CreateTwAiPlane(IVeUnknown* outer, IVeUnknown** out);
