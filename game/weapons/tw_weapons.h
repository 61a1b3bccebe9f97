#pragma once
// The weapons (class TwWeapons, interface 43, one per process while
// held). See tw_weapons.cpp.

#include "framework/unknown.h"

// Create function of the class record "Tarnwing - Weapons": the living
// instance with one more reference, or a new one.
VeResult CreateTwWeapons(IVeUnknown* outer, IVeUnknown** out);

struct ITwWeapons;
namespace game {
// For tests and benchmarks: projectiles in flight, and the tracers the
// last Draw sent.
int ProjectilesInFlight(ITwWeapons* weapons);
int LastTracerCount(ITwWeapons* weapons);
}  // namespace game
