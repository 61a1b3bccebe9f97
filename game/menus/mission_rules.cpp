// The rules of a mission as the menus see it, apart from the screen: see
// mission_rules.h. play_mission.cpp applies them around each mission.

#include "game/menus/mission_rules.h"

#include <algorithm>

namespace game {
namespace {

// Attempts are counted from 0, so the handicap starts at attempts == 2. Each step adds 0.06 to the
// difficulty and takes 1.4% off the game speed, up to five steps. For example, attempts 2 gives
// one step: difficulty 1.06 and speed 0.986 × the setting. Attempts 6 or more gives five steps:
// difficulty 1.30 and speed 0.93 × the setting.
constexpr int kHandicapFromAttempt = 2;  // counted from 0: the third attempt
constexpr int kHandicapSteps = 5;
constexpr float kDifficultyPerStep = 0.06f;
constexpr float kSlowdownPerStep = 0.014f;

struct ResultText {
    std::int32_t result;
    const char* key;
};
// Searched in order by ResultTextKey; a code not listed here gets no fade-out text.
constexpr ResultText kResultTexts[] = {
    {kResultVictory, "missionaccomplished"},   {kResultFailed, "missionfailed"},
    {kResultPlaneDestroyed, "planedestroyed"}, {kResultMissionCritical, "missioncritical"},
    {kResultOutOfTime, "outoftime"},           {kResultAborted, "missionaborted"},
};

}  // namespace

const char* ResultTextKey(std::int32_t result) {
    for (const ResultText& text : kResultTexts)
        if (text.result == result) return text.key;
    return nullptr;
}

// With 25 campaign missions, 26 and 51 map to folder 1 and 27 maps to 2. Any number up to 25, zero
// and negatives included, is returned unchanged.
int MissionFolderNumber(int mission) {
    return mission > kCampaignMissions ? ((mission - 1) % kCampaignMissions) + 1 : mission;
}

// Null when the roster's index is outside the slots or points at an unused slot.
Pilot* CurrentPilot(Roster& roster) {
    if (roster.current < 0 || roster.current >= kRosterSlots) return nullptr;
    Pilot& pilot = roster.slots[std::size_t(roster.current)];
    return pilot.used ? &pilot : nullptr;
}

void ApplyRetryHandicap(Pilot* pilot, int mission, int loadedMission, float gameSpeedSetting,
                        MissionStartRecord& start) {
    // The record is reset to the base difficulty and the chosen speed before any early return, so
    // a start without a pilot, or a first attempt, plays with no handicap.
    start.difficulty = 1.0f;
    start.gameSpeed = gameSpeedSetting;
    if (!pilot) return;
    // A different mission from the one loaded begins a new count, so its first attempt stays at 0
    // and is not handicapped.
    if (mission != loadedMission) {
        pilot->lastPlayed = mission;
        pilot->attempts = 0;
        return;
    }
    pilot->attempts += 1;
    if (pilot->attempts < kHandicapFromAttempt) return;
    const int steps = std::min(pilot->attempts - kHandicapFromAttempt + 1, kHandicapSteps);
    start.difficulty = 1.0f + kDifficultyPerStep * float(steps);
    start.gameSpeed = (1.0f - kSlowdownPerStep * float(steps)) * gameSpeedSetting;
}

// Each texture moves a bar running to 1 by this much: missions 1–10 fill it after 150 textures,
// 11–20 after about 121, and later ones after about 79.
float LoadBarStep(int mission) {
    if (mission <= 10) return 1.0f / 150.0f;
    if (mission <= 20) return 7.0f / 850.0f;
    return 7.0f / 550.0f;
}

std::string SettleMissionResult(Roster& roster, bool campaign, std::int32_t result, int missionScore) {
    Pilot* pilot = CurrentPilot(roster);
    if (pilot) pilot->games += 1;
    // A loss returns before attempts are reset, so repeated failures keep raising the handicap.
    if (result != kResultVictory) return "Menus\\defeat.html";
    if (!pilot) return "Menus\\victory.html";
    pilot->attempts = 0;
    // A victory outside the campaign clears the attempts but leaves the mission and score as they
    // were.
    if (!campaign) return "Menus\\victory.html";
    const int before = pilot->mission;
    pilot->mission += 1;
    pilot->score += missionScore;
    std::string page = PromoteOnce(*pilot) ? "Menus\\promotion.html" : "Menus\\victory.html";
    // Finishing mission 25 shows the congratulations page even when PromoteOnce also returned
    // true.
    if (before == kCampaignMissions && pilot->mission == kCampaignMissions + 1) page = "Menus\\congrats.html";
    return page;
}

}  // namespace game
