// Ground objects and vehicles (modules twopgroundobject / twopaiground).
// An archetype loads its ground.ini (ground_model.h) and keeps the stage
// models; a placed object is the common object part made from its
// instance record, set down on the ground, and passes through its damage
// stages: the damage picks the stage (ground_damage.h), the next Update
// swaps in a clone of that stage's model, and the hit that takes the
// damage above the endurance destroys it with smoke, glow, light and
// sound. The mission editor picks, moves and turns placed objects through
// HandleEvent (ground_editor.h). Vehicles (tw_ai_ground.cpp) extend the
// class with a gun that aims at the nearest enemy and fires bursts. The
// mission creates archetypes and instances through the class table; the
// game owns the instances until the mission ends.

#include "game/ground/tw_ground_object.h"

#include "game/ground/ground_damage.h"
#include "game/ground/tw_ground_object_class.h"
#include "gfx/core/frame.h"
#include "gfx/core/world.h"

namespace game {

TwGroundObject::~TwGroundObject() { FreeGroundArchetype(&own_); }

VeResult TwGroundObject::ClearLandscapeLink() {
    part_.ClearLandscapeLink();
    return kVeOk;
}

VeResult TwGroundObject::ReleaseLandscape() {
    part_.ReleaseLandscape();
    return kVeOk;
}

VeResult TwGroundObject::Init(const TwInstanceRecord* record) {
    stages_ = nullptr;
    stage_ = shownStage_ = 0;
    editorHold_ = EditorHold::kNone;
    if (record && record->archetype) {
        stages_ = static_cast<const GroundArchetypeData*>(ObjectPointer(record->archetype, kPropGroundArchetypeData));
        if (!stages_ || stages_->stageCount == 0) return kVeFail;
    }
    const VeResult result = part_.Init(record);
    if (stages_ && stages_->soft) SetObjectInt(this, kPropTypeFlags, part_.TypeFlags() | kTypeFlagSoft);
    if (!record) return result;
    static const GroundArchetypeData kDefaultSounds;
    const GroundArchetypeData& sounds = stages_ ? *stages_ : kDefaultSounds;
    const GroundEffectCalls& effects = GroundEffects();
    hitSound_ = effects.loadEffect(sounds.hitSound.c_str(), kGroundSoundInstances);
    explosionSound_ = effects.loadEffect(sounds.explosionSound.c_str(), kGroundSoundInstances);
    breakageSound_ = effects.loadEffect(sounds.breakageSound.c_str(), kGroundSoundInstances);
    SetDown();
    return result;
}

VeResult TwGroundObject::End() { return part_.End(); }

VeResult TwGroundObject::SetProperty(std::int32_t number, const void* value) {
    if (number == kPropGroundOwner) {
        owner_ = const_cast<void*>(value);
        return kVeOk;
    }
    const VeResult result = part_.SetProperty(number, value);
    if (VeFailed(result)) return result;
    if (number == kPropWorld && value && part_.Model() && !part_.Model()->world) {
        // A placed object gets its world after Init: it joins it and
        // stands on its ground from then on.
        gfx::AddClump(static_cast<gfx::World*>(const_cast<void*>(value)), part_.Model());
        SetDown();
    }
    if (number == kPropGroundPosition) SetDown();
    return result;
}

VeResult TwGroundObject::GetProperty(std::int32_t number, void** out) {
    if (!out) return kVeFail;
    if (number == kPropGroundOwner) {
        *out = owner_;
        return kVeOk;
    }
    if (number == kPropGroundArchetypeData) {
        *out = &own_;
        return kVeOk;
    }
    if (number == kPropEndurance && !part_.Model() && own_.stageCount > 0) {
        // An archetype answers its ground.ini's endurance.
        *out = &own_.endurance;
        return kVeOk;
    }
    return part_.GetProperty(number, out);
}

VeResult TwGroundObject::Update() {
    if (stage_ != shownStage_) ShowStage();
    return part_.Update();
}

void TwGroundObject::ShowStage() {
    shownStage_ = stage_;
    gfx::Clump* old = part_.Model();
    if (!stages_ || stage_ >= stages_->stageCount || !old) return;
    gfx::Clump* clone = gfx::CloneClump(stages_->stages[stage_]);
    if (!clone) return;
    if (clone->object.frame) {
        gfx::Matrix* matrix = gfx::GetFrameMatrix(clone->object.frame);
        *matrix = *part_.Matrix();
        gfx::MarkMatrixUpdated(matrix);
        gfx::UpdateFrame(clone->object.frame);
    }
    part_.SetProperty(kPropModel, clone);  // linked to this object and put into the world
    gfx::DestroyClump(old);                // leaves the world first
    ModelChanged();
    GroundEffects().playEffect(breakageSound_, part_.Matrix()->pos, 1.0f);
}

VeResult TwGroundObject::HandleEvent(const InputEvent* event) {
    if (!event) return kVeFail;
    const std::optional<gfx::V3d> point = EditorEventPoint(*event);
    if (!point) return kVeFail;  // the timer tick, or not the editor's
    if (event->kind == kEditorPick) {
        editorHold_ = PickGroundObject(*part_.Matrix(), *point);
        return editorHold_ == EditorHold::kNone ? kVeFail : kVeOk;
    }
    if (event->kind != kEditorMove || editorHold_ == EditorHold::kNone) return kVeFail;
    if (editorHold_ == EditorHold::kMoving) return SetProperty(kPropGroundPosition, &*point);
    const gfx::Matrix turned = TurnToward(*part_.Matrix(), *point);
    return SetProperty(kPropMatrix, &turned);
}

VeResult TwGroundObject::Damage(float amount, std::int32_t) {
    const bool wasStanding = !IsDead();
    part_.Damage(amount);
    stage_ = GroundStage(part_.DamageTaken(), part_.Endurance(), stages_ ? stages_->stageCount : 1);
    const gfx::V3d position = part_.Matrix()->pos;
    if (!wasStanding || !IsDead()) {
        GroundEffects().playEffect(hitSound_, position, kGroundHitVolume);
        return kVeFail;
    }
    GroundDestruction destruction;
    destruction.position = position;
    destruction.soft = (part_.TypeFlags() & kTypeFlagSoft) != 0;
    destruction.hasBounds = gfx::ClumpBoundingBox(part_.Model(), &destruction.boundsCentre, &destruction.boundsHalf);
    destruction.endurance = part_.Endurance();
    destruction.explosionSound = explosionSound_;
    ShowGroundDestruction(destruction);
    return kVeOk;
}

VeResult TwGroundObject::LoadByName(const char* name) {
    FreeGroundArchetype(&own_);
    if (!name || !LoadGroundArchetype(name, &own_)) return kVeFail;
    // The archetype shows a copy: the stage models stay its own.
    part_.SetProperty(kPropModel, gfx::CloneClump(own_.stages[0]));
    part_.SetProperty(kPropEndurance, &own_.endurance);
    if (own_.soft) SetObjectInt(this, kPropTypeFlags, part_.TypeFlags() | kTypeFlagSoft);
    return kVeOk;
}

void TwGroundObject::SetDown() {
    gfx::Matrix* matrix = part_.Matrix();
    matrix->pos.y = GroundHeightAt(part_.World(), matrix->pos.x, matrix->pos.z, matrix->pos.y);
    if (gfx::Clump* model = part_.Model(); model && model->object.frame) gfx::UpdateFrame(model->object.frame);
}

}  // namespace game

VeResult CreateTwGroundObject(IVeUnknown* outer, IVeUnknown** out) {
    return CreateFrameworkObject<game::TwGroundObject>(outer, out);
}
