// The game's video start-up (module twdivideo, whose reports it writes).
//
// Start-up (StartVideo) brings the engine up and lists its renderers; the
// game then selects a renderer (SelectRenderer), which lists the modes the
// menus can show, and starts the engine in one of them (StartEngine). The
// options pages restart the engine in other modes and renderers through the
// same calls. The lists and the running mode are process-wide state of the
// main thread; the engine is the display engine unless a test stands in.

#include "game/video/video.h"

#include <SDL.h>

#include <cstring>
#include <string_view>

#include "framework/factory.h"
#include "game/errors/error_reports.h"
#include "platform/os_component/interfaces.h"

namespace game {
namespace {

VideoState gVideo;
VideoEngine* gEngine = nullptr;

VideoEngine& Engine() { return gEngine ? *gEngine : GfxVideoEngine(); }

VeResult Fail(const TwErrorSite& site) {
    Report(site);
    return kVeFail;
}

// Software renderers are never offered.
bool IsSoftwareRenderer(const char* name) { return std::string_view(name).ends_with("S/W"); }

bool IsUsableMode(const gfx::VideoMode& mode) {
    return mode.width >= 640 && mode.height >= 480 && mode.depth == 16 && (mode.flags & 1);
}

// The engine opens on the window the OS component made; asking for it
// proves the component is there.
bool WindowComponentAvailable() {
    IVeWin32* window = nullptr;
    if (VeFailed(Ve_CreateInstance(kClassWinOs, kIidWin32, reinterpret_cast<void**>(&window))) || !window)
        return false;
    window->GetWindowHandle();
    window->Release();
    return true;
}

}  // namespace

const VideoState& Video() { return gVideo; }

void UseVideoEngine(VideoEngine* engine) { gEngine = engine; }

VeResult StartVideo() {
    VideoEngine& engine = Engine();
    if (!engine.Init()) return Fail(kErrorEngineInit);
    if (!engine.AttachRandomPlugin()) return Fail(kErrorRandomPlugin);
    if (!engine.AttachWorldPlugin()) return Fail(kErrorWorldPlugin);
    engine.RegisterGameExtensions();
    if (!WindowComponentAvailable()) return Fail(kErrorVideoWindow);
    if (!engine.Open()) return Fail(kErrorEngineOpen);

    gVideo.renderers.clear();
    for (int index = 0; index < engine.NumSubsystems(); ++index) {
        RendererEntry entry{};
        if (!engine.SubsystemName(index, entry.name)) continue;
        entry.name[sizeof(entry.name) - 1] = '\0';
        if (IsSoftwareRenderer(entry.name)) continue;
        entry.engineIndex = index;
        gVideo.renderers.push_back(entry);
    }
    gVideo.renderer = 0;
    return kVeOk;
}

VeResult SelectRenderer(int index) {
    VideoEngine& engine = Engine();
    VeResult result = kVeOk;
    if (index >= 0) {
        if (index < int(gVideo.renderers.size()) && engine.SelectSubsystem(gVideo.renderers[size_t(index)].engineIndex))
            gVideo.renderer = index;
        else
            result = kVeOutOfRange;
    }
    gVideo.modes.clear();
    for (int engineIndex = 0; engineIndex < engine.NumModes(); ++engineIndex) {
        const gfx::VideoMode mode = engine.ModeInfo(engineIndex);
        if (IsUsableMode(mode)) gVideo.modes.push_back({mode.width, mode.height, mode.depth, mode.flags, engineIndex});
    }
    return result;
}

VeResult StartEngine(int modeIndex) {
    if (modeIndex < 0 || modeIndex >= int(gVideo.modes.size())) return kVeOutOfRange;
    const ModeEntry& mode = gVideo.modes[size_t(modeIndex)];
    VideoEngine& engine = Engine();
    if (!engine.SetMode(mode.engineIndex) || !engine.Start()) return Fail(kErrorEngineStart);
    gVideo.runningMode = modeIndex;
    gVideo.width = mode.width;
    gVideo.height = mode.height;
    HideMouseCursor();
    return kVeOk;
}

VeResult StopEngine() { return Engine().Stop() ? kVeOk : kVeFail; }

int FindMode(int width, int height, int depth) {
    for (size_t index = 0; index < gVideo.modes.size(); ++index) {
        const ModeEntry& mode = gVideo.modes[index];
        if (mode.width == width && mode.height == height && mode.depth == depth) return int(index);
    }
    return -1;
}

void FreeModeList() {
    gVideo.modes.clear();
    gVideo.runningMode = -1;
}

void CloseVideo() {
    Engine().Close();
    gVideo.renderers.clear();
    gVideo.renderer = 0;
}

void HideMouseCursor() { SDL_ShowCursor(SDL_DISABLE); }
void ShowMouseCursor() { SDL_ShowCursor(SDL_ENABLE); }

}  // namespace game
