// A mission as the menus run it (module twmenu). The game object
// (ITwGame) loads, steps and draws the mission; this side shows the
// loading page with its bar, applies the retry handicap, passes input on,
// runs the pause page, fades out over the result text and settles the
// result on the pilot. The screen, sound and input go through a
// MissionStage, so the flow runs against a stand-in game and stage in
// tests. Called by the menu loop's command table ("play:", "command:replay"
// and "command:redo") and by RunMenus for CORVUS_MISSION.

#include "game/menus/play_mission.h"

#include <algorithm>
#include <cstdlib>

#include "game/menus/load_bar.h"
#include "game/menus/menu_flow.h"
#include "game/menus/mission_rules.h"
#include "game/roster/roster.h"
#include "game/settings/language.h"
#include "game/settings/menu_services.h"
#include "game/startup/window_messages.h"
#include "startup/log.h"
#include "startup/switches.h"

namespace game {
namespace {

constexpr float kEffectsRampMs = 1000.0f;
constexpr float kResultFadeMs = 2500.0f;

// CORVUS_RESTART_AFTER in milliseconds; 0 when unset or not a positive
// number.
std::uint64_t RestartAfterMs() {
    const char* text = SwitchText("CORVUS_RESTART_AFTER");
    if (!text || !*text) return 0;
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    if (end == text || !(seconds > 0) || seconds > 1e6) {
        PortLog("CORVUS_RESTART_AFTER: \"%s\" is not a number of seconds; ignored", text);
        return 0;
    }
    return std::uint64_t(seconds * 1000.0);
}

// The mission's frames until the game gives a result, the pause page aborts
// it or the window is closed; the result (0 after a close).
std::int32_t RunMissionFrames(ITwGame& game, MissionStage& stage) {
    const std::uint64_t restartAfter = RestartAfterMs();
    bool restarted = false;
    const std::uint64_t startedAt = stage.NowMs();
    std::uint64_t rampFrom = startedAt;
    while (!QuitRequested()) {
        const std::int32_t result = game.GetResult();
        if (result != kResultRunning) return result;
        if (stage.PassInput(game)) {
            const std::string choice = stage.RunPause();
            if (choice == "command:abort") return kResultAborted;
            if (choice == "command:restart") game.Restart();
            rampFrom = stage.NowMs();
        }
        const std::uint64_t now = stage.NowMs();
        if (restartAfter != 0 && !restarted && now - startedAt >= restartAfter) {
            PortLog("CORVUS_RESTART_AFTER: restarting the mission");
            game.Restart();
            restarted = true;
        }
        stage.SetVolumes(1.0f, std::min(1.0f, float(now - rampFrom) / kEffectsRampMs));
        game.Update();
        stage.Present(game, nullptr);
    }
    return kResultRunning;
}

// The game goes on behind the result text while music and effects fade.
void FadeOut(ITwGame& game, MissionStage& stage, std::int32_t result) {
    const char* key = ResultTextKey(result);
    const std::string text = key ? GameString(key) : std::string();
    const std::uint64_t from = stage.NowMs();
    while (!QuitRequested()) {
        const float elapsed = float(stage.NowMs() - from);
        if (elapsed >= kResultFadeMs) break;
        const float share = 1.0f - elapsed / kResultFadeMs;
        stage.SetVolumes(share, share);
        game.Update();
        stage.Present(game, text.c_str());
    }
}

// Starts the mission, or restarts it when it is the one loaded.
VeResult StartOrRestart(ITwGame& game, MenuFlow& flow, int mission, const MissionStartRecord& start) {
    if (mission == flow.loadedMission) return game.Restart();
    if (flow.loadedMission != 0) game.End();
    flow.loadedMission = 0;
    const VeResult result = game.Start(&start);
    if (VeFailed(result)) {
        // A failed start leaves what it made for End.
        game.End();
        return result;
    }
    flow.loadedMission = mission;
    return result;
}

}  // namespace

std::string PlayMission(int requested, MissionStage& stage) {
    MenuFlow& flow = Flow();
    MenuServices& services = Services();
    if (requested < 1) {
        PortLog("Menus: there is no mission %d", requested);
        return {};
    }
    if (!services.game) {
        PortLog("Menus: mission %d asked for without a game object", requested);
        return {};
    }
    ITwGame& game = *services.game;
    const int mission = MissionFolderNumber(requested);

    StartLoadBar(LoadBarStep(mission), [&stage] { stage.ShowLoading(); });
    stage.StartMissionMusic();
    MissionStartRecord& start = services.start;
    const MissionStartRecord chosen = start;  // the settings' values, restored afterwards
    ApplyRetryHandicap(CurrentPilot(GameRoster()), mission, flow.loadedMission, chosen.gameSpeed, start);
    start.mission = mission;

    flow.inMission = true;
    const VeResult started = StartOrRestart(game, flow, mission, start);
    StopLoadBar();
    std::int32_t result = kResultRunning;
    if (!VeFailed(started)) {
        result = RunMissionFrames(game, stage);
        if (!QuitRequested()) FadeOut(game, stage, result);
    }
    flow.inMission = false;
    start.gameSpeed = chosen.gameSpeed;
    start.difficulty = chosen.difficulty;
    start.enemyEndurance = chosen.enemyEndurance;
    stage.ReturnToMenus();
    if (VeFailed(started)) {
        PortLog("Menus: mission %d could not be started (0x%08lX)", mission,
                static_cast<unsigned long>(std::uint32_t(started)));
        return {};
    }

    flow.missionResult = result;
    flow.lastMissionScore = game.GetScore();
    Roster& roster = GameRoster();
    const std::string page = SettleMissionResult(roster, flow.campaign, result, flow.lastMissionScore);
    // Games played and attempts count even when no page of the roster
    // follows before the game is left.
    if (CurrentPilot(roster)) WriteRoster(roster);
    return page;
}

bool RunMissionFromSwitch(const char* text, MissionStage& stage) {
    if (!text || !*text) return false;
    char* end = nullptr;
    const long mission = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || mission < 1 || mission > 1000) {
        PortLog("CORVUS_MISSION: \"%s\" is not a mission number; the menus run", text);
        return false;
    }
    PortLog("CORVUS_MISSION: playing mission %ld until the window is closed", mission);
    while (!QuitRequested()) {
        if (PlayMission(int(mission), stage).empty()) {
            PortLog("CORVUS_MISSION: mission %ld did not start; the run ends", mission);
            break;
        }
    }
    return true;
}

}  // namespace game
