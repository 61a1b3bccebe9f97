// One simulation step of a plane (Update) and what feeds it: the player's
// input events and buttons, the guns and the secondary weapon, the
// spinning parts, the shadow and the engine sound.

#include <algorithm>
#include <cmath>

#include "game/camera/itw_camera.h"
#include "game/effects/effect_sounds.h"
#include "game/game_object/itw_game.h"
#include "game/landscape/itw_landscape.h"
#include "game/planes/plane_core.h"
#include "game/weapons/itw_weapons.h"
#include "game/weapons/ordnance.h"
#include "gfx/core/frame.h"
#include "gfx/core/world.h"

namespace game {
namespace {

// Minimum seconds between two secondary releases, checked against sinceRelease_ in FireSecondary.
constexpr float kSecondaryPause = 0.5f;
// A player's rocket is tilted toward the nearest target only when that target is closer than this.
constexpr float kRocketAimRange = 600.0f;
// Other planes within this horizontal distance push an AI plane away.
constexpr float kSeparationRange = 100.0f;
// Scaled by throttle and step time in SpinParts; throttle 0.5 with dt 1/60 turns each part 17
// degrees.
constexpr float kPropellerDegreesPerSecond = 2040.0f;
// kShadowLift keeps the shadow just above the ground that was hit; kShadowNoGround is the height
// used when neither wingtip ray hits.
constexpr float kShadowLift = 0.5f, kShadowNoGround = 100.0f;
// When the game reports this cheat for a player plane, FireSecondary does not use up ordnance.
constexpr int kCheatInfinite = 2;

// ApplyButtons sends every entry's state each step, held or not.
struct CameraButton {
    controls::ButtonIndex button;
    TwCameraMessage message;
};
constexpr CameraButton kCameraButtons[] = {
    {controls::kCamAbove, kCameraMessageAbove},
    {controls::kCamLeft, kCameraMessageLeft},
    {controls::kCamRight, kCameraMessageRight},
    {controls::kCamBehind, kCameraMessageBehind},
};

// Shared by every AddSeparation callback of one walk: the asking plane, its position and the push
// summed so far.
struct SeparationWalk {
    ITwObject* self;
    gfx::V3d position;
    gfx::V3d push;
};

// Skips the plane itself, non-planes and exact overlaps, which would divide by zero. The push
// works on x and z only and has length (range - distance) * 0.3, so a plane 40 units away adds a
// push of 18 units away from it.
VeResult AddSeparation(ITwObject* other, void* user) {
    auto* walk = static_cast<SeparationWalk*>(user);
    if (other == walk->self || !(ObjectTypeFlags(other) & kTypeFlagPlane)) return kVeOk;
    const gfx::Matrix* m = ObjectMatrix(other);
    if (!m) return kVeOk;
    const float dx = walk->position.x - m->pos.x, dz = walk->position.z - m->pos.z;
    const float distance = std::sqrt(dx * dx + dz * dz);
    if (distance >= kSeparationRange || distance == 0) return kVeOk;
    const float strength = (kSeparationRange - distance) * 0.3f / distance;
    walk->push.x += dx * strength;
    walk->push.z += dz * strength;
    return kVeOk;
}

// Sends data 1 while the button is held and 0 otherwise, so releases reach the camera as well as
// presses.
void SendCameraMessage(void* camera, TwCameraMessage message, bool held) {
    if (!camera) return;
    InputEvent event = {};
    event.kind = message;
    event.data = held ? 1 : 0;
    static_cast<ITwCamera*>(camera)->HandleEvent(&event);
}

}  // namespace

// Non-player planes accept the event and ignore it. Events build up in controls_ and mouse_, which
// the next Update reads.
VeResult PlaneCore::HandleEvent(const InputEvent* event) {
    if (!event) return kVeFail;
    if (!IsPlayer()) return kVeOk;
    controls::ApplyControlEvent(controls_, *event, Dt() != 0, &mouse_);
    return kVeOk;
}

// Called from Update only for player planes. The boost loop is started or stopped only when the
// button changes state, so the sound is not restarted every step.
void PlaneCore::ApplyButtons(float dt) {
    ApplyPlayerControls(body_, controls_, settings_.flight, smoothing_, dt);
    if (controls_.buttons[controls::kFire].value != 0) Fire(kFireGuns);
    if (controls_.buttons[controls::kSecondary].value != 0) Fire(kFireSecondary);
    const bool boost = controls_.buttons[controls::kSpecial].value != 0;
    if (boost != body_.boost && boostLoop_ >= 0) boost ? StartLoop(boostLoop_) : StopLoop(boostLoop_);
    body_.boost = boost;
    for (const CameraButton& entry : kCameraButtons)
        SendCameraMessage(camera_, entry.message, controls_.buttons[entry.button].value != 0);
}

// hitFlash_ falls by 4 per second, so a flash of 1 lasts a quarter second. gunsFiredThisStep_ is
// cleared first, so the gun loop stops unless FireGuns runs again during this step.
VeResult PlaneCore::Update() {
    const float dt = Dt();
    hitFlash_ -= 4 * dt;
    gunsFiredThisStep_ = false;
    sinceRelease_ += dt;
    if (body_.state != kPlaneDestroyed) {
        if (IsPlayer()) ApplyButtons(dt);
        if (body_.state == kPlaneOnGround) {
            GroundStep(body_, settings_.flight, part_.Landscape(), dt);
        } else {
            AirStepInput input;
            // Only AI planes that the player does not fly get the separation push, summed over
            // allies and enemies alike.
            if (ai_ && !IsPlayer() && part_.Game()) {
                SeparationWalk walk = {self_, body_.flight.pos, {0, 0, 0}};
                part_.Game()->ForEachAlive(-kGroupAllies, &AddSeparation, &walk);
                part_.Game()->ForEachAlive(-kGroupEnemies, &AddSeparation, &walk);
                input.separation = walk.push;
            }
            AirStep(body_, settings_.flight, input, dt);
        }
        // Stops the gun loop on the first step without a burst, even if the fire button was
        // released in between.
        if (!gunsFiredThisStep_ && gunLoopOn_ && gunLoop_ >= 0) {
            StopLoop(gunLoop_);
            gunLoopOn_ = false;
        }
        MoveModel();
        RunProbes(dt);
    }
    // The shadow is still placed after the plane is destroyed; smoke and spinning parts stop.
    PlaceShadow();
    if (part_.DamageTaken() > 0 && body_.state != kPlaneDestroyed) EmitSmoke(dt);
    if (body_.state != kPlaneDestroyed) SpinParts(dt);
    ResetProbePoints();
    MoveModel();
    MeasureAltitudeAhead();
    // Mouse movement counts once per step, so it is cleared after the controls have used it.
    mouse_ = {};
    timeAlive_ += dt;
    UpdateSounds();
    return part_.Update();
}

// Rotates each direct child frame of the model's root about its own z axis. At zero throttle
// nothing turns.
void PlaneCore::SpinParts(float dt) {
    gfx::Clump* model = part_.Model();
    if (!model || !model->object.frame) return;
    const float degrees = dt * body_.throttle * kPropellerDegreesPerSecond;
    if (degrees == 0) return;
    const gfx::V3d zAxis = {0, 0, 1};
    for (gfx::Frame* child = model->object.frame->child; child; child = child->next) {
        gfx::RotateMatrix(gfx::GetFrameMatrix(child), &zAxis, degrees, gfx::kCombinePreConcat);
        gfx::UpdateFrame(child);
    }
}

// The ray runs straight down from a point 3 * speed ahead along the heading. Its hit fraction is
// multiplied by the plane's own height, so a fraction of 0.25 at height 400 gives 100.
void PlaneCore::MeasureAltitudeAhead() {
    ITwLandscape* landscape = part_.Landscape();
    if (!landscape) return;
    const gfx::V3d ahead = gfx::Add(body_.flight.pos, gfx::Scale(body_.flight.at, 3 * body_.speed));
    const gfx::Line ray = {ahead, {ahead.x, 0, ahead.z}};
    body_.altitudeAhead = landscape->RayFraction(&ray) * body_.flight.pos.y;
}

// Any kind other than guns or secondary returns kVeFail and fires nothing.
VeResult PlaneCore::Fire(std::int32_t kind) {
    if (kind == kFireGuns) {
        FireGuns(Dt());
        return kVeOk;
    }
    if (kind == kFireSecondary) {
        FireSecondary();
        return kVeOk;
    }
    return kVeFail;
}

// AdvanceBurst decides whether the guns fire this step and how many bullets leave. The gun loop
// starts only on the first firing step. Each bullet starts from the display matrix with the
// plane's velocity.
void PlaneCore::FireGuns(float dt) {
    const BurstStep step = AdvanceBurst(burst_, settings_.flight, dt);
    gunsFiredThisStep_ = step.firing;
    if (step.firing && !gunLoopOn_ && gunLoop_ >= 0) StartLoop(gunLoop_);
    gunLoopOn_ = step.firing;
    ITwGame* game = part_.Game();
    ITwWeapons* weapons = game ? game->GetWeapons() : nullptr;
    if (!weapons) return;
    for (int i = 0; i < step.bullets; ++i) weapons->Fire(kOrdnanceBullet, &body_.display, &body_.velocity, self_);
}

void PlaneCore::FireSecondary() {
    // A load type of exactly kLoadBombs drops bombs; any higher type fires rockets.
    if (ordnanceType_ < kLoadBombs || ordnanceCount_ < 1 || sinceRelease_ < kSecondaryPause) return;
    ITwGame* game = part_.Game();
    ITwWeapons* weapons = game ? game->GetWeapons() : nullptr;
    if (!weapons) return;
    gfx::Matrix launch = body_.display;
    gfx::V3d velocity = body_.velocity;
    const bool bombs = ordnanceType_ == kLoadBombs;
    // Only the pitch is aimed: launch.at.y takes the target direction's y and the vertical
    // velocity becomes that y times the speed, while the heading stays as it is.
    if (!bombs && IsPlayer()) {
        ITwObject* target = game->FindNearest(-kGroupTargets, &launch.pos);
        const gfx::Matrix* at = target ? ObjectMatrix(target) : nullptr;
        if (at) {
            gfx::V3d direction = gfx::Sub(at->pos, launch.pos);
            const float distance = gfx::NormalizeVector(&direction, &direction);
            if (distance < kRocketAimRange) {
                launch.at.y = direction.y;
                velocity.y = direction.y * body_.speed;
            }
        }
    }
    weapons->Fire(bombs ? kOrdnanceBomb : kOrdnanceRocket, &launch, &velocity, self_);
    sinceRelease_ = 0;
    // Ordnance is used up on every release except a player's with the cheat set.
    if (!(IsPlayer() && game->GetCheat(kCheatInfinite))) --ordnanceCount_;
    PlayEffect(soundEffects_[bombs ? kSoundBomb : kSoundRocket], &launch.pos, 1.0f);
}

// Casts rays straight down from both wingtips, starboardLength to each side. If both hit, the
// shadow sits at the midpoint at the higher height, e.g. hits at 12 and 15 give 15.5. If one hits,
// it sits at that tip. If neither hits, it keeps the plane's x and z at kShadowNoGround.
void PlaneCore::PlaceShadow() {
    if (!shadow_ || !shadow_->object.frame) return;
    const gfx::V3d side = gfx::Scale(body_.display.right, settings_.flight.starboardLength);
    const gfx::V3d tips[2] = {gfx::Add(body_.display.pos, side), gfx::Sub(body_.display.pos, side)};
    float heights[2];
    bool hits[2];
    for (int i = 0; i < 2; ++i) {
        const gfx::Line ray = {tips[i], {tips[i].x, 0, tips[i].z}};
        TwGroundHit hit;
        ITwLandscape* landscape = part_.Landscape();
        hits[i] = landscape && !VeFailed(landscape->RayTest(&ray, &hit)) && hit.hit;
        heights[i] = hits[i] ? hit.point.y : 0;
    }
    gfx::Matrix* m = gfx::GetFrameMatrix(shadow_->object.frame);
    *m = body_.display;
    // Zeroing the y of every axis flattens the copied orientation onto the horizontal plane.
    m->right.y = m->up.y = m->at.y = 0;
    gfx::MarkMatrixUpdated(m);
    float height = kShadowNoGround;
    if (hits[0] && hits[1]) {
        m->pos = gfx::Scale(gfx::Add(tips[0], tips[1]), 0.5f);
        height = std::max(heights[0], heights[1]);
    } else if (hits[0] || hits[1]) {
        const int i = hits[0] ? 0 : 1;
        m->pos = tips[i];
        height = heights[i];
    }
    m->pos.y = height + kShadowLift;
    gfx::UpdateFrame(shadow_->object.frame);
}

// Volume is 0.4 + 0.4 * throttle plus 0.2 per unit of climb, 1 while spinning, and 80 percent for
// the player. Throttle 0.5 and at.y 0.5 give 0.7, or 0.56 for the player. Frequency for the same
// values is 5000 + 16000 - 2500 = 18500. Each is sent only when it changes by more than its
// threshold.
void PlaneCore::UpdateSounds() {
    if (engineLoop_ < 0) return;
    const bool spinning = body_.state == kPlaneSpinning;
    float volume = body_.throttle * 0.4f + 0.4f;
    if (body_.flight.at.y > 0) volume += body_.flight.at.y * 0.2f;
    if (spinning) volume = 1.0f;
    if (IsPlayer()) volume *= 0.8f;
    if (std::abs(volume - engineVolume_) > 0.05f) {
        engineVolume_ = volume;
        SetLoopVolume(engineLoop_, volume);
    }
    float frequency = body_.throttle * 10000 + 16000 - body_.flight.at.y * 5000;
    if (spinning) frequency *= 1.5f;
    if (std::abs(frequency - engineFrequency_) > 100) {
        engineFrequency_ = frequency;
        SetLoopFrequency(engineLoop_, frequency);
    }
    // All three loops follow the plane's position and velocity every step, not just the engine.
    for (int loop : {engineLoop_, gunLoop_, boostLoop_})
        if (loop >= 0) PlaceLoop(loop, body_.display.pos, body_.velocity);
}

}  // namespace game
