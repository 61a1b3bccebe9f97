#pragma once
// The services the menus and missions run on (input devices, music, sound,
// the game object) and the settings they read at start. See
// menu_services.cpp.

#include <cstdint>

#include "framework/ive_hash.h"
#include "framework/ive_property.h"
#include "framework/ive_storage.h"
#include "game/game_object/tw_game.h"
#include "game/settings/mission_start.h"
#include "platform/input/interfaces.h"
#include "platform/music/interfaces.h"
#include "platform/os_component/interfaces.h"
#include "platform/sound/interfaces.h"

namespace game {

// The settings the menus show and change, beyond the mission start record.
struct MenuSettings {
    float channelVolume[3] = {1.0f, 1.0f, 1.0f};  // music, effects, channel 2
    bool hardwareSound = false;
    float pitchSensitivity = 0.5f;
    float rollSensitivity = 0.5f;
    float throttleSensitivity = 1.0f;
};

// What the menu services hold while they run. Objects are held with one
// reference each; null where a service could not be started.
struct MenuServices {
    IVeProperty* settings = nullptr;
    std::uint64_t counterFrequency = 0;
    IVeInput* input = nullptr;
    std::uint32_t keyboardDevice = 0, mouseDevice = 0, timerDevice = 0, joystickDevice = 0;
    IVeMusicPlayer* music = nullptr;
    IVeObjHash* soundRegistry = nullptr;
    IVeSoundControl* soundControl = nullptr;
    IVeSoundOutput* soundOutput = nullptr;
    IVeStorage* soundStorage = nullptr;
    IVeSoundRW* soundReader = nullptr;
    IVeWin32* window = nullptr;
    IVeOS* os = nullptr;
    ITwGame* game = nullptr;
    MissionStartRecord start;
    MenuSettings menu;
    int clickSound = -1;
};

MenuServices& Services();

// Starts the services with the settings sheet: kVeFail (reported) when the
// window component or the game object cannot be created; without input,
// music or sound the game goes on.
VeResult StartMenuServices(IVeProperty* settings);
// Ends everything StartMenuServices started (and the loaded mission); safe
// to call when it failed.
void EndMenuServices();
// Loads the menu click again: a mission may have released the effects.
void ReloadMenuClick();

// The number of players CORVUS_VIEWS asks for: 2 to 4, else 1.
int PlayersFromViews(const char* views);
// Whether a sound driver's name disqualifies hardware mixing.
bool IsAurealVortexDriver(const char* name);

}  // namespace game
