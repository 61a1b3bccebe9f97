#pragma once
// The mission stage of the running game: the menu screen, the music and
// effect sounds and the input component. See live_mission_stage.cpp.

#include "game/menus/play_mission.h"

namespace game {

class LiveMissionStage final : public MissionStage {
public:
    std::uint64_t NowMs() override;
    void ShowLoading() override;
    void StartMissionMusic() override;
    bool PassInput(ITwGame& game) override;
    std::string RunPause() override;
    void SetVolumes(float music, float effects) override;
    void Present(ITwGame& game, const char* resultText) override;
    void ReturnToMenus() override;

private:
    // Which Alt keys are down, for Tab during the mission.
    bool altHeld_[2] = {false, false};
};

}  // namespace game
