#pragma once
// The game object (class TwGame) the menu services hold. See tw_game.cpp.

#include "framework/unknown.h"

// Create function of the class record "Tarnwing - Game".
VeResult CreateTwGame(IVeUnknown* outer, IVeUnknown** out);
