// The common object part. Its matrix is the model's frame matrix once a
// model is attached (so moving the object moves the model) and its own
// otherwise. The model is owned: End removes it from its world and
// destroys it. The game is taken from the class table at Init (the game
// object is a singleton); the landscape is held with a reference until
// ReleaseLandscape, or forgotten without one by ClearLandscapeLink when its
// owner goes first.

#include "game/objects/object_part.h"

#include <algorithm>

#include "framework/factory.h"
#include "game/game_object/itw_game.h"
#include "game/landscape/itw_landscape.h"
#include "game/objects/object_links.h"
#include "gfx/core/frame.h"
#include "gfx/core/material.h"
#include "gfx/core/world.h"

namespace game {
namespace {

// These are channel units per second: a step of 0.02 s adds 16, so a channel at 0 is back at 255
// after 16 steps.
constexpr float kTintRecoveryPerSecond = 800.0f;

void TintModel(gfx::Clump* model, gfx::RGBA tint) {
    if (!model) return;
    for (gfx::Atomic* atomic : model->atomics)
        if (atomic->geometry)
            for (gfx::Material* material : atomic->geometry->materials) material->colour = tint;
}

// The sum is clamped in float before narrowing, so it cannot wrap past 255; the conversion drops
// the fraction.
std::uint8_t TowardsWhite(std::uint8_t value, float step) {
    return std::uint8_t(std::min(255.0f, float(value) + step));
}

}  // namespace

ObjectPart::~ObjectPart() { End(); }

// While a model is attached, pointers handed out by GetProperty point into the model's frame;
// otherwise they point into matrix_.
gfx::Matrix* ObjectPart::Matrix() {
    return model_ && model_->object.frame ? gfx::GetFrameMatrix(model_->object.frame) : &matrix_;
}

// The qualified call reaches the global step function that takes the game; game_ is null until
// Init runs with a record.
float ObjectPart::StepLength() const { return ::StepLength(game_); }

VeResult ObjectPart::Init(const TwInstanceRecord* record) {
    damage_ = 0;
    instance_ = record;
    // A null record resets identity and endurance only; model, world and game stay as they were.
    if (!record) {
        endurance_ = 1.0f;
        identifier_ = typeFlags_ = groups_ = 0;
    } else {
        ITwObject* archetype = record->archetype;
        gfx::Clump* original = ObjectModel(archetype);
        if (original) {
            // A world set earlier through property 6 wins over the archetype's.
            if (!world_) world_ = static_cast<gfx::World*>(ObjectPointer(archetype, kPropWorld));
            // A linked archetype's parts already draw through the flash check:
            // the clone takes the archetype's own draw function.
            KeepPartDrawFunction(
                reinterpret_cast<gfx::AtomicRenderCallback>(ObjectPointer(archetype, kPropDrawFunction)));
            // If the clone fails, the object gets no model, and matrix_ keeps its old value
            // instead of the record's matrix.
            gfx::Clump* copy = gfx::CloneClump(original);
            if (copy) {
                if (copy->object.frame) {
                    gfx::Matrix* m = gfx::GetFrameMatrix(copy->object.frame);
                    *m = record->matrix;
                    gfx::MarkMatrixUpdated(m);
                    gfx::UpdateFrame(copy->object.frame);
                }
                AttachModel(copy);
            }
        } else {
            matrix_ = record->matrix;
        }
        endurance_ = record->endurance;
        typeFlags_ = record->typeFlags;
        identifier_ = record->identifier;
        groups_ = record->groups;
        // Each part holds one game reference, released in End.
        if (!game_) game_ = CreateInstanceAs<ITwGame>(kClassTwGame, kIidTwGame);
    }
    // Zero endurance gives an inverse of 0 instead of dividing by zero; endurance 4 gives 0.25.
    inverseEndurance_ = endurance_ != 0 ? 1.0f / endurance_ : 0.0f;
    return kVeOk;
}

// The model is unlinked before it is destroyed, so no lookup finds a freed clump. Every pointer is
// cleared, so the destructor's second call finds nothing to free.
VeResult ObjectPart::End() {
    if (model_) {
        UnlinkModel(model_);
        gfx::DestroyClump(model_);  // leaves its world first
        model_ = nullptr;
    }
    ReleaseLandscape();
    ReleaseAndClear(game_);
    return kVeOk;
}

void ObjectPart::ReleaseLandscape() {
    // A cleared link leaves landscape_ null, so only a reference taken in SetProperty is released.
    if (landscape_ && holdsLandscape_) landscape_->Release();
    landscape_ = nullptr;
    holdsLandscape_ = false;
}

void ObjectPart::AttachModel(gfx::Clump* model) {
    // A replaced model is unlinked but neither destroyed nor taken out of its world; its caller
    // keeps it.
    if (model_ && model_ != model) UnlinkModel(model_);
    model_ = model;
    if (!model) return;
    // A model without a world joins the part's world; a model already in a world makes that world
    // the part's.
    if (!model->world && world_) gfx::AddClump(world_, model);
    if (model->world) world_ = model->world;
    // matrix_ copies the placement at attach time only; later moves go to the frame.
    if (model->object.frame) matrix_ = *gfx::GetFrameMatrix(model->object.frame);
    // Linking self_ makes OwnerOfModel return the embedding object, not the part.
    LinkModel(model, self_, this);
}

void ObjectPart::SetVector(gfx::V3d gfx::Matrix::*vector, const void* value) {
    gfx::Matrix* m = Matrix();
    m->*vector = *static_cast<const gfx::V3d*>(value);
    // Only axis writes mark the matrix updated; a position write just refreshes the frame.
    if (vector != &gfx::Matrix::pos) gfx::MarkMatrixUpdated(m);
    if (model_ && model_->object.frame) gfx::UpdateFrame(model_->object.frame);
}

VeResult ObjectPart::SetProperty(std::int32_t number, const void* value) {
    const auto integer = std::int32_t(reinterpret_cast<std::intptr_t>(value));
    // These numbers dereference value, so a null one fails. The others accept null, for example to
    // clear the model, world or landscape.
    const bool needsValue = number <= kPropUp || number == kPropEndurance;
    if (needsValue && !value) return kVeOutOfRange;
    switch (number) {
    case kPropMatrix: {
        gfx::Matrix* m = Matrix();
        *m = *static_cast<const gfx::Matrix*>(value);
        gfx::MarkMatrixUpdated(m);
        if (model_ && model_->object.frame) gfx::UpdateFrame(model_->object.frame);
        return kVeOk;
    }
    case kPropPosition: SetVector(&gfx::Matrix::pos, value); return kVeOk;
    case kPropAt: SetVector(&gfx::Matrix::at, value); return kVeOk;
    case kPropRight: SetVector(&gfx::Matrix::right, value); return kVeOk;
    case kPropUp: SetVector(&gfx::Matrix::up, value); return kVeOk;
    case kPropModel: AttachModel(static_cast<gfx::Clump*>(const_cast<void*>(value))); return kVeOk;
    case kPropWorld: world_ = static_cast<gfx::World*>(const_cast<void*>(value)); return kVeOk;
    case kPropOwnerValue: ownerValue_ = const_cast<void*>(value); return kVeOk;
    case kPropLandscape: {
        auto* landscape = static_cast<ITwLandscape*>(const_cast<void*>(value));
        // AddRef comes before ReleaseLandscape, so setting the landscape already held cannot drop
        // its last reference in between.
        if (landscape) landscape->AddRef();
        ReleaseLandscape();
        landscape_ = landscape;
        holdsLandscape_ = landscape != nullptr;
        return kVeOk;
    }
    case kPropTypeFlags: typeFlags_ = integer; return kVeOk;
    case kPropIdentifier: identifier_ = integer; return kVeOk;
    case kPropEndurance:
        endurance_ = *static_cast<const float*>(value);
        inverseEndurance_ = endurance_ != 0 ? 1.0f / endurance_ : 0.0f;
        return kVeOk;
    case kPropGroups: groups_ = integer; return kVeOk;
    case kPropInstance: instance_ = static_cast<const TwInstanceRecord*>(value); return kVeOk;
    default: return kVeOutOfRange;
    }
}

VeResult ObjectPart::GetProperty(std::int32_t number, void** out) {
    if (!out) return kVeOutOfRange;
    auto integer = [](std::int32_t value) { return reinterpret_cast<void*>(std::intptr_t(value)); };
    gfx::Matrix* m = Matrix();
    switch (number) {
    case kPropMatrix:
    case kPropRight: *out = m; return kVeOk;
    case kPropPosition: *out = &m->pos; return kVeOk;
    case kPropAt: *out = &m->at; return kVeOk;
    case kPropUp: *out = &m->up; return kVeOk;
    case kPropModel: *out = model_; return kVeOk;
    case kPropWorld: *out = world_; return kVeOk;
    case kPropOwnerValue: *out = ownerValue_; return kVeOk;
    case kPropLandscape: *out = landscape_; return kVeOk;
    case kPropTypeFlags: *out = integer(typeFlags_); return kVeOk;
    case kPropIdentifier: *out = integer(identifier_); return kVeOk;
    case kPropEndurance: *out = &endurance_; return kVeOk;
    case kPropGroups: *out = integer(groups_); return kVeOk;
    case kPropInstance: *out = const_cast<TwInstanceRecord*>(instance_); return kVeOk;
    // This is the draw function kept from before the flash check took over the atomics; a clone's
    // Init reads it from its archetype.
    case kPropDrawFunction: *out = reinterpret_cast<void*>(partDraw_); return kVeOk;
    default: *out = nullptr; return kVeOutOfRange;
    }
}

VeResult ObjectPart::Update() {
    const float dt = StepLength();
    // With dt 0.05 the step is 40, so a tint of {0, 255, 255, 255} turns white over 7 steps.
    const float step = dt * kTintRecoveryPerSecond;
    const gfx::RGBA before = tint_;
    tint_ = {TowardsWhite(tint_.r, step), TowardsWhite(tint_.g, step), TowardsWhite(tint_.b, step),
             TowardsWhite(tint_.a, step)};
    // Materials are rewritten only when a channel moved, so a white model costs no work per step.
    if (tint_.r != before.r || tint_.g != before.g || tint_.b != before.b || tint_.a != before.a)
        TintModel(model_, tint_);
    // The 0.25 s flash lasts 5 steps of 0.05 s.
    hitFlash_ = std::max(0.0f, hitFlash_ - dt);
    return kVeOk;
}

VeResult ObjectPart::Damage(float amount) {
    damage_ += amount;
    // Damage always adds up, and IsDead is true once damage exceeds endurance; only planes and
    // objects with group bit 7 flash.
    if ((typeFlags_ & kTypeFlagPlane) || (groups_ & (1 << 7))) StartHitFlash();
    return kVeOk;
}

}  // namespace game
