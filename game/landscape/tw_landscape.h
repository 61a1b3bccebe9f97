#pragma once
// The landscape (class TwLandscape, interface 39). See tw_landscape.cpp.

#include "framework/unknown.h"

// Create function of the class record "Tarnwing - BSP Landscape".
VeResult CreateTwLandscape(IVeUnknown* outer, IVeUnknown** out);

namespace game {

// Whether the modern look draws its own sky (then no sky box is drawn).
// Null, as until the modern look installs it, answers no.
void SetModernSkyQuery(bool (*modernSkyActive)());
bool ModernSkyActive();

}  // namespace game
