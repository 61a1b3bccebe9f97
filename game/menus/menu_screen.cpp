// The menu screen (module twmenu): the objects the menu pages are drawn
// with. Pages and the pointer go into one screen-sized image, which is
// drawn onto the RwSurface over the screen raster each frame; the camera
// with a depth raster is there for the title's logo model. Made by
// RunMenus and again after every video-mode change; ShowPage
// (show_page.cpp) opens pages into the browser made here.

#include "game/menus/menu_screen.h"

#include <cstdint>
#include <cstdlib>

#include "framework/class_ids.h"
#include "framework/factory.h"
#include "framework/ive_hash.h"
#include "framework/unknown.h"
#include "game/errors/error_reports.h"
#include "game/menus/menu_flow.h"
#include "game/settings/language.h"
#include "gfx/core/camera.h"
#include "gfx/core/raster.h"
#include "gfx/display/screen_scale.h"
#include "startup/log.h"
#include "ui/html/menu_settings.h"
#include "ui/html/model.h"

namespace game {
namespace {

// The near and far clip planes of the menu camera. MakeMenuCamera sets them together with a
// parallel projection, so they bound only the depth range that is drawn.
constexpr float kMenuFarClip = 2000.0f;
constexpr float kMenuNearClip = 1.0f;

// Returns the surface's pixel format as its property reports it, or 0 when there is no surface.
// The menu image and the browser's raster parameters both take this format, so what they hold
// matches the surface.
std::intptr_t SurfaceFormat(IPortImage* surface) {
    std::intptr_t format = 0;
    if (surface) surface->GetProperty(kImageKeyFormat, &format);
    return format;
}

// The RwSurface over the screen raster, or null.
IPortImage* MakeMenuSurface(int width, int height) {
    // The renderer is needed only to make the raster parameters and is released before returning.
    // The surface goes to the caller, and ReleaseCameraObjects releases it later.
    IVeRwRenderer* renderer = CreateInstanceAs<IVeRwRenderer>(kClassRwRenderer, kIidRwRenderer);
    if (!renderer) return nullptr;
    renderer->CreateCamera(nullptr);
    IVeRwSurfaceParams* params = nullptr;
    IPortImage* surface = nullptr;
    // A failed call or null params leaves the surface null. MakeMenuCamera then finds no raster
    // and fails.
    if (!VeFailed(renderer->CreateRasterParams(&params)) && params) {
        params->SetValue(kSurfaceWidth, width);
        params->SetValue(kSurfaceHeight, height);
        params->SetValue(kSurfaceFormat, 16);
        params->SetValue(kSurfaceType, kSurfaceCamera);
        params->SetValue(kSurfaceExactSize, 0);
        if (VeFailed(params->CreateSurface(&surface))) surface = nullptr;
        params->Release();
    }
    renderer->Release();
    return surface;
}

// Follows the same steps as MakeMenuSurface, but builds the image through the image factory with
// tag 2. The browser's raster parameters use tag 1.
IPortImage* MakeMenuImage(int width, int height, std::intptr_t format) {
    IPortImageFactory* images = CreateInstanceAs<IPortImageFactory>(kClassImageProc, kIidImageProc);
    if (!images) return nullptr;
    IPortImageParams* params = nullptr;
    IPortImage* image = nullptr;
    if (!VeFailed(images->CreateParams(&params)) && params) {
        params->SetValue(kImageKeyWidth, width);
        params->SetValue(kImageKeyHeight, height);
        params->SetValue(kImageKeyTag, 2);
        params->SetValue(kImageKeyFormat, format);
        if (VeFailed(params->CreateImage(&image))) image = nullptr;
        params->Release();
    }
    images->Release();
    return image;
}

// The camera and depth raster are destroyed through gfx. The raster is only cleared, because it
// belongs to the surface. Then the image and surface are released. MakeMenuCamera calls this
// first, so a second call replaces the previous set.
void ReleaseCameraObjects(MenuScreen& screen) {
    if (screen.camera) gfx::DestroyCamera(screen.camera);
    if (screen.depthRaster) gfx::DestroyRaster(screen.depthRaster);
    screen.camera = nullptr;
    screen.depthRaster = nullptr;
    screen.raster = nullptr;
    ReleaseAndClear(screen.image);
    ReleaseAndClear(screen.surface);
}

// Browser setup cannot be recovered from. The code is logged as 32-bit hex, the error is reported,
// and the process exits with code 1.
[[noreturn]] void BrowserSetupFailed(VeResult result) {
    PortLog("TwMenu_OpenBrowser: browser setup failed 0x%08lX", static_cast<unsigned long>(std::uint32_t(result)));
    Report(kErrorBrowserSetup);
    std::exit(1);
}

}  // namespace

// Both Screen and Flow are function-local statics, made on their first call. Flow is declared in
// menu_flow.h but defined here.
MenuScreen& Screen() {
    static MenuScreen screen;
    return screen;
}

MenuFlow& Flow() {
    static MenuFlow flow;
    return flow;
}

// All objects from an earlier call are released first. On failure they are released again, so no
// partial set stays.
VeResult MakeMenuCamera(int width, int height, int depth) {
    MenuScreen& screen = Screen();
    ReleaseCameraObjects(screen);
    screen.width = width;
    screen.height = height;
    screen.surface = MakeMenuSurface(width, height);
    if (screen.surface) {
        std::intptr_t raster = 0;
        // The surface hands out its raster as an integer property, which is cast back to a
        // pointer. The raster is not owned here.
        screen.surface->GetProperty(kSurfaceRasterProperty, &raster);
        screen.raster = reinterpret_cast<gfx::Raster*>(raster);
    }
    screen.image = MakeMenuImage(width, height, SurfaceFormat(screen.surface));
    if (screen.image) {
        const VeRect whole{0, 0, width, height};
        // Clears the whole new image to 0 before any page is drawn into it.
        screen.image->Fill(&whole, 0);
    }
    gfx::SetupMenuScale(screen.image, width, height);
    screen.depthRaster = gfx::CreateRaster(width, height, depth, 1);
    // This check comes after all three objects have been attempted, so any one failure releases
    // everything made so far.
    if (!screen.raster || !screen.depthRaster || !screen.image) {
        ReleaseCameraObjects(screen);
        return kVeFail;
    }
    // The camera is created only once both rasters exist. Its colour raster is the surface's
    // raster.
    screen.camera = gfx::CreateCamera();
    gfx::SetCameraRaster(screen.camera, screen.raster);
    gfx::SetCameraZRaster(screen.camera, screen.depthRaster);
    gfx::SetCameraFarClip(screen.camera, kMenuFarClip);
    gfx::SetCameraProjection(screen.camera, gfx::kParallel);
    gfx::SetCameraNearClip(screen.camera, kMenuNearClip);
    return kVeOk;
}

VeResult TwMenu_OpenBrowser() {
    MenuScreen& screen = Screen();
    // The page is released before the browser, and every old object is cleared, so reopening
    // replaces them.
    ReleaseAndClear(screen.page);
    ReleaseAndClear(screen.browser);
    ReleaseAndClear(screen.pointer);
    ReleaseAndClear(screen.rasterParams);
    ReleaseAndClear(screen.images);

    screen.images = CreateInstanceAs<IPortImageFactory>(kClassImageProc, kIidImageProc);
    IVeRwRenderer* renderer = CreateInstanceAs<IVeRwRenderer>(kClassRwRenderer, kIidRwRenderer);
    if (!screen.images || !renderer) BrowserSetupFailed(kVeFail);
    VeResult result = screen.images->CreateParams(&screen.rasterParams);
    if (VeFailed(result) || !screen.rasterParams) BrowserSetupFailed(VeFailed(result) ? result : kVeFail);
    screen.rasterParams->SetValue(kImageKeyFormat, SurfaceFormat(screen.surface));
    screen.rasterParams->SetValue(kImageKeyTag, 1);

    IVeComHash* parameters = CreateInstanceAs<IVeComHash>(kClassComHash, kIidComHash);
    screen.browser = CreateInstanceAs<IVeHtmlBlitBrowser>(kClassHtmlBlitBrowser, kIidHtmlBlitBrowser);
    if (!parameters || !screen.browser) BrowserSetupFailed(kVeFail);
    // The browser draws pages into the screen image and makes its rasters from the parameters
    // carrying the surface's format. MakeMenuCamera must therefore have run first.
    parameters->Set("rpPrimary", html::Share(screen.image));
    parameters->Set("rcpCreate", html::Share(screen.rasterParams));
    result = screen.browser->Setup(MenuStorage(), parameters);
    parameters->Release();
    if (VeFailed(result)) BrowserSetupFailed(result);

    // Menu settings are applied only after Setup has succeeded.
    for (const html::BrowserSetting& setting : html::kMenuBrowserSettings)
        screen.browser->GetSettings()->SetInt(setting.key, setting.value);
    // The clip is always the 640 x 480 page space, whatever the screen size; MenuFlow's pointer
    // coordinates use the same space.
    const VeRect clip{0, 0, 640, 480};
    screen.browser->SetClip(&clip);

    screen.pointer = CreateInstanceAs<IVeMousePointer>(kClassMousePointer, kIidMousePointer);
    // The result starts as a failure when no pointer could be created, so the branch below reports
    // it.
    result = screen.pointer ? kVeOk : kVeFail;
    if (screen.pointer) {
        screen.pointer->SetRenderer(renderer);
        screen.pointer->SetTarget(screen.image);
        screen.pointer->SetFlags(16);
        screen.pointer->SetFrame(0);
        // The pointer starts at the position kept in Flow, so its place is kept when the browser
        // is reopened.
        screen.pointer->SetPosition(Flow().pointerX, Flow().pointerY);
        result = screen.pointer->Load("mouse.ini", screen.rasterParams);
    }
    renderer->Release();
    if (VeFailed(result)) {
        // The menus still work by keyboard and clicks without a drawn pointer.
        PortLog("TwMenu_OpenBrowser: failed 0x%08lX (browser %p, pointer %p)",
                static_cast<unsigned long>(std::uint32_t(result)), static_cast<void*>(screen.browser),
                static_cast<void*>(screen.pointer));
        Report(kErrorBrowserSetup);
        // Only the pointer is dropped and the browser is kept. A null Screen().pointer is how the
        // rest of the menus see that there is no pointer.
        ReleaseAndClear(screen.pointer);
        return result;
    }
    return kVeOk;
}

// The page, pointer and browser are released before the image and rasters they draw into.
void CloseMenuScreen() {
    MenuScreen& screen = Screen();
    ReleaseAndClear(screen.page);
    ReleaseAndClear(screen.pointer);
    ReleaseAndClear(screen.browser);
    ReleaseAndClear(screen.rasterParams);
    ReleaseAndClear(screen.images);
    ReleaseCameraObjects(screen);
}

}  // namespace game
