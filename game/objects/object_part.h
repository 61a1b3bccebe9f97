#pragma once
// The common part every game object embeds (planes, ground objects,
// vehicles, the plain TwObject): model, matrix, identity, groups,
// endurance and damage, tint and hit flash, and the common properties.
// See object_part.cpp.

#include <cstdint>

#include "game/objects/itw_object.h"

struct ITwGame;

namespace game {

class ObjectPart {
public:
    // `self` is the object embedding the part: what its model links to.
    explicit ObjectPart(ITwObject* self) : self_(self) {}
    ~ObjectPart();
    ObjectPart(const ObjectPart&) = delete;
    ObjectPart& operator=(const ObjectPart&) = delete;

    VeResult Init(const TwInstanceRecord* record);
    // Removes the model from its world and destroys it; releases the game
    // and the landscape.
    VeResult End();
    VeResult SetProperty(std::int32_t number, const void* value);
    VeResult GetProperty(std::int32_t number, void** out);
    // Tint back towards white, hit flash running down.
    VeResult Update();
    VeResult Damage(float amount);
    std::int32_t IsDead() const { return damage_ > endurance_ ? 1 : 0; }
    void ClearLandscapeLink() { landscape_ = nullptr; }
    void ReleaseLandscape();

    static constexpr float kHitFlashSeconds = 0.25f;
    void StartHitFlash() { hitFlash_ = kHitFlashSeconds; }
    bool HitFlashRunning() const { return hitFlash_ > 0; }
    float HitFlash() const { return hitFlash_; }
    // Every channel moves back to 255 at 800 per second.
    void SetTint(gfx::RGBA tint) { tint_ = tint; }
    gfx::RGBA Tint() const { return tint_; }

    gfx::Matrix* Matrix();
    gfx::Clump* Model() const { return model_; }
    gfx::World* World() const { return world_; }
    ITwGame* Game() const { return game_; }
    ITwLandscape* Landscape() const { return landscape_; }
    float Endurance() const { return endurance_; }
    float DamageTaken() const { return damage_; }
    std::int32_t Identifier() const { return identifier_; }
    std::int32_t TypeFlags() const { return typeFlags_; }
    std::int32_t Groups() const { return groups_; }
    float StepLength() const;

    void KeepPartDrawFunction(gfx::AtomicRenderCallback draw) {
        if (!partDraw_) partDraw_ = draw;
    }
    gfx::AtomicRenderCallback PartDrawFunction() const { return partDraw_; }

private:
    void AttachModel(gfx::Clump* model);
    void SetVector(gfx::V3d gfx::Matrix::*vector, const void* value);

    ITwObject* self_;
    gfx::Matrix matrix_ = gfx::IdentityMatrix();
    gfx::Clump* model_ = nullptr;
    gfx::World* world_ = nullptr;
    ITwLandscape* landscape_ = nullptr;  // one reference unless the link was cleared
    bool holdsLandscape_ = false;
    ITwGame* game_ = nullptr;
    void* ownerValue_ = nullptr;
    const TwInstanceRecord* instance_ = nullptr;
    std::int32_t identifier_ = 0;
    std::int32_t typeFlags_ = 0;
    std::int32_t groups_ = 0;
    float endurance_ = 1.0f;
    float inverseEndurance_ = 1.0f;
    float damage_ = 0;
    gfx::RGBA tint_ = {255, 255, 255, 255};
    float hitFlash_ = 0;
    gfx::AtomicRenderCallback partDraw_ = nullptr;
};

}  // namespace game
