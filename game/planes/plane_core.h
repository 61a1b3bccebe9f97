#pragma once
// The state and behaviour shared by TwPlane and TwAiPlane: the common
// object part, the flight body and values, controls, weapons, damage and
// smoke, sounds and the shadow. Its operations live in plane_loading.cpp
// (LoadByName, Init), plane_hud.cpp (DrawHud), plane_step.cpp (Update, controls, fire),
// plane_collisions.cpp (probes) and plane_damage.cpp (damage, smoke).

#include <cstdint>
#include <string>
#include <vector>

#include "game/controls/control_record.h"
#include "game/controls/event_application.h"
#include "game/planes/cockpit_display.h"
#include "game/objects/object_part.h"
#include "game/planes/flight_model.h"
#include "game/planes/gun_bursts.h"
#include "game/planes/itw_plane.h"
#include "gfx/core/intersect.h"
#include "game/planes/plane_controls.h"
#include "game/planes/plane_settings.h"

namespace game {

// The object groups planes look at: ground guns, targets, allies, enemies.
enum PlaneGroup : int { kGroupGuns = 6, kGroupTargets = 7, kGroupAllies = 8, kGroupEnemies = 9 };

enum PlaneProbe : int { kProbeNose, kProbeTailUp, kProbeBelly, kProbeTail, kProbePort, kProbeStarboard, kProbeCount };

class PlaneCore {
public:
    explicit PlaneCore(ITwPlane* self, bool ai) : self_(self), ai_(ai), part_(self) {
        for (int& effect : soundEffects_) effect = -1;
    }
    ~PlaneCore();
    PlaneCore(const PlaneCore&) = delete;
    PlaneCore& operator=(const PlaneCore&) = delete;

    VeResult LoadByName(const char* name);
    VeResult Init(const TwInstanceRecord* record);
    VeResult End();
    VeResult SetProperty(std::int32_t number, const void* value);
    VeResult GetProperty(std::int32_t number, void** out);
    VeResult Update();
    VeResult HandleEvent(const InputEvent* event);
    VeResult Damage(float amount, std::int32_t attacker);
    std::int32_t IsDead() const { return body_.state == kPlaneSpinning || body_.state == kPlaneDestroyed ? 1 : 0; }
    VeResult Fire(std::int32_t kind);
    // The player's cockpit display in the camera's raster.
    VeResult DrawHud(gfx::Camera* camera);
    // What the cockpit display shows for a view `viewWidth` pixels wide.
    CockpitView CockpitViewFor(float viewWidth, float hudScale);

    ObjectPart& Part() { return part_; }
    FlightBody& Body() { return body_; }
    const PlaneSettings& Settings() const { return settings_; }
    const std::vector<TwGoal>& Goals() const { return goals_; }
    float HitFlash() const { return hitFlash_; }
    std::int32_t OrdnanceType() const { return ordnanceType_; }
    std::int32_t OrdnanceCount() const { return ordnanceCount_; }
    bool IsPlayer() const { return (part_.TypeFlags() & kTypeFlagPlayer) != 0; }
    gfx::Clump* Shadow() const { return shadow_; }
    // The probe points of the current matrices, kept as the next step's
    // starting points.
    void ResetProbePoints();
    // Destroys the plane (state 3) with its explosion.
    void Destroy();

private:
    void ApplyButtons(float dt);
    void RunProbes(float dt);
    bool ProbeObjects(const gfx::Line& segment, float dt);
    // Whether a model part of another object meets the sphere.
    bool AnotherModelWithin(gfx::Intersection& sphere);
    void ProbeLandscape(int probe, const gfx::Line& segment, float dt);
    void EmitSmoke(float dt);
    void EmitHitPuff();
    void PlaceShadow();
    void UpdateSounds();
    void SpinParts(float dt);
    void MeasureAltitudeAhead();
    void FireGuns(float dt);
    void FireSecondary();
    void SyncBodyFromPart(std::int32_t number);
    void MoveModel();
    void LoadSounds();
    void DropShadow();
    gfx::V3d ProbePoint(int probe) const;
    float Dt() const { return part_.StepLength(); }

    ITwPlane* self_;
    bool ai_;
    ObjectPart part_;
    PlaneSettings settings_;
    FlightBody body_;
    gfx::V3d probePoints_[kProbeCount] = {};
    controls::ControlRecord controls_ = {};
    controls::MouseSums mouse_;
    ControlSmoothing smoothing_;
    void* camera_ = nullptr;  // not held
    std::int32_t ordnanceType_ = kLoadNone;
    std::int32_t ordnanceCount_ = 0;
    float sinceRelease_ = 0;
    GunBurst burst_;
    bool gunsFiredThisStep_ = false;
    float smokeBoost_ = 0, smokeFactor_ = 0, smokeAccumulator_ = 0;
    float hitFlash_ = 0;
    float timeAlive_ = 0;
    int wingHits_ = 0;
    gfx::Clump* shadow_ = nullptr;  // the archetype's original, or this instance's clone
    bool shadowCasting_ = false;
    int soundEffects_[kPlaneSoundCount];
    int engineLoop_ = -1, gunLoop_ = -1, boostLoop_ = -1;
    bool gunLoopOn_ = false;
    float engineVolume_ = -1, engineFrequency_ = -1;
    std::vector<TwGoal> goals_;
    HudImages hud_;  // player planes only
};

// Planes as the other parts of the game see them, from an ITwObject that
// may be a plane; null for other objects.
PlaneCore* PlaneCoreOf(ITwObject* object);

}  // namespace game
