#pragma once
// What the menu loop does with the link the player chose: a page name or
// one of the commands of the command table. See menu_commands.cpp.

#include <optional>
#include <string>

#include "framework/ive_property.h"
#include "game/menus/menu_flow.h"
#include "game/roster/roster.h"
#include "game/settings/menu_services.h"

namespace game {

// The actions of the command table that need the screen, the sound or the
// game object; the menu loop implements them, tests stand in for them.
class MenuActions {
public:
    virtual ~MenuActions() = default;
    // Plays a mission; the name of its result page.
    virtual std::string PlayMission(int mission) = 0;
    // The score the game gave for the last mission played.
    virtual int LastMissionScore() = 0;
    virtual void Credits() = 0;
    virtual void ChangeVideoMode(int mode) = 0;
    virtual void ChangeRenderer(int renderer) = 0;
    virtual void ApplyDisplayMode(int mode) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void SetChannelVolume(int channel, float volume) = 0;
    virtual void PlayClick(float volume) = 0;
    virtual void OpenWeb(const std::string& address) = 0;
    virtual void CaptureControl(const std::string& link) = 0;
    // Runs "Menus\deleteconfirm.html": true when the player chose "command:ok".
    virtual bool ConfirmDelete() = 0;
    // Runs the name entry on the roster page; the name, or none when a link
    // cancelled it.
    virtual std::optional<std::string> EnterName(int slot) = 0;
    virtual void SaveRoster() = 0;
    virtual void SaveSettings() = 0;
    virtual std::string DataFolder() = 0;
};

// What a command works on.
struct MenuCommandTarget {
    IVeProperty* settings;  // the settings sheet
    MenuServices& services;
    Roster& roster;
    MenuFlow& flow;
    MenuActions& actions;
};

struct MenuStep {
    bool quit = false;
    std::string page;  // the page to show next
};

// Acts on `link` (the result of RunPage); `remembered` is the page it came
// from.
MenuStep HandleMenuLink(const std::string& link, const std::string& remembered, MenuCommandTarget& target);

// The briefing page "command:continue" leads to for a pilot's next mission.
std::string BriefingPage(int mission);
// Splits a typed name at its last space (none: all of it is the surname).
void SplitPilotName(const std::string& name, Pilot& pilot);

}  // namespace game
