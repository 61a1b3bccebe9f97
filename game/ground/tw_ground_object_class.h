#pragma once
// The ground object class, shared by the vehicle that extends it (see
// tw_ground_object.cpp and tw_ai_ground.cpp).

#include <cstdint>

#include "framework/framework_object.h"
#include "game/ground/ground_editor.h"
#include "game/ground/ground_model.h"
#include "game/ground/itw_ground_object.h"
#include "game/objects/object_part.h"

namespace game {

// Private properties: an archetype's stage and vehicle data, for the
// objects placed from it (same classes, so the pointers are read back as
// what they are).
inline constexpr std::int32_t kPropGroundArchetypeData = 0x4701;
inline constexpr std::int32_t kPropVehicleArchetypeData = 0x4702;
inline constexpr std::int32_t kPropGroundOwner = 30;
inline constexpr int kGroundSoundInstances = 4;

class TwGroundObject : public FrameworkObject<ITwGroundObject, kIidTwGroundObject> {
public:
    ~TwGroundObject() override;

    VeResult ClearLandscapeLink() override;
    VeResult ReleaseLandscape() override;
    // An instance of an archetype without a model fails: the mission skips it.
    VeResult Init(const TwInstanceRecord* record) override;
    VeResult End() override;
    VeResult SetProperty(std::int32_t number, const void* value) override;
    VeResult GetProperty(std::int32_t number, void** out) override;
    VeResult Draw(gfx::Camera*) override { return kVeOk; }
    // Shows the stage the damage reached, then the common update.
    VeResult Update() override;
    // The editor's pick (769 with a point) and move (770 with a point).
    VeResult HandleEvent(const InputEvent* event) override;
    // kVeOk for the hit that destroys the object, else kVeFail.
    VeResult Damage(float amount, std::int32_t attacker) override;
    std::int32_t IsDead() override { return part_.IsDead(); }
    VeResult LoadByName(const char* name) override;
    VeResult Reserved15() override { return kVeOk; }

    int Stage() const { return stage_; }
    int ShownStage() const { return shownStage_; }

protected:
    // The model was replaced (a stage swap): parts found on it are stale.
    virtual void ModelChanged() {}
    void SetDown();
    void ShowStage();

    ObjectPart part_{this};
    GroundArchetypeData own_;
    const GroundArchetypeData* stages_ = nullptr;
    int stage_ = 0;
    int shownStage_ = 0;
    void* owner_ = nullptr;
    int hitSound_ = -1, explosionSound_ = -1, breakageSound_ = -1;
    EditorHold editorHold_ = EditorHold::kNone;
};

}  // namespace game
