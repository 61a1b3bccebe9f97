// TwObject: a game object that is only the common part (Part of the
// objects and weapons module, twopweapon). Missions and tools use it for
// things that stand in the world and take damage but do nothing by
// themselves; planes, ground objects and vehicles embed the same part
// (object_part.h) and forward to it where they add nothing.

#include "game/objects/tw_object.h"

#include "framework/framework_object.h"
#include "game/objects/itw_object.h"
#include "game/objects/object_part.h"

namespace {

class TwObject final : public FrameworkObject<ITwObject, kIidTwObject> {
public:
    VeResult ClearLandscapeLink() override {
        part_.ClearLandscapeLink();
        return kVeOk;
    }
    VeResult ReleaseLandscape() override {
        part_.ReleaseLandscape();
        return kVeOk;
    }
    VeResult Init(const TwInstanceRecord* record) override { return part_.Init(record); }
    VeResult End() override { return part_.End(); }
    VeResult SetProperty(std::int32_t number, const void* value) override { return part_.SetProperty(number, value); }
    VeResult GetProperty(std::int32_t number, void** out) override { return part_.GetProperty(number, out); }
    VeResult Draw(gfx::Camera*) override { return kVeOk; }
    VeResult Update() override { return part_.Update(); }
    VeResult HandleEvent(const InputEvent*) override { return kVeFail; }
    VeResult Damage(float amount, std::int32_t) override { return part_.Damage(amount); }
    std::int32_t IsDead() override { return part_.IsDead(); }

private:
    game::ObjectPart part_{this};
};

}  // namespace

VeResult CreateTwObject(IVeUnknown* outer, IVeUnknown** out) { return CreateFrameworkObject<TwObject>(outer, out); }
