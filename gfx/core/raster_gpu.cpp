// The default raster hooks: the renderer's objects behind a raster. Camera
// pictures get a render target of their own (mesh drawing replaces these
// hooks with ones that share targets between cameras of one size); texture
// rasters get an empty texture filled at the first unlock. Without a started
// renderer (tools, tests of the pixel formats) a raster has no GPU side.

#include "gfx/core/raster.h"
#include "render/gl/texture.h"
#include "render/gl/render_target.h"
#include "render/gl/renderer.h"

namespace gfx {

namespace {

bool CreateGpuObjects(Raster* raster) {
    if (raster->width <= 0 || raster->height <= 0) raster->dontAllocate = kRasterDontAllocate;
    if (raster->dontAllocate || !render::RendererStarted()) return true;
    RasterData* data = GetRasterData(raster);
    switch (raster->type) {
    case kRasterZBuffer: return true;
    case kRasterCamera:
    case kRasterCameraTexture:
        data->renderTarget = render::MakeRenderTarget(raster->width, raster->height, false);
        if (!data->renderTarget) return false;
        data->texture = data->renderTarget->colour;
        return true;
    default:
        if (raster->width > render::MaxTextureSize() || raster->height > render::MaxTextureSize()) return false;
        data->texture = render::MakeEmptyTexture(raster->width, raster->height);
        return data->texture != nullptr;
    }
}

void DestroyGpuObjects(Raster* raster) {
    RasterData* data = GetRasterData(raster);
    if (data->renderTarget) render::DeleteRenderTarget(data->renderTarget);
    else if (data->texture) render::DeleteTexture(data->texture);
    data->renderTarget = nullptr;
    data->texture = nullptr;
}

}  // namespace

RasterHooks DefaultRasterHooks() { return {&CreateGpuObjects, &DestroyGpuObjects}; }

}  // namespace gfx
