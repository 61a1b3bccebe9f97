// corvus_view: a development program that shows one clump (.dff) or BSP
// world (.bsp) through the game's own display and mesh drawing, with a
// camera orbiting the model's bounding sphere; or, with --map, a map of the
// game folder through the game's landscape, camera, weapons and particles
// (view_map.cpp). It opens the engine as the
// game does (the OS component, gfx::OpenEngine and StartEngine), draws each
// frame between render::BeginScene3D and EndScene3D, and presents with
// gfx::ShowRaster, so everything the game's frames go through applies here
// too: CORVUS_SCREENSHOT and CORVUS_SCREENSHOT_SERIES pictures, Print
// Screen, CORVUS_AA anti-aliasing, the frame limiter. It quits on Escape,
// when the window closes, or after --frames N frames; the automatic picture
// tests run it that way with a periodic screenshot and read the last one.
//
// The camera moves by a fixed angle per frame, not per second, and the
// modern look's time is the frame's, so the picture of frame N is the same
// on every machine.
//
// Exit codes: 0 shown, 1 the engine or the file failed (logged), 2 a wrong
// command line (with the usage line).

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>
#include <string>

#include "framework/unknown.h"
#include "gfx/display/display.h"
#include "gfx/core/raster.h"
#include "gfx/view/view_map.h"
#include "gfx/view/view_options.h"
#include "gfx/view/view_scene.h"
#include "packs/shader_packs.h"
#include "render/modern/modern_look.h"
#include "platform/os_component/os_component.h"
#include "platform/os_component/interfaces.h"
#include "startup/log.h"

namespace {

bool g_quit = false;
int g_frame = 0;

// The modern look's time runs with the frames, not the clock: the same
// frame shows the same sun, clouds and lightning on every machine.
double FrameSeconds() { return g_frame / 60.0; }

void WatchForQuit(const SDL_Event& event) {
    const bool escape = event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE;
    const bool closed = event.type == SDL_QUIT ||
                        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
    if (escape || closed) g_quit = true;
}

// The OS component the engine reads the window's size and title from, and
// that pumps the window's events; released at the end of the run.
class OsComponent {
public:
    OsComponent() {
        if (VeFailed(CreatePortOs(nullptr, &unknown_)) || !unknown_) return;
        void* win32 = nullptr;
        if (VeFailed(unknown_->QueryInterface(kIidWin32, &win32)) || !win32) return;
        win32_ = static_cast<IVeWin32*>(win32);
        ready_ = !VeFailed(win32_->Init(0, 0, 0));
    }
    ~OsComponent() {
        if (win32_) win32_->Release();
        if (unknown_) unknown_->Release();
    }
    OsComponent(const OsComponent&) = delete;
    OsComponent& operator=(const OsComponent&) = delete;

    bool Ready() const { return ready_; }
    void SetWindow(int width, int height, const std::string& title) {
        win32_->SetSize(width, height);
        win32_->SetTitle(title.c_str());
    }

private:
    IVeUnknown* unknown_ = nullptr;
    IVeWin32* win32_ = nullptr;
    bool ready_ = false;
};

// Draws and shows frames until the count, Escape or the window's end.
template <class Scene>
int Run(Scene& scene, bool loaded, int frames) {
    if (!loaded) return 1;
    for (int frame = 0; !g_quit && (frames == 0 || frame < frames); ++frame) {
        port::os::PumpAllMessages();
        if (g_quit) break;
        g_frame = frame;
        scene.Draw(frame);
        gfx::ShowRaster(scene.Picture(), true);
    }
    return 0;
}

int Show(const view::ViewOptions& options) {
    OsComponent os;
    if (!os.Ready()) {
        PortLog("view: the OS component did not start: %s", SDL_GetError());
        return 1;
    }
    int width = 0, height = 0;
    port::os::GetWantedWindow(&width, &height, nullptr);
    os.SetWindow(width, height, "corvus_view: " + (options.map.empty() ? options.file : options.map));

    packs::InstallShaderPacks();
    render::modern::SetClock(&FrameSeconds);
    if (!gfx::InitEngine() || !gfx::OpenEngine()) return 1;  // logged by the engine
    // One more hold on the OpenGL driver, never given back: unloaded when
    // the window goes, its own lasting allocations would show up as leaks
    // in the sanitizer builds the picture tests run in.
    SDL_GL_LoadLibrary(nullptr);
    gfx::StartEngine();
    port::os::SetInputEventHandler(&WatchForQuit);

    int result = 0;
    {
        SDL_Window* window = gfx::EngineWindow();
        if (window) SDL_GL_GetDrawableSize(window, &width, &height);
        if (options.map.empty()) {
            view::ViewScene scene;
            result = Run(scene, scene.Load(options, width, height), options.frames);
        } else {
            view::MapView scene;
            result = Run(scene, scene.Load(options.map, width, height), options.frames);
        }
    }
    port::os::SetInputEventHandler(nullptr);
    gfx::CloseEngine();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    SDL_SetMainReady();
    view::ViewOptions options;
    std::string error;
    if (!view::ParseViewOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "corvus_view: %s\n%s\n", error.c_str(), view::kViewUsage);
        return 2;
    }
    return Show(options);
}
