// TwWeapons (module twopweapon): every projectile in flight for a whole
// mission.
//
// Init reads the ordnance table (objects\ordinance\ordinance.ini: up to ten
// kinds; 0 bullets, 1 bombs, 2 rockets, 3 flak that flies like bullets),
// loads each kind's model and sprite and the three effect sounds. Fire puts
// a projectile into a ring of 512 slots (a live bomb or rocket is never
// overwritten; an older bullet is); Update moves every projectile by one
// 1/60 s sub-step and resolves hits (projectile_step.cpp); Draw sends the
// bullet tracers (tracers.cpp). The game creates the one instance at
// mission start, gives it the world (property 6) and the landscape
// (property 8), keeps previous positions before each step, resets it on
// restart and ends it at mission end. It owns the projectiles' model
// clones and the ordnance assets; particles go out through the game's
// Emit, sounds through the effect-sound cache.

#include "game/weapons/tw_weapons.h"

#include "framework/factory.h"
#include "framework/framework_object.h"
#include "game/effects/effect_sounds.h"
#include "game/game_object/itw_game.h"
#include "game/landscape/map_settings.h"
#include "game/particles/particle_updates.h"
#include "game/weapons/itw_weapons.h"
#include "game/weapons/weapons_state.h"

namespace game {
namespace {

constexpr const char* kOrdnanceFile = "objects\\ordinance\\ordinance.ini";

class TwWeapons;
TwWeapons* gWeapons = nullptr;

class TwWeapons final : public FrameworkObject<ITwWeapons, kIidTwWeapons> {
public:
    TwWeapons() : state_(nullptr) {
        gWeapons = this;
        for (int i = 0; i < kProjectileSlots; ++i) {
            const auto base = std::uint16_t(i * 4);
            const std::uint16_t quad[6] = {base, std::uint16_t(base + 1), std::uint16_t(base + 2),
                                           base, std::uint16_t(base + 2), std::uint16_t(base + 3)};
            std::copy(quad, quad + 6, state_.tracerIndices.begin() + i * 6);
        }
    }
    ~TwWeapons() override {
        End();
        if (gWeapons == this) gWeapons = nullptr;
    }

    VeResult ClearLandscapeLink() override {
        state_.part.ClearLandscapeLink();
        return kVeOk;
    }
    VeResult ReleaseLandscape() override {
        state_.part.ReleaseLandscape();
        return kVeOk;
    }

    VeResult Init() override {
        IVeProperty* sheet = LoadPropertyFile(kOrdnanceFile);
        if (!sheet) return kVeFail;
        FreeOrdnanceAssets(state_.kinds, state_.kindCount);
        state_.kindCount = ReadOrdnanceTable(sheet, state_.kinds);
        sheet->Release();
        LoadOrdnanceAssets(state_.kinds, state_.kindCount);
        LoadSounds();
        SmokeParticle& smoke = state_.explosionSmoke;
        smoke = SmokeParticle();
        smoke.colour = {0.2f, 0.2f, 0.1f, 1.0f};
        smoke.change = {0.4f, 0.3f, -0.3f, -0.5f};
        smoke.head.size = 1.0f;
        SetSmokeColourBytes(&smoke);
        if (!state_.game) state_.game = CreateInstanceAs<ITwGame>(kClassTwGame, kIidTwGame);
        return kVeOk;
    }

    VeResult End() override {
        RemoveProjectiles();
        FreeOrdnanceAssets(state_.kinds, state_.kindCount);
        state_.kindCount = 0;
        ReleaseAndClear(state_.game);
        return state_.part.End();
    }

    VeResult SetProperty(std::int32_t number, const void* value) override {
        return state_.part.SetProperty(number, value);
    }
    VeResult GetProperty(std::int32_t number, void** out) override { return state_.part.GetProperty(number, out); }

    VeResult Draw(gfx::Camera* camera, float weight) override {
        lastTracers_ = DrawTracers(state_, camera, weight);
        return kVeOk;
    }

    VeResult Update() override {
        StepProjectiles(state_);
        return kVeOk;
    }

    VeResult Reserved11() override { return kVeOk; }
    VeResult Reserved12() override { return kVeOk; }
    VeResult Reserved13() override { return kVeOk; }

    VeResult Fire(std::int32_t kind, const gfx::Matrix* launch, const gfx::V3d* launchVelocity,
                  ITwObject* owner) override {
        if (!launch) return kVeFail;
        const gfx::V3d still = {0, 0, 0};
        return FireProjectile(state_, kind, *launch, launchVelocity ? *launchVelocity : still, owner);
    }

    VeResult Reset() override {
        RemoveProjectiles();
        LoadSounds();
        return kVeOk;
    }

    VeResult KeepPreviousPositions() override {
        for (std::size_t i = 0; i < state_.slots.size(); ++i) {
            Projectile& projectile = state_.slots[i];
            if (!projectile.InFlight()) continue;
            state_.previous[i] = {true, ProjectileMatrix(projectile)->pos};
        }
        return kVeOk;
    }

    int InFlight() const {
        int count = 0;
        for (const Projectile& projectile : state_.slots) count += projectile.InFlight() ? 1 : 0;
        return count;
    }
    int LastTracers() const { return lastTracers_; }

private:
    void RemoveProjectiles() {
        for (Projectile& projectile : state_.slots)
            if (projectile.InFlight()) FreeProjectile(projectile);
        for (PreviousPosition& previous : state_.previous) previous = PreviousPosition();
        state_.cursor = 0;
    }

    void LoadSounds() {
        state_.soundBulletGround = LoadEffect("Sound\\BulletGround1.wav", 4, 0);
        state_.soundExplosionMedium = LoadEffect("Sound\\ExplosionMedium2.wav", 2, 0);
        state_.soundExplosionSmall = LoadEffect("Sound\\ExplosionSmall.wav", 1, 0);
    }

    WeaponsState state_;
    int lastTracers_ = 0;
};

}  // namespace

int ProjectilesInFlight(ITwWeapons* weapons) { return weapons ? static_cast<TwWeapons*>(weapons)->InFlight() : 0; }
int LastTracerCount(ITwWeapons* weapons) { return weapons ? static_cast<TwWeapons*>(weapons)->LastTracers() : 0; }

}  // namespace game

VeResult CreateTwWeapons(IVeUnknown* outer, IVeUnknown** out) {
    if (out && !outer && game::gWeapons) {
        game::gWeapons->AddRef();
        *out = game::gWeapons;
        return kVeOk;
    }
    return CreateFrameworkObject<game::TwWeapons>(outer, out);
}
