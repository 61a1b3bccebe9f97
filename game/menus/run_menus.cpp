// The menu loop (module twmenu): builds the menu screen for the running
// video mode, shows the title (the studio logo, title_logo.cpp) and then
// the page the player is on, and acts on every chosen link through the
// command table (menu_commands.cpp). The actions that need the screen, the
// sound or the game object are implemented here for the table; missions
// run through play_mission.cpp, mode changes through video_change.cpp.
// CORVUS_MISSION skips the menus and plays one mission over and over. GameMain (game/startup) calls RunMenus
// once the menu services run; it returns when the player quits or the
// window is closed.
//
// Its own object file (not in a unity batch): programs that bring their
// own RunMenus (tests of GameMain) link the library without it.

#include <cctype>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "framework/atomic_save.h"
#include "game/effects/effect_sounds.h"
#include "game/menus/live_mission_stage.h"
#include "game/menus/menu_commands.h"
#include "game/menus/menu_flow.h"
#include "game/menus/menu_screen.h"
#include "game/menus/minimise.h"
#include "game/menus/name_entry.h"
#include "game/menus/play_mission.h"
#include "game/menus/run_page.h"
#include "game/menus/title_logo.h"
#include "game/menus/video_change.h"
#include "game/roster/roster.h"
#include "game/settings/language.h"
#include "game/settings/menu_services.h"
#include "game/startup/menu_loop.h"
#include "game/startup/window_messages.h"
#include "game/controls/capture.h"
#include "game/video/video.h"
#include "game/web_links/file_links.h"
#include "gfx/display/display.h"
#include "platform/input/input_event.h"
#include "platform/input/key_codes.h"
#include "platform/os/game_path.h"
#include "startup/log.h"
#include "startup/switches.h"

namespace game {
namespace {

constexpr std::uint32_t kPageTimeoutMs = 180000;
constexpr std::uint32_t kDeleteTimeoutMs = 180000000;
constexpr std::uint32_t kTitleMs = 5000;
constexpr std::uint32_t kCreditsPageMs = 5000;
constexpr int kCreditsPages = 7;
constexpr float kClickShare = 0.35f;

void PlayMenuClick(float volume) {
    const MenuServices& services = Services();
    if (services.clickSound >= 0) PlayEffect(services.clickSound, nullptr, volume);
}

// Any key press ends the title pages.
bool AnyKeyPressed(std::uint32_t, bool pressed) { return pressed; }

// A key pressed since the last look; the window's messages are pumped.
bool KeyPressed() {
    bool pressed = false;
    TakeInputEvents([&pressed](const InputEvent& event) {
        pressed = pressed || IsKeyboardEvent(event, port::input::kKeyPressed);
    });
    return pressed;
}

// The studio logo (music at the effects volume), then the title tune and
// the title page.
void TitleSequence() {
    MenuServices& services = Services();
    if (services.music) services.music->SetVolume(services.menu.channelVolume[1]);
    if (services.input) services.input->Flush();
    ShowStudioLogo(port::ResolveGamePath(std::string("language\\") + Language() + "\\Menus\\studiologo.dff"),
                   kTitleMs, KeyPressed);
    if (QuitRequested()) return;
    if (services.music) {
        services.music->SetVolume(services.menu.channelVolume[0]);
        services.music->SelectTrack(1);
        services.music->Play(1);
    }
    if (VeFailed(ShowPage("Menus\\titlescreen.html"))) return;
    std::string text;
    RunPage(text, kTitleMs, AnyKeyPressed);
}

class LiveMenuActions : public MenuActions {
public:
    std::string PlayMission(int mission) override {
        LiveMissionStage stage;
        const std::string page = game::PlayMission(mission, stage);
        // A mission that did not start leaves the player where they were.
        return page.empty() ? Flow().page : page;
    }
    int LastMissionScore() override { return Flow().lastMissionScore; }
    void Credits() override {
        for (int number = 1; number <= kCreditsPages && !QuitRequested(); ++number) {
            char page[32];
            std::snprintf(page, sizeof(page), "Menus\\credits%d.html", number);
            if (VeFailed(ShowPage(page))) continue;
            bool escaped = false;
            std::string text;
            RunPage(text, kCreditsPageMs, [&escaped](std::uint32_t key, bool pressed) {
                if (!pressed) return false;
                if (key == port::input::kKeyEscape) escaped = true;
                return key == ' ' || key == port::input::kKeyEscape;
            });
            if (escaped) break;
        }
    }
    void ChangeVideoMode(int mode) override { ChangeVideoModeWithScreenTest(mode); }
    void ChangeRenderer(int renderer) override { SwitchRenderer(renderer); }
    void ApplyDisplayMode(int mode) override { gfx::SetDisplayMode(mode); }
    void SetMusicVolume(float volume) override {
        if (Services().music) Services().music->SetVolume(volume);
    }
    void SetChannelVolume(int channel, float volume) override {
        if (Services().soundControl) Services().soundControl->SetGroupVolume(std::uint32_t(channel), volume);
    }
    void PlayClick(float volume) override { PlayMenuClick(volume); }
    void OpenWeb(const std::string& address) override {
        if (OpenWebLink(address)) WaitForFocusAfterOpening();
    }
    void CaptureControl(const std::string& link) override {
        MenuServices& services = Services();
        const std::optional<controls::CaptureRequest> request =
            controls::ParseCaptureRequest(std::string_view(link).substr(std::strlen("control:")));
        if (!request || !services.input || !services.settings) return;
        controls::BindingCapture capture(*services.settings, *request);
        IVeMousePointer* pointer = Screen().pointer;
        Screen().pointer = nullptr;  // hidden while the binding is captured
        services.input->Flush();
        controls::RunCapture(*services.input, capture, [&services] {
            if (services.os) services.os->PumpMessages(0, 0);
            DrawMenuFrame();
            return !QuitRequested();
        });
        Screen().pointer = pointer;
    }
    bool ConfirmDelete() override {
        if (VeFailed(ShowPage("Menus\\deleteconfirm.html"))) return false;
        std::string text;
        return RunPage(text, kDeleteTimeoutMs) == PageEnd::kLink && text == "command:ok";
    }
    std::optional<std::string> EnterName(int slot) override {
        Pilot& pilot = GameRoster().slots[std::size_t(slot)];
        NameEntry entry;
        typed_characters::Start(Services().window);
        std::optional<std::string> name;
        for (bool first = true;; first = false) {
            std::snprintf(pilot.surname, sizeof(pilot.surname), "%s_", entry.Name().c_str());
            ShowPage("Menus\\Roster.html");
            bool done = false;
            const auto apply = [&done](NameEntry::Step step) {
                done = done || step == NameEntry::Step::kDone;
                return step != NameEntry::Step::kNothing;
            };
            std::string text;
            const PageEnd end = RunPage(
                text, 0, [&](std::uint32_t key, bool pressed) { return apply(entry.OnKey(key, pressed)); },
                !first,  // keys typed while the page is refreshed still count
                [&] {
                    bool changed = false;
                    for (const char typed : typed_characters::Take())
                        changed = apply(entry.OnCharacter(static_cast<unsigned char>(typed))) || changed;
                    return changed;
                });
            if (end == PageEnd::kLink || end == PageEnd::kQuit) break;
            if (done) {
                name = entry.Name();
                break;
            }
        }
        typed_characters::Stop();
        return name;
    }
    void SaveRoster() override { WriteRoster(GameRoster()); }
    void SaveSettings() override {
        IVeProperty* settings = Services().settings;
        if (!settings) return;
        if (VeFailed(SaveFileAtomically("corvus.ini", [settings](IVeStream* stream) { return settings->Save(stream); })))
            PortLog("Menus: corvus.ini could not be saved");
    }
    std::string DataFolder() override {
        std::error_code error;
        return std::filesystem::current_path(error).string();
    }
};

}  // namespace
}  // namespace game

VeResult RunMenus() {
    using namespace game;
    if (!OpenMenuScreen()) {
        PortLog("Menus: the menu screen could not be made");
        return kVeFail;
    }

    MenuFlow& flow = Flow();
    MenuServices& services = Services();
    {
        LiveMissionStage stage;
        if (RunMissionFromSwitch(SwitchText("CORVUS_MISSION"), stage)) {
            CloseMenuScreen();
            return kVeOk;
        }
    }
    if (const char* start = SwitchText("CORVUS_MENU_PAGE"); start && *start) {
        PortLog("Menus: start page %s", start);
        flow.page = start;
    } else {
        TitleSequence();
        flow.page = "Menus\\main.html";
    }
    ShowPage(flow.page);

    LiveMenuActions actions;
    MenuCommandTarget target{services.settings, services, GameRoster(), flow, actions};
    while (!QuitRequested()) {
        const std::string remembered = flow.page;
        std::string text = flow.page;
        if (RunPage(text, kPageTimeoutMs) == PageEnd::kQuit) break;
        PlayMenuClick(kClickShare * services.menu.channelVolume[1]);
        const MenuStep step = HandleMenuLink(text, remembered, target);
        if (step.quit) break;
        flow.page = step.page;
        // A page that cannot be opened leaves the one on screen.
        if (VeFailed(ShowPage(flow.page))) flow.page = remembered;
    }
    CloseMenuScreen();
    return kVeOk;
}
