// Planes (module twopplane): TwPlane holds the arcade flight model;
// TwAiPlane, the class every mission creates (player planes included),
// adds the pilot's goal list, the sounds and the shadow.
//
// A mission creates one archetype per plane type and calls LoadByName
// (plane.ini, model, shadow model: plane_loading.cpp); each placed plane is
// an instance whose Init copies an archetype from its air instance record
// (itw_plane.h). The game then calls Update once per 1/60 s step
// (plane_step.cpp: player controls, flight_model.cpp, collision probes in
// plane_collisions.cpp, smoke in plane_damage.cpp), HandleEvent with the
// player's input, Damage from weapons and collisions, and DrawHud for a
// player's cockpit display. Both classes keep their state in one
// PlaneCore (plane_core.h), which owns the model (through the common
// object part) and the shadow model; the game owns the planes.
//
// What planes ask of the modern look (damage effect, shadow casters) goes
// through plane_render_hooks.h, empty until the renderer fills it.
//
// TwAiPlane runs its AI pilot (game/ai/ai_pilot.h) around the plane's
// Init, Update, Damage, HandleEvent, IsDead and DrawHud.

#include "game/planes/tw_plane.h"

#include "framework/framework_object.h"
#include "framework/not_ported.h"
#include "game/ai/ai_pilot.h"
#include "game/planes/itw_plane.h"
#include "game/planes/plane_core.h"

namespace game {
namespace {

class PlaneCoreHolder {
public:
    virtual ~PlaneCoreHolder() = default;
    virtual PlaneCore& Core() = 0;
    virtual AiPilot* Pilot() = 0;
};

template <std::uint8_t kIid, bool kAi>
class PlaneObject final : public FrameworkObject<ITwPlane, kIid>, public PlaneCoreHolder {
public:
    PlaneCore& Core() override { return core_; }
    AiPilot* Pilot() override { return kAi ? &pilot_ : nullptr; }

    VeResult ClearLandscapeLink() override {
        core_.Part().ClearLandscapeLink();
        return kVeOk;
    }
    VeResult ReleaseLandscape() override {
        core_.Part().ReleaseLandscape();
        return kVeOk;
    }
    VeResult Init(const TwInstanceRecord* record) override {
        const VeResult result = core_.Init(record);
        if (kAi && !VeFailed(result)) pilot_.Init(core_);
        return result;
    }
    VeResult End() override {
        if (kAi) pilot_.End();
        return core_.End();
    }
    VeResult SetProperty(std::int32_t number, const void* value) override { return core_.SetProperty(number, value); }
    VeResult GetProperty(std::int32_t number, void** out) override { return core_.GetProperty(number, out); }
    // The model and the shadow are in the world, which draws them.
    VeResult Draw(gfx::Camera*) override { return kVeOk; }
    VeResult Update() override {
        if (kAi) pilot_.Update(core_);
        return core_.Update();
    }
    VeResult HandleEvent(const InputEvent* event) override {
        if (kAi && event) pilot_.HandleEvent(core_, *event);
        return core_.HandleEvent(event);
    }
    VeResult Damage(float amount, std::int32_t attacker) override {
        if (kAi) pilot_.BeforeDamage(core_, amount, attacker);
        const VeResult result = core_.Damage(amount, attacker);
        if (kAi) pilot_.AfterDamage(core_);
        return result;
    }
    std::int32_t IsDead() override { return kAi ? pilot_.IsDead(core_) : core_.IsDead(); }
    VeResult LoadByName(const char* name) override { return core_.LoadByName(name); }
    VeResult DrawHud(gfx::Camera* camera) override {
        if (kAi) pilot_.DrawBattleMessages(core_);
        return core_.DrawHud(camera);
    }
    VeResult Fire(std::int32_t kind) override { return core_.Fire(kind); }
    VeResult GetSoundInfo(void*) override { return SlotNotPorted("TwPlane", 17, kVeFail); }

private:
    PlaneCore core_{this, kAi};
    AiPilot pilot_;
};

using TwPlane = PlaneObject<kIidTwPlane, false>;
using TwAiPlane = PlaneObject<kIidTwAiPlane, true>;

}  // namespace

PlaneCore* PlaneCoreOf(ITwObject* object) {
    auto* holder = dynamic_cast<PlaneCoreHolder*>(object);
    return holder ? &holder->Core() : nullptr;
}

AiPilot* PilotOf(ITwObject* object) {
    auto* holder = dynamic_cast<PlaneCoreHolder*>(object);
    return holder ? holder->Pilot() : nullptr;
}

}  // namespace game

VeResult CreateTwPlane(IVeUnknown* outer, IVeUnknown** out) { return CreateFrameworkObject<game::TwPlane>(outer, out); }
VeResult CreateTwAiPlane(IVeUnknown* outer, IVeUnknown** out) {
    return CreateFrameworkObject<game::TwAiPlane>(outer, out);
}
