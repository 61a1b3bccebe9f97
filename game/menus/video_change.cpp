// Video-mode and renderer changes (module twmenu). Everything made for the
// screen's size goes before the engine stops: the loaded mission (its
// cameras are carved out of the menu rasters), the browser, the pointer and
// the menu camera; all of it is made again for the new mode. A mode the
// engine refuses brings the old one back, and a new mode the player does
// not confirm on the screen test within 5 s is undone the same way, since
// a mode the monitor cannot show leaves the player nothing to click.

#include "game/menus/video_change.h"

#include <string>

#include "game/menus/menu_flow.h"
#include "game/menus/menu_screen.h"
#include "game/menus/menu_texture_reader.h"
#include "game/menus/run_page.h"
#include "game/settings/menu_services.h"
#include "game/settings/setting_values.h"
#include "game/video/video.h"
#include "startup/log.h"

namespace game {
namespace {

constexpr std::uint32_t kScreenTestMs = 5000;
constexpr const char* kScreenTestPage = "Menus\\screentest.html";

void SetGraphicsNumber(const char* key, int value) {
    IVeProperty* settings = Services().settings;
    if (!settings || !SelectOrAddSection(settings, "graphics")) return;
    settings->DeleteKey(key);
    settings->SetString(key, std::to_string(value).c_str());
}

// Ends the loaded mission and lets go of the menu screen.
void CloseForEngineRestart() {
    MenuServices& services = Services();
    if (services.game && Flow().loadedMission != 0) services.game->End();
    Flow().loadedMission = 0;
    CloseMenuScreen();
}

// Stops the engine and starts it in `mode`, else in `fallback`; reopens
// the menus. False when only the fallback started (or nothing did).
bool RestartEngine(int mode, int fallback) {
    CloseForEngineRestart();
    StopEngine();
    bool started = !VeFailed(StartEngine(mode));
    if (!started) {
        PortLog("Menus: video mode %d could not be started; back to mode %d", mode, fallback);
        StopEngine();
        StartEngine(fallback);
    }
    if (!OpenMenuScreen()) PortLog("Menus: the menu screen could not be made again");
    return started;
}

}  // namespace

bool OpenMenuScreen() {
    const VideoState& video = Video();
    int width = 640, height = 480, depth = 16;
    if (video.runningMode >= 0 && video.runningMode < int(video.modes.size())) {
        const ModeEntry& mode = video.modes[std::size_t(video.runningMode)];
        width = mode.width, height = mode.height, depth = mode.depth;
    }
    if (VeFailed(MakeMenuCamera(width, height, depth))) return false;
    TwMenu_OpenBrowser();
    InstallMenuTextureReader();
    MissionStartRecord& start = Services().start;
    start.width = width;
    start.height = height;
    start.cameraRaster = Screen().raster;
    start.depthRaster = Screen().depthRaster;
    return true;
}

void ChangeVideoModeWithScreenTest(int mode) {
    const int old = Video().runningMode;
    if (mode < 0 || mode >= int(Video().modes.size())) {
        PortLog("Menus: there is no video mode %d", mode);
        return;
    }
    if (!RestartEngine(mode, old)) return;
    SetGraphicsNumber("mode", mode);
    PortLog("Menus: video mode %d, %dx%d; screen test", mode, Video().width, Video().height);

    // A screen test page that cannot be read leaves the page before it up,
    // whose links confirm the mode as well.
    ShowPage(kScreenTestPage);
    std::string text;
    if (RunPage(text, kScreenTestMs) == PageEnd::kQuit) return;
    if (text != "command:timeout" && text != "command:devmission") return;
    PortLog("Menus: the screen test was not confirmed; back to video mode %d", old);
    RestartEngine(old, old);
    SetGraphicsNumber("mode", old);
}

void SwitchRenderer(int renderer) {
    if (renderer < 0 || renderer >= int(Video().renderers.size())) {
        PortLog("Menus: there is no renderer %d", renderer);
        return;
    }
    CloseForEngineRestart();
    StopEngine();
    SelectRenderer(renderer);
    int mode = FindMode(640, 480, 16);
    if (mode < 0) mode = 0;
    if (VeFailed(StartEngine(mode))) PortLog("Menus: renderer %d could not be started in mode %d", renderer, mode);
    if (!OpenMenuScreen()) PortLog("Menus: the menu screen could not be made again");
    SetGraphicsNumber("renderer", renderer);
    SetGraphicsNumber("mode", mode);
}

}  // namespace game
