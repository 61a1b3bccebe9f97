// Presenting: the picture of a raster's render target drawn over the whole
// window, then the swap. The window is the display's; the after-present
// hook (screenshots) reads the window's pixels before the swap.

#include <SDL.h>

#include "gfx/core/raster.h"
#include "render/gl/texture.h"
#include "render/gl/immediate.h"
#include "render/mesh/renderer.h"
#include "render/gl/program.h"
#include "render/gl/render_target.h"
#include "render/mesh/scene_hooks.h"
#include "startup/log.h"

namespace render {

void PresentRaster(SDL_Window* window, gfx::Raster* raster,
                   const std::function<void(int drawableWidth, int drawableHeight)>& afterPresent) {
    if (!window || !raster) {
        PortLog("render: PresentRaster without a %s", window ? "raster" : "window");
        return;
    }
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    const SceneHooks& hooks = GetSceneHooks();
    if (hooks.checkPackReload) hooks.checkPackReload();
    gfx::RasterData* data = gfx::GetParentRasterData(raster);
    RenderTarget* source = data ? data->renderTarget : nullptr;
    if (source && hooks.screenPostChain) {
        float nearClip = 0, farClip = 0;
        LastSceneClip(&nearClip, &farClip);
        if (RenderTarget* chained = hooks.screenPostChain(source, nearClip, farClip)) source = chained;
    }
    SetWindowSize(width, height);
    SetRenderTarget(nullptr);
    Program* copy = GetProgram(BuiltinProgram::Copy);
    if (source && copy) {
        ResolveTarget(source);
        UseProgram(copy);
        ApplySampler(source->colour, 2, 3);
        DrawFullScreenQuad();
    }
    if (afterPresent) afterPresent(width, height);
    SDL_GL_SwapWindow(window);
    UpdateScreenMultisampling();
}

}  // namespace render
