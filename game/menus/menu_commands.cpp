// The command table of the menus: what each link the player chooses does.
// Page links open the page; "command:" links change a setting in the
// settings sheet (written to "corvus.ini" when the options page is left
// and at shutdown) and in the values the game reads from it, or start
// something through MenuActions; the roster links create, delete and choose
// pilots. Numbers come from page links, so each is checked before use.

#include "game/menus/menu_commands.h"

#include <cstdio>
#include <cstring>
#include <cctype>

#include "framework/class_ids.h"
#include "framework/factory.h"
#include "framework/ive_storage.h"
#include "framework/ive_stream.h"
#include "game/menus/mission_rules.h"
#include "game/menus/mods_hooks.h"
#include "game/settings/setting_values.h"
#include "game/web_links/file_links.h"
#include "startup/log.h"

namespace game {
// Named, not anonymous: the handlers have short names that other files of
// the library may use too.
namespace command_actions {

// These are the pages that handlers send the menu to after they act.
constexpr const char* kMainPage = "Menus\\main.html";
constexpr const char* kOptionsPage = "Menus\\options.html";
constexpr const char* kPlayPage = "Menus\\play.html";

// The struct holds references only. It is built on the stack in HandleMenuLink and lives only for
// one handler call. `remembered` is the page the menu stays on when a command does not move it.
struct CommandCall {
    const std::string& link;
    const std::string& remembered;
    MenuCommandTarget& target;
};

// A step whose first field is false names the next page. Quit below is the only handler that sets
// that field to true.
MenuStep NextPage(const std::string& page) { return {false, page}; }
MenuStep Remembered(const CommandCall& call) { return NextPage(call.remembered); }

// A value is formatted into a 64-byte buffer, so an int passed in becomes a double. For example,
// 1500 with "%f" gives "1500.000000".
std::string CommandFormat(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

// "set": the key is written again with the new value.
void SetSetting(IVeProperty* settings, const char* section, const char* key, const std::string& value) {
    // The key is set in whichever section SelectOrAddSection leaves selected. Without a settings
    // sheet, the call does nothing.
    if (!settings || !SelectOrAddSection(settings, section)) return;
    settings->DeleteKey(key);
    settings->SetString(key, value.c_str());
}

// "flag": the key is there only while the value is not 0.
void SetFlagSetting(IVeProperty* settings, const char* section, const char* key, int value) {
    // A value of 0 removes the key entirely rather than writing "0".
    if (!settings || !SelectOrAddSection(settings, section)) return;
    settings->DeleteKey(key);
    if (value != 0) settings->SetString(key, std::to_string(value).c_str());
}

MenuStep Quit(const CommandCall&) { return {true, {}}; }

// Without a current pilot, the menu stays on the remembered page. Otherwise the campaign flag is
// set before the menu goes to that pilot's mission briefing.
MenuStep Continue(const CommandCall& call) {
    const Pilot* pilot = CurrentPilot(call.target.roster);
    if (!pilot) return Remembered(call);
    call.target.flow.campaign = true;
    return NextPage(BriefingPage(pilot->mission));
}

MenuStep Replay(const CommandCall& call) {
    const Pilot* pilot = CurrentPilot(call.target.roster);
    if (!pilot) return Remembered(call);
    return NextPage(call.target.actions.PlayMission(pilot->mission));
}

// The mission number drops before PlayMission is called, so a pilot on mission 5 replays mission
// 4. The score loses what LastMissionScore reports.
MenuStep Redo(const CommandCall& call) {
    Pilot* pilot = CurrentPilot(call.target.roster);
    if (!pilot) return Remembered(call);
    pilot->mission -= 1;
    pilot->score -= call.target.actions.LastMissionScore();
    return NextPage(call.target.actions.PlayMission(pilot->mission));
}

MenuStep Credits(const CommandCall& call) {
    call.target.actions.Credits();
    return NextPage(kMainPage);
}

// ModsCommand decides the next page from the link and the remembered page.
MenuStep Pack(const CommandCall& call) { return NextPage(ModsCommand(call.link, call.remembered)); }

MenuStep Play(const CommandCall& call) {
    int mission = 0;
    // "play:3" plays mission 3. "play:0" and "play:x" both keep the remembered page.
    if (std::sscanf(call.link.c_str(), "play:%d", &mission) != 1 || mission < 1) return Remembered(call);
    return NextPage(call.target.actions.PlayMission(mission));
}

MenuStep WebLink(const CommandCall& call) {
    call.target.actions.OpenWeb(call.link);
    return Remembered(call);
}

// The prefix is cut off, and FileLinkTarget resolves the rest against the data folder. Only a
// resolved path is opened. The main page follows whether or not it resolved.
MenuStep FileLink(const CommandCall& call) {
    std::string native;
    if (FileLinkTarget(call.target.actions.DataFolder(), call.link.substr(std::strlen("file://localhost/")), &native))
        call.target.actions.OpenWeb(native);
    return NextPage(kMainPage);
}

MenuStep ClipPlane(const CommandCall& call) {
    int distance = 0;
    // Only a positive whole distance is taken. It goes into the start record and is written as
    // float text, so 800 is stored as "800.000000".
    if (std::sscanf(call.link.c_str(), "command:clipplane:%d", &distance) != 1 || distance <= 0) return Remembered(call);
    call.target.services.start.drawDistance = float(distance);
    SetSetting(call.target.settings, "graphics", "drawdistance", CommandFormat("%f", distance));
    return Remembered(call);
}

MenuStep EffectsDetail(const CommandCall& call) {
    int detail = 0;
    if (std::sscanf(call.link.c_str(), "command:effectsdetail:%d", &detail) != 1 || detail < 0) return Remembered(call);
    call.target.services.start.effectsDetail = detail;
    SetSetting(call.target.settings, "graphics", "effectsdetail", std::to_string(detail));
    return Remembered(call);
}

// A value from 0 to 10 becomes a volume in tenths. For example, "command:volume:7:1" sets channel
// 1 to 0.7, plays the click at 0.525 and writes channel1vol. Channel 0 also sets the music volume.
MenuStep Volume(const CommandCall& call) {
    int value = 0, channel = 0;
    if (std::sscanf(call.link.c_str(), "command:volume:%d:%d", &value, &channel) != 2 || channel < 0 || channel > 2 ||
        value < 0 || value > 10)
        return Remembered(call);
    const float volume = float(value) * 0.1f;
    call.target.services.menu.channelVolume[channel] = volume;
    call.target.actions.SetChannelVolume(channel, volume);
    if (channel == 0) call.target.actions.SetMusicVolume(volume);
    if (channel == 1) call.target.actions.PlayClick(0.75f * volume);
    char key[16];
    // Sixteen bytes hold "channel2vol", the longest key the checked range allows.
    std::snprintf(key, sizeof(key), "channel%dvol", channel);
    SetSetting(call.target.settings, "sound", key, CommandFormat("%f", volume));
    return Remembered(call);
}

MenuStep MouseSensitivity(const CommandCall& call) {
    int value = 0, axis = 0;
    // A value from -10 to 10 maps to -1.0 to 1.0. The axis indexes both targets and kSections, so
    // the two lists must stay in the same order. For example, "command:mousesensitivity:-3:1"
    // writes -0.3 into Player1Roll.
    if (std::sscanf(call.link.c_str(), "command:mousesensitivity:%d:%d", &value, &axis) != 2 || axis < 0 || axis > 2 ||
        value < -10 || value > 10)
        return Remembered(call);
    const float sensitivity = float(value) * 0.1f;
    MenuSettings& menu = call.target.services.menu;
    float* const targets[] = {&menu.pitchSensitivity, &menu.rollSensitivity, &menu.throttleSensitivity};
    static const char* const kSections[] = {"Player1Pitch", "Player1Roll", "Player1Throttle"};
    *targets[axis] = sensitivity;
    SetSetting(call.target.settings, kSections[axis], "sensitivity", CommandFormat("%f", sensitivity));
    return Remembered(call);
}

MenuStep VideoMode(const CommandCall& call) {
    int mode = 0;
    // Video mode and renderer are only passed to the actions here; this handler writes no setting.
    if (std::sscanf(call.link.c_str(), "command:videomode:%d", &mode) == 1 && mode >= 0)
        call.target.actions.ChangeVideoMode(mode);
    return Remembered(call);
}

MenuStep Renderer(const CommandCall& call) {
    int renderer = 0;
    if (std::sscanf(call.link.c_str(), "command:renderer:%d", &renderer) == 1 && renderer >= 0)
        call.target.actions.ChangeRenderer(renderer);
    return Remembered(call);
}

MenuStep Display(const CommandCall& call) {
    int mode = 0;
    // The mode must be 0 to 2. It is written to the sheet before ApplyDisplayMode runs.
    if (std::sscanf(call.link.c_str(), "command:display:%d", &mode) != 1 || mode < 0 || mode > 2) return Remembered(call);
    SetSetting(call.target.settings, "graphics", "display", std::to_string(mode));
    call.target.actions.ApplyDisplayMode(mode);
    return Remembered(call);
}

MenuStep VSync(const CommandCall& call) {
    int on = 0;
    // Any nonzero number counts as on. The start record keeps a bool, while the sheet keeps the
    // number itself.
    if (std::sscanf(call.link.c_str(), "command:vsync:%d", &on) != 1) return Remembered(call);
    call.target.services.start.vsync = on != 0;
    SetFlagSetting(call.target.settings, "graphics", "vSync", on);
    return Remembered(call);
}

// The cheat check boxes: the link's key and the start record's field.
struct CheatFlag {
    const char* format;
    const char* key;
    std::int32_t MissionStartRecord::*field;
};
constexpr CheatFlag kCheatFlags[] = {
    {"command:cheat:boost:%d", "boost", &MissionStartRecord::boost},
    {"command:cheat:infinite:%d", "infinite", &MissionStartRecord::infiniteAmmunition},
    {"command:cheat:invulnerable:%d", "invulnerable", &MissionStartRecord::invulnerable},
};

// Every format is tried, but their literal prefixes differ, so at most one matches. A link such as
// "command:cheat:boost:1" sets the boost field and key.
MenuStep Cheat(const CommandCall& call) {
    for (const CheatFlag& cheat : kCheatFlags) {
        int on = 0;
        if (std::sscanf(call.link.c_str(), cheat.format, &on) != 1) continue;
        call.target.services.start.*cheat.field = on;
        SetFlagSetting(call.target.settings, "cheat", cheat.key, on);
    }
    return Remembered(call);
}

// Game speed and enemy endurance: positive factors in the "cheat" section.
MenuStep CheatFactor(const CommandCall& call, const char* format, const char* key, float MissionStartRecord::*field) {
    float value = 0;
    // The test !(value > 0) also turns away NaN. The accepted range is above 0 up to 100, so
    // "command:gamespeed:2.5" stores 2.5.
    if (std::sscanf(call.link.c_str(), format, &value) != 1 || !(value > 0) || value > 100) return Remembered(call);
    call.target.services.start.*field = value;
    SetSetting(call.target.settings, "cheat", key, CommandFormat("%f", value));
    return Remembered(call);
}
MenuStep GameSpeed(const CommandCall& call) {
    return CheatFactor(call, "command:gamespeed:%f", "gamespeed", &MissionStartRecord::gameSpeed);
}
MenuStep EnemyEndurance(const CommandCall& call) {
    return CheatFactor(call, "command:enemyendurance:%f", "enemyendurance", &MissionStartRecord::enemyEndurance);
}

MenuStep HardwareSound(const CommandCall& call) {
    int on = 0;
    if (std::sscanf(call.link.c_str(), "command:hardwaresound:%d", &on) != 1) return Remembered(call);
    call.target.services.menu.hardwareSound = on != 0;
    SetFlagSetting(call.target.settings, "sound", "hardwaresound", on);
    return Remembered(call);
}

bool AnyPilotLeft(const Roster& roster) {
    for (const Pilot& pilot : roster.slots)
        if (pilot.used) return true;
    return false;
}

int FirstUsedSlot(const Roster& roster) {
    for (int slot = 0; slot < kRosterSlots; ++slot)
        if (roster.slots[std::size_t(slot)].used) return slot;
    return -1;
}

// The slot is zero-based and was checked by the caller. The roster is saved even when the deletion
// is declined.
MenuStep DeletePilot(const CommandCall& call, int slot) {
    Roster& roster = call.target.roster;
    if (call.target.actions.ConfirmDelete()) {
        roster.slots[std::size_t(slot)] = Pilot{};
        // The first pilot left becomes current: slot 1 may be empty.
        roster.current = AnyPilotLeft(roster) ? FirstUsedSlot(roster) : -1;
    }
    call.target.actions.SaveRoster();
    return Remembered(call);
}

// The slot is filled and marked used before the name is asked for. The nameEntry flag is raised
// only while EnterName runs. A cancelled or empty name clears the slot again and leaves the
// current pilot as it was.
MenuStep CreatePilot(const CommandCall& call, int slot) {
    Roster& roster = call.target.roster;
    Pilot& pilot = roster.slots[std::size_t(slot)];
    pilot = Pilot{};
    pilot.used = true;
    pilot.campaign = 1;
    pilot.mission = 1;
    call.target.flow.nameEntry = true;
    const std::optional<std::string> name = call.target.actions.EnterName(slot);
    call.target.flow.nameEntry = false;
    if (!name || name->empty()) {
        pilot = Pilot{};
        call.target.actions.SaveRoster();
        return NextPage(CurrentPilot(roster) ? kPlayPage : kMainPage);
    }
    SplitPilotName(*name, pilot);
    roster.current = slot;
    call.target.actions.SaveRoster();
    return NextPage(kPlayPage);
}

// Links count slots from 1, so "characteroption:2" acts on index 1. A used slot is offered for
// deletion and an empty one starts a new pilot.
MenuStep CharacterOption(const CommandCall& call) {
    int slot = 0;
    if (std::sscanf(call.link.c_str(), "characteroption:%d", &slot) != 1 || slot < 1 || slot > kRosterSlots)
        return Remembered(call);
    return call.target.roster.slots[std::size_t(slot - 1)].used ? DeletePilot(call, slot - 1) : CreatePilot(call, slot - 1);
}

MenuStep CharacterPlay(const CommandCall& call) {
    int slot = 0;
    if (std::sscanf(call.link.c_str(), "characterplay:%d", &slot) != 1 || slot < 1 || slot > kRosterSlots ||
        !call.target.roster.slots[std::size_t(slot - 1)].used)
        return Remembered(call);
    call.target.roster.current = slot - 1;
    call.target.actions.SaveRoster();
    return NextPage(kPlayPage);
}

MenuStep Control(const CommandCall& call) {
    call.target.actions.CaptureControl(call.link);
    return Remembered(call);
}

// The sections a control default file replaces.
constexpr const char* kControlSections[] = {"Player1Roll",   "Player1Pitch",     "Player1Throttle", "Player1Special",
                                            "Player1Fire",   "Player1Secondary", "Player1CamAbove", "Player1CamLeft",
                                            "Player1CamRight", "Player1CamBehind"};

// The listed sections are deleted first, so no key of the old bindings survives in them. If the
// file cannot be opened, nothing is deleted and the failure is only logged.
MenuStep ControlDefault(const CommandCall& call) {
    const std::string file = call.link.substr(std::strlen("controldefault:"));
    IVeProperty* settings = call.target.settings;
    IVeStorage* storage = CreateInstanceAs<IVeStorage>(kClassStorage, kIidStorage);
    IVeStream* stream = nullptr;
    if (storage && settings && !VeFailed(storage->OpenFile(file.c_str(), kStorageRead, kStorageText, &stream)) && stream) {
        for (const char* section : kControlSections)
            if (!VeFailed(settings->SelectSection(section))) settings->DeleteSection();
        settings->Load(stream);
        stream->Release();
    } else {
        PortLog("Menus: cannot open the control defaults %s", file.c_str());
    }
    ReleaseObject(storage);
    return Remembered(call);
}

// The comparison ignores case. The unsigned char casts keep the tolower argument in range, and
// "MENUS\MAIN.HTML" matches kMainPage.
bool SameName(const std::string& a, const char* b) {
    const std::size_t length = std::strlen(b);
    if (a.size() != length) return false;
    for (std::size_t at = 0; at < length; ++at)
        if (std::tolower(static_cast<unsigned char>(a[at])) != std::tolower(static_cast<unsigned char>(b[at]))) return false;
    return true;
}

// Any link back to the main page ends campaign mode. Leaving the options page that way also saves
// the settings.
MenuStep PageLink(const CommandCall& call) {
    if (SameName(call.link, kMainPage)) {
        call.target.flow.campaign = false;
        if (SameName(call.remembered, kOptionsPage)) call.target.actions.SaveSettings();
    }
    return NextPage(call.link);
}

// Matched in order by the start of the link; the first match acts.
struct MenuCommand {
    const char* prefix;
    bool whole;  // the link must be the prefix and nothing more
    MenuStep (*act)(const CommandCall& call);
};
// Entries marked whole need an exact match, so "command:quitx" matches no entry here and falls
// through to the page-link handling. Entries not marked whole accept anything after their prefix.
constexpr MenuCommand kMenuCommands[] = {
    {"command:quit", true, Quit},
    {"command:continue", true, Continue},
    {"command:replay", true, Replay},
    {"command:redo", true, Redo},
    {"command:credits", true, Credits},
    {"command:timeout", true, Remembered},
    {"command:pack", false, Pack},
    // No test driver requests missions: the page stays.
    {"command:devmission", true, Remembered},
    {"play:", false, Play},
    {"http://", false, WebLink},
    {"file://localhost/", false, FileLink},
    {"command:clipplane:", false, ClipPlane},
    {"command:effectsdetail:", false, EffectsDetail},
    {"command:volume:", false, Volume},
    {"command:mousesensitivity:", false, MouseSensitivity},
    {"command:videomode:", false, VideoMode},
    {"command:renderer:", false, Renderer},
    {"command:display:", false, Display},
    {"command:vsync:", false, VSync},
    {"command:cheat:", false, Cheat},
    {"command:gamespeed:", false, GameSpeed},
    {"command:enemyendurance:", false, EnemyEndurance},
    {"command:hardwaresound:", false, HardwareSound},
    {"characteroption:", false, CharacterOption},
    {"characterplay:", false, CharacterPlay},
    {"control:", false, Control},
    {"controldefault:", false, ControlDefault},
};

}  // namespace command_actions

// MissionFolderNumber turns the mission number into the folder, giving
// Missions\<folder>\mission.html.
std::string BriefingPage(int mission) {
    return "Missions\\" + std::to_string(MissionFolderNumber(mission)) + "\\mission.html";
}

// The name splits at the last space, so "First Middle Last" gives the forenames "First Middle" and
// the surname "Last". A name without a space is all surname. snprintf truncates each part to its
// array.
void SplitPilotName(const std::string& name, Pilot& pilot) {
    const std::size_t space = name.rfind(' ');
    const std::string forenames = space == std::string::npos ? "" : name.substr(0, space);
    const std::string surname = space == std::string::npos ? name : name.substr(space + 1);
    std::snprintf(pilot.forenames, sizeof(pilot.forenames), "%s", forenames.c_str());
    std::snprintf(pilot.surname, sizeof(pilot.surname), "%s", surname.c_str());
}

// compare with the prefix length reports a mismatch when the link is shorter than the prefix.
// Links that no entry takes become page links, unless they are empty or longer than 255
// characters, which keeps the remembered page.
MenuStep HandleMenuLink(const std::string& link, const std::string& remembered, MenuCommandTarget& target) {
    const command_actions::CommandCall call{link, remembered, target};
    for (const command_actions::MenuCommand& command : command_actions::kMenuCommands) {
        const std::size_t length = std::strlen(command.prefix);
        if (link.compare(0, length, command.prefix) != 0) continue;
        if (command.whole && link.size() != length) continue;
        return command.act(call);
    }
    if (link.empty() || link.size() > 255) return command_actions::Remembered(call);
    return command_actions::PageLink(call);
}

}  // namespace game
