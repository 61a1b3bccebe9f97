// The live mission stage: what PlayMission (play_mission.cpp) does to the
// screen and the sound. The loading and pause pages are menu pages on the
// menu screen; the game draws its views into the menu camera's rasters
// (the start record's), and each frame is presented as a game frame.

#include "game/menus/live_mission_stage.h"

#include <SDL.h>

#include "game/effects/effect_sounds.h"
#include "game/menus/menu_flow.h"
#include "game/menus/menu_screen.h"
#include "game/menus/minimise.h"
#include "game/menus/run_page.h"
#include "game/settings/menu_services.h"
#include "game/startup/window_messages.h"
#include "gfx/core/raster.h"
#include "gfx/display/display.h"
#include "platform/input/input_event.h"
#include "platform/input/key_codes.h"
#include "startup/random.h"

namespace game {
namespace {

constexpr float kMusicFadeMs = 1500.0f;
constexpr int kMenuMusicTrack = 1;
constexpr int kFirstMissionTrack = 2;
constexpr std::uint32_t kEffectsGroup = 1;
constexpr const char* kLoadingPage = "Menus\\loading.html";
constexpr const char* kPausePage = "Menus\\pause.html";

struct ResultOverlay {
    ITwGame* game;
    const char* text;
};

// Called by the game after each view: the result text across its middle.
void DrawResultText(gfx::Raster* raster, void* user) {
    const ResultOverlay& overlay = *static_cast<const ResultOverlay*>(user);
    if (!overlay.text || !*overlay.text || !raster) return;
    overlay.game->DrawCentredText(raster->height / 2, overlay.text);
}

// A mission track other than the menu's: tracks 2 to count - 1, none when
// there are only two.
int MissionTrack(int trackCount) {
    if (trackCount <= kFirstMissionTrack + 1) return -1;
    return kFirstMissionTrack + NextRandom() % (trackCount - 1 - kFirstMissionTrack);
}

}  // namespace

std::uint64_t LiveMissionStage::NowMs() { return SDL_GetTicks64(); }

void LiveMissionStage::ShowLoading() {
    MenuScreen& screen = Screen();
    // Pages and pictures of the menus are not needed while a mission runs.
    if (Flow().loadProgress == 0 && screen.browser) screen.browser->FlushCaches();
    if (VeFailed(ShowPage(kLoadingPage))) return;
    if (screen.page) screen.page->Layout(640, 480);
    DrawMenuFrame();
}

void LiveMissionStage::StartMissionMusic() {
    MenuServices& services = Services();
    if (services.music) {
        const float volume = services.music->GetVolume();
        const std::uint64_t from = NowMs();
        for (float elapsed = 0; elapsed < kMusicFadeMs && !QuitRequested(); elapsed = float(NowMs() - from)) {
            services.music->SetVolume(volume * (1.0f - elapsed / kMusicFadeMs));
            if (services.os) services.os->PumpMessages(0, 0);
            DrawMenuFrame();
        }
        services.music->Stop();
    }
    StopEffects();
    if (!services.music) return;
    services.music->SetVolume(services.menu.channelVolume[0]);
    const int track = MissionTrack(services.music->CountTracks());
    if (track < 0) return;
    services.music->SelectTrack(track);
    services.music->Play(1);
}

bool LiveMissionStage::PassInput(ITwGame& game) {
    bool pause = false;
    bool minimise = false;
    TakeInputEvents([this, &game, &pause, &minimise](const InputEvent& event) {
        const bool pressed = IsKeyboardEvent(event, port::input::kKeyPressed);
        if (pressed || IsKeyboardEvent(event, port::input::kKeyReleased))
            minimise = IsAltTab(event.data, pressed, altHeld_) || minimise;
        pause = pause || (IsKeyboardEvent(event, port::input::kKeyReleased) && event.data == port::input::kKeyEscape);
        game.HandleEvent(&event);
    });
    // After the queue is read: minimising takes the devices back with an
    // empty queue, and the Alt keys are up when the focus returns.
    if (minimise) {
        MinimiseUntilFocused();
        altHeld_[0] = altHeld_[1] = false;
    }
    return pause;
}

std::string LiveMissionStage::RunPause() {
    std::string text = kPausePage;
    if (VeFailed(ShowPage(kPausePage))) return {};
    // A link back to the pause page itself keeps it up.
    while (text == kPausePage && !QuitRequested()) {
        if (RunPage(text, 0) == PageEnd::kQuit) return {};
    }
    return text;
}

void LiveMissionStage::SetVolumes(float music, float effects) {
    MenuServices& services = Services();
    if (services.music) services.music->SetVolume(services.menu.channelVolume[0] * music);
    if (services.soundControl)
        services.soundControl->SetGroupVolume(kEffectsGroup, services.menu.channelVolume[1] * effects);
}

void LiveMissionStage::Present(ITwGame& game, const char* resultText) {
    ResultOverlay overlay{&game, resultText};
    game.Render(DrawResultText, &overlay);
    gfx::ShowRaster(Screen().raster, Services().start.vsync != 0);
}

void LiveMissionStage::ReturnToMenus() {
    MenuServices& services = Services();
    StopEffects();
    SetVolumes(1.0f, 1.0f);
    if (services.music) {
        services.music->Stop();
        services.music->SelectTrack(kMenuMusicTrack);
        services.music->Play(1);
    }
    ReloadMenuClick();
}

}  // namespace game
