// The renderer's objects behind rasters, installed as the layer's raster
// hooks. Camera rasters of one size share one render target: the game makes
// a camera raster per view and per effect, and one target per size keeps
// the multisampled buffers (the largest GPU objects) to one set per size.
// Camera textures draw into a target of their own; texture rasters get an
// empty texture filled at their first unlock; z-buffers need nothing (the
// camera's target has the depth).

#include <map>
#include <utility>

#include "gfx/core/clump.h"
#include "gfx/core/raster.h"
#include "render/mesh/camera_targets.h"
#include "render/gl/texture.h"
#include "render/mesh/gpu.h"
#include "render/mesh/renderer.h"
#include "render/gl/render_target.h"
#include "render/gl/renderer.h"

namespace render {

namespace {

struct SharedTarget {
    RenderTarget* target = nullptr;
    int users = 0;
};
std::map<std::pair<int, int>, SharedTarget> g_shared;

RenderTarget* ShareCameraTarget(int width, int height) {
    SharedTarget& shared = g_shared[{width, height}];
    if (!shared.target) {
        shared.target = MakeRenderTarget(width, height, false);
        if (!shared.target) {
            g_shared.erase({width, height});
            return nullptr;
        }
        ApplyScreenSamples(shared.target);
    }
    ++shared.users;
    return shared.target;
}

// False when the target is not a shared one.
bool ReleaseCameraTarget(RenderTarget* target) {
    for (auto it = g_shared.begin(); it != g_shared.end(); ++it) {
        if (it->second.target != target) continue;
        if (--it->second.users <= 0) {
            DeleteRenderTarget(target);
            g_shared.erase(it);
        }
        return true;
    }
    return false;
}

bool CreateRasterObjects(gfx::Raster* raster) {
    if (raster->width <= 0 || raster->height <= 0) raster->dontAllocate = gfx::kRasterDontAllocate;
    if (raster->dontAllocate || !RendererStarted()) return true;
    gfx::RasterData* data = gfx::GetRasterData(raster);
    switch (raster->type) {
    case gfx::kRasterZBuffer: return true;
    case gfx::kRasterCamera: data->renderTarget = ShareCameraTarget(raster->width, raster->height); break;
    case gfx::kRasterCameraTexture: data->renderTarget = MakeRenderTarget(raster->width, raster->height, false); break;
    default:
        if (raster->width > MaxTextureSize() || raster->height > MaxTextureSize()) return false;
        data->texture = MakeEmptyTexture(raster->width, raster->height);
        return data->texture != nullptr;
    }
    if (!data->renderTarget) return false;
    data->texture = data->renderTarget->colour;
    return true;
}

void DestroyRasterObjects(gfx::Raster* raster) {
    gfx::RasterData* data = gfx::GetRasterData(raster);
    // A raster made before the hooks were installed owns its target alone.
    if (data->renderTarget && !ReleaseCameraTarget(data->renderTarget)) DeleteRenderTarget(data->renderTarget);
    else if (!data->renderTarget && data->texture) DeleteTexture(data->texture);
    data->renderTarget = nullptr;
    data->texture = nullptr;
}

}  // namespace

std::vector<RenderTarget*> SharedCameraTargets() {
    std::vector<RenderTarget*> targets;
    for (const auto& entry : g_shared) targets.push_back(entry.second.target);
    return targets;
}

void InstallMeshRenderer() {
    RegisterGpuMeshExtension();
    gfx::SetRasterHooks({&CreateRasterObjects, &DestroyRasterObjects});
    gfx::SetDefaultAtomicRenderer(&RenderAtomic);
}

}  // namespace render
