#pragma once
// The rules of the mission side of the menus that hold no screen or sound:
// mission numbers, the retry handicap, the load bar's step and what a
// mission's result does to the pilot. See mission_rules.cpp.

#include <cstdint>
#include <string>

#include "game/roster/roster.h"
#include "game/settings/mission_results.h"
#include "game/settings/mission_start.h"

namespace game {

inline constexpr int kCampaignMissions = 25;

// The strings.ini key of the text shown over a result's fade-out; null for
// a code without one.
const char* ResultTextKey(std::int32_t result);

// Missions past the campaign's last are replays of the first ones.
int MissionFolderNumber(int mission);

// The current pilot, or null.
Pilot* CurrentPilot(Roster& roster);

// The handicap of repeated attempts at one mission: from the third attempt
// on the enemies get tougher and the game slower, up to the seventh. Sets
// the record's difficulty and game speed (from `gameSpeedSetting`) and the
// pilot's attempt count; `pilot` may be null.
void ApplyRetryHandicap(Pilot* pilot, int mission, int loadedMission, float gameSpeedSetting,
                        MissionStartRecord& start);

// How far each texture the mission loads moves the load bar: bigger
// missions load more textures.
float LoadBarStep(int mission);

// What a finished mission does to the roster's current pilot (games,
// campaign mission, score, rank, attempts); the result page.
std::string SettleMissionResult(Roster& roster, bool campaign, std::int32_t result, int missionScore);

}  // namespace game
