#pragma once
// A mission run from the menus: loading page, the game's frames, pause,
// fade-out and the result page. See play_mission.cpp.

#include <cstdint>
#include <string>

#include "game/game_object/tw_game.h"

namespace game {

// What a mission needs of the screen, the sound and the input. The menu
// loop gives the live one (live_mission_stage.cpp); tests stand in.
class MissionStage {
public:
    virtual ~MissionStage() = default;
    // A millisecond clock.
    virtual std::uint64_t NowMs() = 0;
    // "Menus\loading.html" with the load bar as it stands, drawn once.
    virtual void ShowLoading() = 0;
    // Fades the menu music out, stops every sound and starts a mission track.
    virtual void StartMissionMusic() = 0;
    // Pumps the window's messages and hands the frame's input events to the
    // game; true when Escape was released (the pause page is asked for).
    virtual bool PassInput(ITwGame& game) = 0;
    // Runs "Menus\pause.html" until a link is chosen: the link.
    virtual std::string RunPause() = 0;
    // The music and effects volumes as shares (0 ... 1) of their settings.
    virtual void SetVolumes(float music, float effects) = 0;
    // Renders the game's views, with `resultText` over them when not null,
    // and presents the frame.
    virtual void Present(ITwGame& game, const char* resultText) = 0;
    // Stops every sound, restores the volumes, starts the menu music and
    // loads the menu click again.
    virtual void ReturnToMenus() = 0;
};

// Plays the mission and settles its result on the current pilot: the
// result page, or empty when the mission did not start (nothing changed
// then but the music).
std::string PlayMission(int mission, MissionStage& stage);

// CORVUS_MISSION: with a mission number in `text`, plays it again and
// again, without the menus, until the window is closed or it cannot be
// started; true. False (nothing done) for an empty or null text; a text
// that is not a mission number is logged and the menus run.
bool RunMissionFromSwitch(const char* text, MissionStage& stage);

}  // namespace game
