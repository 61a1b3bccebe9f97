// Making planes: the archetype reads plane.ini and its models
// (LoadByName); each instance copies an archetype (Init). Also the
// properties, which both kinds answer.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/factory.h"
#include "game/effects/effect_sounds.h"
#include "game/game_object/itw_game.h"
#include "game/landscape/itw_landscape.h"
#include "game/landscape/map_settings.h"
#include "game/objects/clump_file.h"
#include "game/planes/plane_core.h"
#include "game/planes/plane_render_hooks.h"
#include "gfx/core/frame.h"
#include "gfx/core/material.h"
#include "gfx/core/texture.h"
#include "gfx/core/world.h"
#include "startup/log.h"

namespace game {
namespace {

// The module name that ReadClumpFile is given with every plane model it reads.
constexpr const char* kPlaneModule = "twopplane";
// The archetype sits at this offset from the world box centre, or at the offset alone when there
// is no world.
constexpr gfx::V3d kArchetypeOffset = {15, 0, 150};
constexpr std::uint32_t kPlaneTypeFlags = 3;
// An AI plane's heading gets this y before normalizing: (0, 0.2, 1) becomes about (0, 0.196,
// 0.981), a slight climb.
constexpr float kNoseRaise = 0.2f;

// Sets the surface of every material on every part. A null model is ignored; the shadow is given
// all zeros.
void LightModel(gfx::Clump* model, float diffuse, float ambient, float specular) {
    if (!model) return;
    for (gfx::Atomic* atomic : model->atomics)
        if (atomic->geometry)
            for (gfx::Material* material : atomic->geometry->materials) material->surface = {ambient, specular, diffuse};
}

// The model's vertex bounds in its own space, through each part's frame
// relative to the model's root.
bool PlaneModelBounds(gfx::Clump* model, gfx::V3d* low, gfx::V3d* high) {
    bool any = false;
    gfx::Matrix rootInverse = gfx::IdentityMatrix();
    // Each vertex is taken through its part's frame and then the inverse of the root frame. The
    // bounds therefore ignore where the model stands in the world.
    if (model->object.frame) gfx::InvertMatrix(&rootInverse, gfx::GetFrameWorldMatrix(model->object.frame));
    for (gfx::Atomic* atomic : model->atomics) {
        // Only the first morph target is read. If no part has any vertices the result is false and
        // low and high are not written.
        if (!atomic->geometry || atomic->geometry->morphTargets.empty()) continue;
        gfx::Matrix toModel = gfx::IdentityMatrix();
        if (atomic->object.frame) toModel = gfx::MultiplyMatrix(*gfx::GetFrameWorldMatrix(atomic->object.frame), rootInverse);
        for (const gfx::V3d& position : atomic->geometry->morphTargets[0].positions) {
            gfx::V3d p;
            gfx::TransformPoints(&p, &position, 1, &toModel);
            if (!any) *low = *high = p;
            low->x = std::min(low->x, p.x), low->y = std::min(low->y, p.y), low->z = std::min(low->z, p.z);
            high->x = std::max(high->x, p.x), high->y = std::max(high->y, p.y), high->z = std::max(high->z, p.z);
            any = true;
        }
    }
    return any;
}

gfx::Clump* ReadPlaneModel(const std::string& folder, const std::string& file, int line) {
    // An empty file name gives no model, so a shadow is optional.
    if (file.empty()) return nullptr;
    return ReadClumpFile(folder + file, kPlaneModule, line);
}

}  // namespace

// End runs from the destructor as well. It resets its loop handles to -1, so an earlier explicit
// End is not undone twice.
PlaneCore::~PlaneCore() { End(); }

VeResult PlaneCore::LoadByName(const char* name) {
    if (!name || !*name) return kVeFail;
    const std::string folder = std::string("objects\\planes\\") + name + "\\";
    IVeProperty* sheet = LoadPropertyFile((folder + "plane.ini").c_str());
    if (!sheet) {
        PortLog("plane %s: cannot open %splane.ini", name, folder.c_str());
        return kVeFail;
    }
    const char* missing = nullptr;
    PlaneSettings settings;
    // On failure, missing names the absent section if the reader set it.
    const VeResult read = ReadPlaneSettings(sheet, &settings, &missing);
    sheet->Release();
    if (VeFailed(read)) {
        PortLog("plane %s: plane.ini has no [%s] section", name, missing ? missing : "?");
        return kVeFail;
    }
    settings_ = settings;
    if (settings_.hasEndurance) part_.SetProperty(kPropEndurance, &settings_.endurance);

    // The texture path is pointed at the shared plane textures only while the two models load, and
    // the previous path is restored afterwards.
    const std::string previousPath = gfx::GetImagePath() ? gfx::GetImagePath() : "";
    gfx::SetImagePath("objects\\planes\\textures\\");
    gfx::Clump* model = ReadPlaneModel(folder, settings_.model, __LINE__);
    gfx::Clump* shadow = ReadPlaneModel(folder, settings_.shadow, __LINE__);
    gfx::SetImagePath(previousPath.c_str());
    if (!model) {
        // Without a main model the load fails, and a shadow already read is destroyed.
        if (shadow) gfx::DestroyClump(shadow);
        return kVeFail;
    }
    LightModel(model, settings_.diffuse, settings_.ambient, settings_.specular);
    LightModel(shadow, 0, 0, 0);
    // Any earlier shadow is released before the new one takes its place, so loading again does not
    // keep two.
    DropShadow();
    shadow_ = shadow;

    // The archetype is a template: its model stays out of the world, which
    // only its instances join.
    gfx::World* world = part_.World();
    ITwLandscape* landscape = part_.Landscape();
    // Without a world of its own, the archetype takes the landscape's world.
    if (!world && landscape) world = landscape->GetWorld();
    part_.SetProperty(kPropWorld, nullptr);
    part_.SetProperty(kPropModel, model);
    part_.SetProperty(kPropWorld, world);

    gfx::V3d start = kArchetypeOffset;
    if (world) start = gfx::Add(gfx::Scale(gfx::Add(world->box.inf, world->box.sup), 0.5f), kArchetypeOffset);
    float ground = 0;
    const bool onGround = GroundHeightBelow(landscape, start.x, start.z, &ground);
    // The ground height replaces y only when the ground query finds a hit.
    if (onGround) start.y = ground;
    PortLog("plane %s: start %.1f %.1f %.1f (%s)", name, start.x, start.y, start.z,
            onGround ? "on ground" : "no ground hit, box centre");
    // This raise uses the plane.ini downLength; the model bounds below replace it only afterwards.
    start.y += settings_.flight.downLength;

    gfx::V3d low, high;
    // Model bounds, when there are any, replace all six lengths from plane.ini. For example, a
    // model with low z -4 gets a backLength of 4.
    if (PlaneModelBounds(model, &low, &high)) {
        FlightValues& f = settings_.flight;
        f.frontLength = high.z, f.backLength = -low.z, f.portLength = -low.x;
        f.starboardLength = high.x, f.upLength = high.y, f.downLength = -low.y;
    }
    body_ = FlightBody();
    body_.flight.pos = start;
    body_.display = body_.flight;
    body_.state = kPlaneOnGround;
    MoveModel();
    // The flags are passed as an integer carried in the pointer, not as a pointer to a value.
    part_.SetProperty(kPropTypeFlags, reinterpret_cast<const void*>(std::intptr_t(kPlaneTypeFlags)));
    return kVeOk;
}

VeResult PlaneCore::Init(const TwInstanceRecord* record) {
    const VeResult result = part_.Init(record);
    if (VeFailed(result)) return result;
    // Per-instance state is cleared before the record is read, so a reused object keeps nothing
    // from before. A null record stops right after this reset.
    body_ = FlightBody();
    burst_ = GunBurst();
    controls_ = {};
    mouse_ = {};
    smoothing_ = {};
    sinceRelease_ = smokeBoost_ = smokeAccumulator_ = hitFlash_ = timeAlive_ = 0;
    wingHits_ = 0;
    goals_.clear();
    if (!record) return kVeOk;

    if (PlaneCore* archetype = PlaneCoreOf(record->archetype)) {
        settings_ = archetype->settings_;
        // Each AI instance gets its own clone of the archetype's shadow. It is added to the world
        // and registered as a shadow caster only when that hook exists.
        if (ai_ && archetype->shadow_) {
            DropShadow();
            shadow_ = gfx::CloneClump(archetype->shadow_);
            if (shadow_ && part_.World()) gfx::AddClump(part_.World(), shadow_);
            shadowCasting_ = shadow_ && PlaneRenderHooksInUse().addShadowCaster;
            if (shadowCasting_) PlaneRenderHooksInUse().addShadowCaster(shadow_);
        }
    }
    // The record is read as an air record only when its flags mark a plane. The goal count is
    // clamped, so -3 copies no goals and 100 copies 64.
    if (record->typeFlags & kTypeFlagPlane) {
        const auto* air = static_cast<const TwPlaneInstanceRecord*>(record);
        settings_.flight.highSpeed = air->highSpeed;
        ordnanceType_ = air->ordnanceType;
        ordnanceCount_ = air->ordnanceCount;
        const int goals = std::clamp(air->goalCount, 0, kMaxPlaneGoals);
        goals_.assign(air->goals, air->goals + goals);
    }
    float endurance = part_.Endurance();
    if (ITwGame* game = part_.Game()) {
        // A plane in both groups is scaled by both factors.
        if (part_.Groups() & (1 << kGroupEnemies)) endurance *= game->GetEnemyEndurance();
        if (part_.Groups() & (1 << kGroupAllies)) endurance *= game->GetDifficultyFactor();
    }
    part_.SetProperty(kPropEndurance, &endurance);
    // Marking the plane soft makes other planes' probes trade damage with it instead of taking
    // endurance + 1 per triangle.
    SetObjectInt(self_, kPropTypeFlags, part_.TypeFlags() | kTypeFlagSoft);
    // A zero endurance gives no smoke instead of a division by zero.
    smokeFactor_ = endurance != 0 ? 5.0f / endurance : 0.0f;

    body_.flight = record->matrix;
    if (ai_) {
        body_.flight.at.y = kNoseRaise;
        gfx::NormalizeVector(&body_.flight.at, &body_.flight.at);
        LevelRightVector(body_.flight);
    }
    body_.display = body_.flight;
    body_.state = kPlaneOnGround;
    MoveModel();
    // The stored probe points then match the new position, so the first step's segments start at
    // the plane, not at the origin.
    ResetProbePoints();
    if (IsPlayer()) hud_.Load();
    // Sounds and the engine loop are loaded only for AI planes.
    if (ai_) LoadSounds();
    return kVeOk;
}

void PlaneCore::LoadSounds() {
    // A player plane gets 4 instances of each effect and also a boost loop; any other plane gets 2
    // instances.
    const int instances = IsPlayer() ? 4 : 2;
    for (int i = 0; i < kPlaneSoundCount; ++i) soundEffects_[i] = LoadEffect(settings_.sounds[i].c_str(), instances, 0);
    engineLoop_ = LoadLoop(settings_.sounds[kSoundEngine].c_str(), 0, 0);
    gunLoop_ = LoadLoop(settings_.sounds[kSoundMachineGun].c_str(), 0, 0);
    boostLoop_ = IsPlayer() ? LoadLoop("sound\\boost.wav", 0, 0) : -1;
    if (engineLoop_ >= 0) StartLoop(engineLoop_);
}

VeResult PlaneCore::End() {
    goals_.clear();
    if (engineLoop_ >= 0) StopLoop(engineLoop_);
    if (gunLoop_ >= 0) StopLoop(gunLoop_);
    if (boostLoop_ >= 0) StopLoop(boostLoop_);
    engineLoop_ = gunLoop_ = boostLoop_ = -1;
    DropShadow();
    hud_.Release();
    return part_.End();
}

void PlaneCore::DropShadow() {
    // The shadow stops being a caster before the clump is destroyed.
    if (shadowCasting_ && PlaneRenderHooksInUse().removeShadowCaster) PlaneRenderHooksInUse().removeShadowCaster(shadow_);
    shadowCasting_ = false;
    if (shadow_) gfx::DestroyClump(shadow_);  // leaves its world first
    shadow_ = nullptr;
}

void PlaneCore::MoveModel() {
    gfx::Matrix* frame = part_.Matrix();
    *frame = body_.display;
    gfx::MarkMatrixUpdated(frame);
    if (gfx::Clump* model = part_.Model(); model && model->object.frame) gfx::UpdateFrame(model->object.frame);
}

void PlaneCore::SyncBodyFromPart(std::int32_t number) {
    const gfx::Matrix& now = *part_.Matrix();
    // Setting a position alone keeps the orientation and bank. Any other matrix property copies
    // the whole matrix and clears the bank. The probe points restart either way.
    if (number == kPropPosition) {
        body_.flight.pos = body_.display.pos = now.pos;
    } else {
        body_.flight = body_.display = now;
        body_.bank = 0;
    }
    ResetProbePoints();
}

VeResult PlaneCore::SetProperty(std::int32_t number, const void* value) {
    switch (number) {
    case kPlanePropControls:
        if (!value) return kVeOutOfRange;
        // The whole control record is copied, so the caller's buffer must hold a full record.
        std::memcpy(&controls_, value, sizeof(controls_));
        return kVeOk;
    case kPropFlightValues:
        if (!value) return kVeOutOfRange;
        std::memcpy(&settings_.flight, value, sizeof(settings_.flight));
        return kVeOk;
    case kPropSpeed:
        if (!value) return kVeOutOfRange;
        body_.speed = *static_cast<const float*>(value);
        return kVeOk;
    // The camera is stored as given; a null value is accepted and clears it.
    case kPlanePropCamera: camera_ = const_cast<void*>(value); return kVeOk;
    default: break;
    }
    const VeResult result = part_.SetProperty(number, value);
    // Only successful changes to a property from kPropMatrix to kPropUp copy the part's matrix
    // back into the flight body.
    if (!VeFailed(result) && number >= kPropMatrix && number <= kPropUp) SyncBodyFromPart(number);
    return result;
}

VeResult PlaneCore::GetProperty(std::int32_t number, void** out) {
    if (!out) return kVeOutOfRange;
    switch (number) {
    // These hand out pointers into this plane's own members, valid for as long as the plane lives.
    case kPlanePropControls: *out = &controls_; return kVeOk;
    case kPropFlightValues: *out = &settings_.flight; return kVeOk;
    case kPropSpeed: *out = &body_.speed; return kVeOk;
    case kPlanePropCamera: *out = camera_; return kVeOk;
    default: return part_.GetProperty(number, out);
    }
}

}  // namespace game
