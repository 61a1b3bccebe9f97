// The AI plane (class TwAiPlane) in its first form: the common object
// part made from its air instance record, keeping the mission's goal list
// for the AI pilot. It flies nothing and writes no controls; LoadByName
// only notes the plane's name until the flight model and the pilot exist.

#include <algorithm>
#include <string>

#include "framework/framework_object.h"
#include "game/ground/itw_ground_object.h"
#include "game/ground/tw_ground_object.h"
#include "game/objects/object_part.h"

namespace {

class TwAiPlane final : public FrameworkObject<ITwAiPlane, kIidTwAiPlane> {
public:
    VeResult ClearLandscapeLink() override {
        part_.ClearLandscapeLink();
        return kVeOk;
    }
    VeResult ReleaseLandscape() override {
        part_.ReleaseLandscape();
        return kVeOk;
    }
    VeResult Init(const TwInstanceRecord* record) override {
        goalCount_ = 0;
        if (record && (record->typeFlags & kTypeFlagPlane)) {
            const auto* air = static_cast<const TwAirInstanceRecord*>(record);
            goalCount_ = std::clamp(air->goalCount, 0, kMaxPlaneGoals);
            std::copy(air->goals, air->goals + goalCount_, goals_);
        }
        return part_.Init(record);
    }
    VeResult End() override { return part_.End(); }
    VeResult SetProperty(std::int32_t number, const void* value) override { return part_.SetProperty(number, value); }
    VeResult GetProperty(std::int32_t number, void** out) override { return part_.GetProperty(number, out); }
    VeResult Draw(gfx::Camera*) override { return kVeOk; }
    VeResult Update() override { return part_.Update(); }
    VeResult HandleEvent(const InputEvent*) override { return kVeFail; }
    VeResult Damage(float amount, std::int32_t) override { return part_.Damage(amount); }
    std::int32_t IsDead() override { return part_.IsDead(); }
    VeResult LoadByName(const char* name) override {
        if (!name || !*name) return kVeFail;
        name_ = name;
        return kVeOk;
    }
    const TwPlaneGoal* Goals(std::int32_t* count) override {
        if (count) *count = goalCount_;
        return goalCount_ ? goals_ : nullptr;
    }

private:
    game::ObjectPart part_{this};
    std::string name_;
    TwPlaneGoal goals_[kMaxPlaneGoals] = {};
    std::int32_t goalCount_ = 0;
};

}  // namespace

VeResult CreateTwAiPlane(IVeUnknown* outer, IVeUnknown** out) { return CreateFrameworkObject<TwAiPlane>(outer, out); }
