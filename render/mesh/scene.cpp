// A camera's 3D scene: the modern pipeline draws it when it is present and
// starts, otherwise the camera's own raster is the target; after it come
// FXAA (original look only) and the pack's post chain.

#include <SDL.h>

#include "gfx/core/camera.h"
#include "gfx/core/raster.h"
#include "render/mesh/renderer.h"
#include "render/gl/renderer.h"
#include "render/mesh/scene_hooks.h"

namespace render {

namespace {

// A pause this long means a new scene: the render graph's history (last
// frame's picture and matrices) would only smear.
constexpr uint64_t kHistoryResetMs = 250;

uint64_t g_lastBeginMs = 0;
bool g_modernStarted = false;
float g_nearClip = 0.05f;
float g_farClip = 10.0f;

// The render graph draws whole screens: a camera raster of its own, or a
// sub-raster that covers all of its parent (one player's view). Split views
// keep the faithful drawing.
bool WholeCameraRaster(const gfx::Camera* camera) {
    if (!camera || !camera->raster) return false;
    const gfx::Raster* raster = camera->raster;
    const gfx::Raster* parent = raster->parent;
    return parent == raster || (parent && raster->offsetX == 0 && raster->offsetY == 0 &&
                                raster->width == parent->width && raster->height == parent->height);
}

}  // namespace

void LastSceneClip(float* nearClip, float* farClip) {
    if (nearClip) *nearClip = g_nearClip;
    if (farClip) *farClip = g_farClip;
}

void BeginScene3D(gfx::Camera* camera, const float clearColour[4]) {
    if (!WholeCameraRaster(camera)) return;
    const SceneHooks& hooks = GetSceneHooks();
    const uint64_t now = SDL_GetTicks64();
    if (g_lastBeginMs && now - g_lastBeginMs > kHistoryResetMs && hooks.resetHistory) hooks.resetHistory();
    g_lastBeginMs = now;
    g_nearClip = gfx::GetCameraNearClip(camera);
    g_farClip = gfx::GetCameraFarClip(camera);
    float view[16], projection[16];
    gfx::CameraViewMatrix(camera, view);
    gfx::CameraProjectionMatrix(camera, projection);
    SetCamera(view, projection);
    static const float kBlack[4] = {0, 0, 0, 1};
    g_modernStarted = hooks.startModern && hooks.startModern(camera, clearColour ? clearColour : kBlack);
    if (!g_modernStarted) gfx::TargetRaster(camera->raster);
}

void EndScene3D(gfx::Camera* camera) {
    if (!WholeCameraRaster(camera)) return;
    const SceneHooks& hooks = GetSceneHooks();
    if (g_modernStarted && hooks.finishModern) hooks.finishModern(camera);
    g_modernStarted = false;
    if (AntiAliasing() == 1 && !ModernPipelineDrawing())
        if (gfx::RasterData* data = gfx::GetParentRasterData(camera->raster)) ApplyFxaa(data->renderTarget);
    if (hooks.cameraPostChain) hooks.cameraPostChain(camera);
}

}  // namespace render
