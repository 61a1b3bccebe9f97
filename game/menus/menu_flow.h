#pragma once
// What the menu flow keeps between pages: the page on screen, the pointer
// in the 640 x 480 page space and the flags of the mission side.

#include <string>

namespace game {

struct MenuFlow {
    std::string page = "Menus\\main.html";  // at most 255 characters
    int pointerX = 320, pointerY = 240;
    bool click = false;
    bool inMission = false;
    bool campaign = false;   // a briefing reached by "command:continue"
    bool nameEntry = false;
    float loadProgress = 0;  // 0 ... 1
    int loadedMission = 0;   // 0: none
    int missionResult = 0;
    int lastMissionScore = 0;  // the game's score of the last mission played
};

MenuFlow& Flow();

}  // namespace game
