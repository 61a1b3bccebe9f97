// The engine's window: an SDL window with an OpenGL 3.3 core context, the
// renderer started on it, handed to the OS component, which pumps its
// events and gives it the wanted title. Any failure on the way leaves
// nothing open, so the game can report it and end cleanly.

#include <SDL.h>

#include <string>

#include "gfx/display/display.h"
#include "gfx/display/state.h"
#include "gfx/display/screenshots.h"
#include "gfx/display/window_icon.h"
#include "packs/shader_packs.h"
#include "platform/os_component/os_component.h"
#include "platform/os/window_order.h"
#include "render/gl/debug.h"
#include "render/mesh/renderer.h"
#include "render/gl/renderer.h"
#include "startup/log.h"
#include "startup/switches.h"

namespace gfx {

namespace {

bool Background() { return SwitchOn("CORVUS_BACKGROUND"); }

// The active shader pack is selected and loaded, and the modern look's
// graphics settings read, once the context exists; a later context (a
// video-mode change) loads the pack in full again.
void StartGraphicsSettings() {
    static bool contextBefore = false;
    packs::StartShaderPacks(contextBefore);
    contextBefore = true;
}

void AskForContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    render::PrepareGLDebug();
}

// Window, context and renderer, or nothing (each failure logged).
bool CreateEngineWindow(int width, int height, const std::string& title) {
    AskForContext();
    if (Background()) SDL_SetHint("SDL_WINDOW_NO_ACTIVATION_WHEN_SHOWN", "1");

    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window) {
        PortLog("RW: SDL_CreateWindow failed: %s", SDL_GetError());
        return false;
    }
    SetWindowIcon(window);

    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        PortLog("RW: SDL_GL_CreateContext failed: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        return false;
    }
    if (SDL_GL_MakeCurrent(window, context) != 0 || !render::StartRenderer()) {
        PortLog("RW: the renderer could not start");
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        return false;
    }
    render::InstallGLDebug();
    StartGraphicsSettings();
    if (Background()) port::SendWindowToBack(window);

    DisplayState& state = Display();
    state.window = window;
    state.context = context;
    NoteSurfaceSize(width, height);
    port::os::AttachWindow(window);
    return true;
}

}  // namespace

bool OpenEngine() {
    int width = 640, height = 480;
    std::string title;
    port::os::GetWantedWindow(&width, &height, &title);
    render::InstallMeshRenderer();
    DisplayState& state = Display();
    if (state.window) return true;
    if (width <= 0 || height <= 0) {
        PortLog("RW: the wanted window size %dx%d is empty", width, height);
        return false;
    }

    // The OS component starts SDL's video when it lives; the display holds
    // its own start so that it also runs without one, and gives it back at
    // CloseEngine.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        PortLog("RW: SDL video could not start: %s", SDL_GetError());
        return false;
    }
    if (!CreateEngineWindow(width, height, title)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    state.videoStarted = true;
    port::os::SetPrintScreenHandler(&RequestScreenshot);
    return true;
}

bool CloseEngine() {
    FinishScreenshots();
    DisplayState& state = Display();
    port::os::SetPrintScreenHandler(nullptr);
    ForgetPresentedWindow();
    if (state.window) {
        port::os::AttachWindow(nullptr);
        // The pack's objects go while their context is still current.
        packs::StopShaderPacks();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(state.context));
        SDL_DestroyWindow(state.window);
        state.window = nullptr;
        state.context = nullptr;
    }
    if (state.videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        state.videoStarted = false;
    }
    return true;
}

}  // namespace gfx
