#pragma once
// The game loop's side of the effects service: mission hooks, the start of
// a displayed frame, and the lights for the frame block. See
// effects_frame.cpp; the effects themselves are declared in effect_sounds.h.

#include "game/effects/effect_sounds.h"
#include "game/effects/smoke_effects.h"
#include "game/effects/transient_lights.h"

namespace render {
struct FrameBlock;
}

namespace game {

// Mission start: smoke, columns and lights cleared, budgets from the
// mission's effects detail.
void EffectsMissionStart(int effectsDetail);
// Restart and end also stop and release every effect and looping sound;
// indices handed out before are void (the menus load their click again).
void EffectsMissionRestart(int effectsDetail);
void EffectsMissionEnd();
// Called once at the start of every displayed frame, before the views:
// only the first DrawEffects after it ages the effects and moves the
// listener, so split-screen views do not age smoke twice.
void BeginEffectsFrame();

// The lights of the last DrawEffects, the 16 nearest that camera position
// into the block (localInfo.x their count). Returns the count.
int FillEffectLights(const gfx::V3d& camera, render::FrameBlock& block);

// For tests and benchmarks: the state behind the service.
const SmokeEffects& SmokeState();
const SmokeSprites& PendingSmokeSprites();
const TransientLights& LightState();
const FrameLightList& FrameLights();
float EffectClock();
// The view DrawEffects derives from a camera (its frame's world matrix and
// far distance).
EffectView ViewOfCamera(gfx::Camera* camera);

}  // namespace game
