// A vehicle: a ground object with a gun. Each step, before the ground
// object's own update, it keeps a live target of its target group (the
// game's nearest), leads it, and when the gun can bear fires the bursts
// planes fire (gun_bursts.h): each bullet an ordnance kind-3 round from
// the gun's world position along the aim. The turret (the model's first
// child frame) turns to the aim; the gun is that frame's first child.

#include "game/effects/effect_sounds.h"
#include "game/errors/error_log.h"
#include "game/game_object/itw_game.h"
#include "game/ground/ground_damage.h"
#include "game/ground/tw_ground_object.h"
#include "game/ground/tw_ground_object_class.h"
#include "game/ground/vehicle_aim.h"
#include "game/planes/gun_bursts.h"
#include "game/weapons/itw_weapons.h"
#include "gfx/core/frame.h"
#include "startup/random.h"

namespace game {
namespace {

constexpr std::int32_t kVehicleBulletKind = 3;
constexpr std::int32_t kDefaultTargetGroup = 8;
constexpr float kDefaultVehicleRange = 300.0f;

// A table without the vehicles' ordnance is reported once per mission
// (the flag is cleared when a mission loads its vehicle archetypes).
bool gVehicleFireFailureReported = false;

class TwAiGround final : public TwGroundObject {
public:
    VeResult LoadByName(const char* name) override {
        gVehicleFireFailureReported = false;
        if (!name || !LoadVehicleArchetype(name, &vehicle_)) return kVeFail;
        return TwGroundObject::LoadByName(name);
    }

    VeResult GetProperty(std::int32_t number, void** out) override {
        if (out && number == kPropVehicleArchetypeData) {
            *out = &vehicle_;
            return kVeOk;
        }
        return TwGroundObject::GetProperty(number, out);
    }

    VeResult Init(const TwInstanceRecord* record) override {
        const auto* placed = static_cast<const TwVehicleInstanceRecord*>(record);
        targetGroup_ = placed ? placed->targetGroup : kDefaultTargetGroup;
        gun_.SetTurningAngle(placed ? placed->turningAngle : 0.0f);
        gun_.range = placed ? placed->range : kDefaultVehicleRange;
        const auto* archetype =
            record ? static_cast<const VehicleArchetypeData*>(ObjectPointer(record->archetype, kPropVehicleArchetypeData)) : nullptr;
        const VehicleArchetypeData armament = archetype ? *archetype : VehicleArchetypeData();
        bursts_ = FlightValues();
        bursts_.fireRate = armament.fireRate;
        bursts_.fireInterval = 1.0f / armament.fireRate;
        bursts_.fireOn = armament.fireOn;
        bursts_.burstCycle = armament.burstCycle;
        burst_ = GunBurst();
        target_ = nullptr;
        const VeResult result = TwGroundObject::Init(record);
        if (VeFailed(result)) return result;
        FindGunParts();
        if (record) {
            gunSounds_[0] = GroundEffects().loadEffect(armament.gunSound.c_str(), kGroundSoundInstances);
            gunSounds_[1] = GroundEffects().loadEffect(armament.altGunSound.c_str(), kGroundSoundInstances);
        }
        return result;
    }

    VeResult Update() override {
        AimAndFire();
        return TwGroundObject::Update();
    }

private:
    void ModelChanged() override { FindGunParts(); }

    void FindGunParts() {
        gfx::Clump* model = part_.Model();
        gfx::Frame* root = model ? model->object.frame : nullptr;
        turret_ = root && root->child ? root->child : root;
        gunFrame_ = turret_ && turret_ != root && turret_->child ? turret_->child : root;
    }

    void AimAndFire() {
        ITwGame* game = part_.Game();
        if (!game) return;
        const gfx::Matrix vehicle = *part_.Matrix();
        if (!target_ || target_->IsDead()) target_ = game->FindNearest(-targetGroup_, &vehicle.pos);
        if (!target_ || target_->IsDead() || IsDead()) return;
        const gfx::Matrix* where = ObjectMatrix(target_);
        if (!where) return;
        const Aim aim = AimAt(vehicle, gun_, {where->pos, where->at, ObjectSpeed(target_)});
        if (aim.canFire) Fire(game, aim.direction);
        if (aim.inRange) TurnTurret(vehicle, aim.direction);
        if (aim.distance > kTargetKeepDistance) target_ = game->FindNearest(-targetGroup_, &vehicle.pos);
    }

    void Fire(ITwGame* game, const gfx::V3d& aim) {
        const BurstStep step = AdvanceBurst(burst_, bursts_, part_.StepLength());
        if (step.bullets <= 0) return;
        ITwWeapons* weapons = game->GetWeapons();
        gfx::V3d muzzle = part_.Matrix()->pos;
        if (gunFrame_) muzzle = gfx::GetFrameWorldMatrix(gunFrame_)->pos;
        const gfx::Matrix launch = AimMatrix(muzzle, aim);
        for (int i = 0; i < step.bullets; ++i) {
            if (!weapons || VeFailed(weapons->Fire(kVehicleBulletKind, &launch, nullptr, this))) {
                ReportFireFailure();
                return;
            }
            GroundEffects().playEffect(gunSounds_[NextRandom() % 2], muzzle, 1.0f);
        }
    }

    void ReportFireFailure() {
        if (gVehicleFireFailureReported) return;
        gVehicleFireFailureReported = true;
        TwErrorReport("twopaiground", __LINE__, "No vehicle ordnance (fourth section of ordinance.ini): vehicles cannot fire.");
    }

    // Only a turret of its own turns: turning the model's frame would turn
    // the whole vehicle and its firing cone with it.
    void TurnTurret(const gfx::Matrix& vehicle, const gfx::V3d& aim) {
        gfx::Clump* model = part_.Model();
        if (!turret_ || !model || turret_ == model->object.frame) return;
        gfx::Matrix* local = gfx::GetFrameMatrix(turret_);
        *local = TurretToward(vehicle, aim, local->pos);
        gfx::UpdateFrame(turret_);
    }

    VehicleArchetypeData vehicle_;
    std::int32_t targetGroup_ = kDefaultTargetGroup;
    VehicleGun gun_;
    FlightValues bursts_;
    GunBurst burst_;
    ITwObject* target_ = nullptr;  // the game's, alive until the mission ends
    gfx::Frame* turret_ = nullptr;
    gfx::Frame* gunFrame_ = nullptr;
    int gunSounds_[2] = {-1, -1};
};

}  // namespace
}  // namespace game

VeResult CreateTwAiGround(IVeUnknown* outer, IVeUnknown** out) { return CreateFrameworkObject<game::TwAiGround>(outer, out); }
