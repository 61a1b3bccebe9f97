#pragma once
// The mission (class TwMission, interface ITwMission, id 40), a singleton
// created by the game object. See tw_mission.cpp.

#include "framework/unknown.h"

// Create function of the class record.
VeResult CreateTwMission(IVeUnknown* outer, IVeUnknown** out);

// The number of human players of the mission about to load: with more
// than one, the planes of the first archetypes are theirs. The game object
// sets it before Load.
namespace game {
void SetMissionPlayerCount(int players);
}  // namespace game
