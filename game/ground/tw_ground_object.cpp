// Ground objects and vehicles (module twopgroundobject / twopaiground), in
// their first form: an archetype loads its ground.ini (ground_model.h) and
// keeps the stage models; a placed object is the common object part made
// from its instance record, set down on the ground, and passes through its
// damage stages until the damage reaches its endurance. Vehicles keep
// their target group, turning angle and range but neither aim nor fire
// yet; the wreck smoke, lights and sounds come with the effects.

#include "game/ground/tw_ground_object.h"

#include <algorithm>

#include "framework/framework_object.h"
#include "game/ground/ground_model.h"
#include "game/ground/itw_ground_object.h"
#include "game/objects/object_part.h"
#include "gfx/core/frame.h"
#include "gfx/core/world.h"

namespace {

// A private property: an archetype's stage data, for the objects placed
// from it (same class, so the pointer is read back as what it is).
constexpr std::int32_t kPropGroundArchetypeData = 0x4701;
constexpr std::int32_t kPropOwner = 30;

class TwGroundObject : public FrameworkObject<ITwGroundObject, kIidTwGroundObject> {
public:
    ~TwGroundObject() override { FreeGroundArchetype(&own_); }

    VeResult ClearLandscapeLink() override {
        part_.ClearLandscapeLink();
        return kVeOk;
    }
    VeResult ReleaseLandscape() override {
        part_.ReleaseLandscape();
        return kVeOk;
    }

    VeResult Init(const TwInstanceRecord* record) override {
        const VeResult result = part_.Init(record);
        stages_ = nullptr;
        stage_ = 0;
        if (record && record->archetype)
            stages_ = static_cast<const game::GroundArchetypeData*>(ObjectPointer(record->archetype, kPropGroundArchetypeData));
        if (stages_ && stages_->soft) SetObjectInt(this, kPropTypeFlags, part_.TypeFlags() | kTypeFlagSoft);
        if (record) SetDown();
        return result;
    }

    VeResult End() override { return part_.End(); }

    VeResult SetProperty(std::int32_t number, const void* value) override {
        if (number == kPropOwner) {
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

    VeResult GetProperty(std::int32_t number, void** out) override {
        if (!out) return kVeFail;
        if (number == kPropOwner) {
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

    VeResult Draw(gfx::Camera*) override { return kVeOk; }
    VeResult Update() override { return part_.Update(); }
    VeResult HandleEvent(const InputEvent*) override { return kVeFail; }

    VeResult Damage(float amount, std::int32_t) override {
        const bool wasStanding = !IsDead();
        part_.Damage(amount);
        const int count = stages_ ? stages_->stageCount : 1;
        if (count > 1 && part_.Endurance() > 0)
            stage_ = std::min(int(part_.DamageTaken() / part_.Endurance() * float(count - 1)), count - 1);
        if (part_.Groups() & (1 << 7)) part_.StartHitFlash();
        return wasStanding && IsDead() ? kVeOk : kVeFail;
    }

    // Dead once the damage reaches the endurance: the hit that destroys the
    // object is the one that makes it count as lost.
    std::int32_t IsDead() override { return part_.DamageTaken() >= part_.Endurance() ? 1 : 0; }

    VeResult LoadByName(const char* name) override {
        FreeGroundArchetype(&own_);
        if (!name || !game::LoadGroundArchetype(name, &own_)) return kVeFail;
        // The archetype shows a copy: the stage models stay its own.
        part_.SetProperty(kPropModel, gfx::CloneClump(own_.stages[0]));
        part_.SetProperty(kPropEndurance, &own_.endurance);
        if (own_.soft) SetObjectInt(this, kPropTypeFlags, part_.TypeFlags() | kTypeFlagSoft);
        return kVeOk;
    }
    VeResult Reserved15() override { return kVeOk; }

    int Stage() const { return stage_; }

protected:
    void SetDown() {
        gfx::Matrix* matrix = part_.Matrix();
        matrix->pos.y = game::GroundHeightAt(part_.World(), matrix->pos.x, matrix->pos.z, matrix->pos.y);
        if (gfx::Clump* model = part_.Model(); model && model->object.frame) gfx::UpdateFrame(model->object.frame);
    }

    game::ObjectPart part_{this};
    game::GroundArchetypeData own_;
    const game::GroundArchetypeData* stages_ = nullptr;
    int stage_ = 0;
    void* owner_ = nullptr;
};

// A vehicle: a ground object that keeps what it will aim with.
class TwAiGround final : public TwGroundObject {
public:
    VeResult Init(const TwInstanceRecord* record) override {
        const auto* vehicle = static_cast<const TwVehicleInstanceRecord*>(record);
        targetGroup_ = vehicle ? vehicle->targetGroup : 8;
        turningAngle_ = vehicle ? vehicle->turningAngle : 0.0f;
        range_ = vehicle ? vehicle->range : 300.0f;
        return TwGroundObject::Init(record);
    }

private:
    std::int32_t targetGroup_ = 8;
    float turningAngle_ = 0;
    float range_ = 300.0f;
};

}  // namespace

VeResult CreateTwGroundObject(IVeUnknown* outer, IVeUnknown** out) { return CreateFrameworkObject<TwGroundObject>(outer, out); }
VeResult CreateTwAiGround(IVeUnknown* outer, IVeUnknown** out) { return CreateFrameworkObject<TwAiGround>(outer, out); }
