// The effects service each drawn view goes through. DrawEffects, once per
// view, ages the transient lights, smoke bursts and columns (on the first
// view of a displayed frame only), builds the frame's light list, points
// the sound listener at the first view's camera and collects the puffs of
// the smoke in view; FlushEffects draws those puffs in one indexed draw with
// the smoke picture. The game loop calls the mission hooks and
// BeginEffectsFrame; planes, weapons and ground objects start effects
// through the calls of effect_sounds.h. Main thread only; nothing here
// allocates once the service has its state.

#include "game/effects/effects_frame.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>

#include "gfx/core/camera.h"
#include "gfx/core/frame.h"
#include "gfx/core/matrix.h"
#include "gfx/core/render_state.h"
#include "gfx/core/texture.h"

namespace game {
namespace {

constexpr const char* kSmokePicture = "smoke";
constexpr const char* kSmokeMask = "smokem";
constexpr const char* kSmokeFolder = ".\\objects\\particles\\";
constexpr int kSmokeDrawStates[] = {gfx::kStateZWriteEnable, gfx::kStateVertexAlphaEnable, gfx::kStateSourceBlend,
                                    gfx::kStateDestinationBlend, gfx::kStateTextureAddress};

// All effect state lives here, reached only through SharedEffectsState. DrawEffects runs once per
// view, so frameAged lets only the first view after BeginEffectsFrame age anything. The clock is
// the sum of those aged seconds, and the frame's light list is built against it.
struct EffectsState {
    SmokeEffects smoke;
    SmokeSprites sprites;
    TransientLights lights;
    FrameLightList frameLights;
    float clock = 0;
    bool frameAged = false;
    gfx::Texture* smokeTexture = nullptr;
};

EffectsState& SharedEffectsState() {
    // Large fixed tables: made once, never freed before exit.
    static EffectsState* state = new EffectsState;
    return *state;
}

bool FinitePosition(const gfx::V3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void AddTransientLight(const gfx::V3d& position, float radius, gfx::V3d colour, float lifetime, int kind) {
    if (!FinitePosition(position)) return;
    SharedEffectsState().lights.Add({position, radius, colour, 0, lifetime, kind, nullptr});
}

// Any previous smoke texture is destroyed before the new one is read. The image path is switched
// to the particles folder only for this read. It is copied into a string first (null becomes
// empty) so it can be put back afterwards.
void ReloadSmokeTexture() {
    EffectsState& state = SharedEffectsState();
    if (state.smokeTexture) gfx::DestroyTexture(state.smokeTexture);
    const std::string previousPath = gfx::GetImagePath() ? gfx::GetImagePath() : "";
    gfx::SetImagePath(kSmokeFolder);
    state.smokeTexture = gfx::ReadTexture(kSmokePicture, kSmokeMask);
    gfx::SetImagePath(previousPath.c_str());
}

// Every effect and light gone; the smoke picture stays.
void ClearEffects(int effectsDetail) {
    EffectsState& state = SharedEffectsState();
    state.smoke.Reset(float(effectsDetail));
    state.lights.Clear();
    state.frameLights.Clear();
    state.sprites.Clear();
}

// The listener matrix rows are the camera's right, up and at axes followed by its position, the
// same layout the sounds use. Without a sound controller nothing is set.
void SetListenerTo(const EffectView& view) {
    IVeSoundControl* control = EffectSoundControl();
    if (!control) return;
    const VeSoundMatrix listener = {{view.right.x, view.right.y, view.right.z},
                                    {view.up.x, view.up.y, view.up.z},
                                    {view.at.x, view.at.y, view.at.z},
                                    {view.position.x, view.position.y, view.position.z}};
    control->SetListener(&listener);
}

}  // namespace

void ResetEffects(int effectsDetail) {
    ClearEffects(effectsDetail);
    ReloadSmokeTexture();
}

// A null camera or a camera without a frame gives a default EffectView, which callers still pass
// on.
EffectView ViewOfCamera(gfx::Camera* camera) {
    EffectView view;
    if (!camera || !camera->object.frame) return view;
    const gfx::Matrix* matrix = gfx::GetFrameWorldMatrix(camera->object.frame);
    view.position = matrix->pos;
    view.right = matrix->right;
    view.up = matrix->up;
    view.at = matrix->at;
    view.farDistance = gfx::GetCameraFarClip(camera);
    return view;
}

void EffectsMissionStart(int effectsDetail) { ResetEffects(effectsDetail); }

// A restart drops every loaded sound and loop before clearing the effects. Planes must therefore
// load theirs again.
void EffectsMissionRestart(int effectsDetail) {
    ReleaseEffects();
    ResetEffects(effectsDetail);
}

// The pointer is nulled after destroying the texture. Otherwise a later ReloadSmokeTexture would
// destroy it a second time.
void EffectsMissionEnd() {
    ReleaseEffects();
    ClearEffects(0);
    EffectsState& state = SharedEffectsState();
    if (state.smokeTexture) gfx::DestroyTexture(state.smokeTexture);
    state.smokeTexture = nullptr;
}

// Must run once before each displayed frame's first DrawEffects. Without it, lights and smoke stop
// aging and the listener no longer follows the camera.
void BeginEffectsFrame() { SharedEffectsState().frameAged = false; }

void SmokeBurst(const gfx::V3d& position, float size) { SharedEffectsState().smoke.StartBurst(position, size); }
void WreckSmoke(const gfx::V3d& position, float size) { SharedEffectsState().smoke.StartColumn(position, size, true); }
void SoftWreckSmoke(const gfx::V3d& position, float size) { SharedEffectsState().smoke.StartColumn(position, size, false); }
void SetWreckLight(float height, float radius, float intensity) {
    SharedEffectsState().smoke.SetLastColumnLight(height, radius, intensity);
}

// Size is clamped to 1 to 2 before scaling. For example, size 1.5 gives a = 1.5: radius 165,
// colour {4.2, 1.875, 0.6}, lifetime 0.3 × 1.5 + 0.6 = 1.05 s. Size 0.5 is lit as size 1.
void ExplosionLight(const gfx::V3d& position, float size) {
    if (!std::isfinite(size)) return;
    const float a = std::clamp(size, 1.0f, 2.0f);
    AddTransientLight(position, 110 * a, {2.8f * a, 1.25f * a, 0.4f * a}, 0.3f * a + 0.6f, kLightExplosion);
}

void CrashLight(const gfx::V3d& position) { AddTransientLight(position, 70, {1.8f, 0.85f, 0.3f}, 0.45f, kLightExplosion); }

// A rocket flash is larger and lasts 0.25 s; a gun flash lasts 0.06 s, about one or two frames.
void MuzzleLight(const gfx::V3d& position, bool rocket) {
    if (rocket)
        AddTransientLight(position, 50, {2.0f, 1.3f, 0.6f}, 0.25f, kLightFlash);
    else
        AddTransientLight(position, 35, {1.6f, 1.25f, 0.7f}, 0.06f, kLightFlash);
}

void OwnerLight(const void* owner, const gfx::V3d& position) {
    if (!FinitePosition(position)) return;
    SharedEffectsState().lights.Refresh(owner, position);
}

// Only the first view of a frame advances time. A non-finite, zero or negative renderedSeconds
// ages by 0. The listener follows that first view's camera. Every view rebuilds frameLights from
// scratch, with no added time, so the list holds only what is lit at the current clock. Smoke
// puffs are collected only when a camera is given.
void DrawEffects(gfx::Camera* camera, float renderedSeconds) {
    EffectsState& state = SharedEffectsState();
    const EffectView view = ViewOfCamera(camera);
    if (!state.frameAged) {
        state.frameAged = true;
        const float dt = std::isfinite(renderedSeconds) && renderedSeconds > 0 ? renderedSeconds : 0.0f;
        state.clock += dt;
        state.lights.Age(dt);
        state.smoke.Age(dt);
        if (camera) SetListenerTo(view);
    }
    state.frameLights.Clear();
    state.lights.AppendTo(state.frameLights, state.clock);
    state.smoke.AppendGlows(state.frameLights, state.clock);
    if (camera) state.smoke.Draw(view, state.sprites);
}

// Every changed render state, including the texture raster kept as a pointer, is saved first and
// restored afterwards, so later drawing sees its own settings. Puffs are alpha-blended without
// depth writes and clamped at the texture edge. Without a smoke texture they are drawn with a null
// raster. The collected sprites are cleared even when the transform fails, so they are never drawn
// twice.
void FlushEffects() {
    EffectsState& state = SharedEffectsState();
    const int count = state.sprites.vertexCount();
    if (count == 0) return;
    uintptr_t saved[std::size(kSmokeDrawStates)] = {};
    uintptr_t savedRaster = 0;
    for (std::size_t i = 0; i < std::size(kSmokeDrawStates); ++i) gfx::GetRenderState(kSmokeDrawStates[i], &saved[i]);
    gfx::GetRenderState(gfx::kStateTextureRaster, &savedRaster);
    gfx::SetRenderState(gfx::kStateZWriteEnable, 0);
    gfx::SetRenderState(gfx::kStateVertexAlphaEnable, 1);
    gfx::SetRenderState(gfx::kStateSourceBlend, int(gfx::kBlendSourceAlpha));
    gfx::SetRenderState(gfx::kStateDestinationBlend, int(gfx::kBlendInverseSourceAlpha));
    gfx::SetRenderState(gfx::kStateTextureAddress, int(gfx::kAddressClamp));
    const void* raster = state.smokeTexture ? gfx::GetTextureRaster(state.smokeTexture) : nullptr;
    gfx::SetRenderState(gfx::kStateTextureRaster, raster);
    if (gfx::Im3DTransform(state.sprites.vertices(), count, nullptr)) {
        gfx::Im3DRenderIndexedPrimitive(3, state.sprites.indices(), count);
        gfx::Im3DEnd();
    }
    gfx::SetRenderState(gfx::kStateTextureRaster, reinterpret_cast<const void*>(savedRaster));
    for (std::size_t i = 0; i < std::size(kSmokeDrawStates); ++i)
        gfx::SetRenderState(kSmokeDrawStates[i], std::uint32_t(saved[i]));
    state.sprites.Clear();
}

// Fills the block from the light list the last DrawEffects built.
int FillEffectLights(const gfx::V3d& camera, render::FrameBlock& block) {
    return FillFrameBlockLights(SharedEffectsState().frameLights, camera, block);
}

// Read-only views of the shared state.
const SmokeEffects& SmokeState() { return SharedEffectsState().smoke; }
const SmokeSprites& PendingSmokeSprites() { return SharedEffectsState().sprites; }
const TransientLights& LightState() { return SharedEffectsState().lights; }
const FrameLightList& FrameLights() { return SharedEffectsState().frameLights; }
float EffectClock() { return SharedEffectsState().clock; }

}  // namespace game
