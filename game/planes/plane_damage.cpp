// Damage and the smoke it makes: hits pile up until the endurance is
// reached and the plane spins down; until then each hit flashes, puffs and
// sounds, and the plane trails smoke that grows with its damage.

#include <algorithm>

#include "game/effects/effect_sounds.h"
#include "game/game_object/itw_game.h"
#include "game/particles/particle_records.h"
#include "game/planes/plane_core.h"
#include "startup/random.h"

namespace game {
namespace {

// Cheat number 3 is asked for only when the plane is the player's.
constexpr int kCheatInvulnerable = 3;
// While spinning, the smoke rate uses this value in place of the damage taken.
constexpr float kSpinDownSmokeDamage = 150.0f;
// smokeBoost_ falls by this much per second and stops at zero.
constexpr float kSmokeBoostDecay = 3.5f;

// -5 .. 5 from the game's random source.
float SmokeJitter() { return float(NextRandom() % 1001) / 100.0f - 5.0f; }
// lo .. hi from the game's random source.
float SmokeBetween(float lo, float hi) { return lo + (hi - lo) * float(NextRandom() % 1001) / 1000.0f; }

SmokeParticle SmokePuff(gfx::V3d at, float size, float growth, gfx::RGBAReal colour, gfx::RGBAReal change,
                        gfx::V3d velocity) {
    SmokeParticle puff = {};
    puff.head.position = at;
    puff.head.size = size;
    // The head's byte colour is each real channel x 255, with alpha clamped to 0 .. 1 first. The
    // real colour and its change are stored as given.
    puff.head.colour = {std::uint8_t(colour.r * 255), std::uint8_t(colour.g * 255), std::uint8_t(colour.b * 255),
                        std::uint8_t(std::clamp(colour.a, 0.0f, 1.0f) * 255)};
    puff.growth = growth;
    puff.colour = colour;
    puff.change = change;
    puff.velocity = velocity;
    return puff;
}

}  // namespace

// Returns kVeOk only for the hit that reaches the endurance. It returns kVeFail when the
// invulnerable cheat is on, when the plane is already spent, or when the hit is absorbed. The
// attacker is not used.
VeResult PlaneCore::Damage(float amount, std::int32_t) {
    ITwGame* game = part_.Game();
    if (IsPlayer() && game && game->GetCheat(kCheatInvulnerable)) return kVeFail;
    const float endurance = part_.Endurance();
    if (part_.DamageTaken() >= endurance) return kVeFail;
    part_.Damage(amount);
    // smokeFactor_ is 5 / endurance, so 10 damage on an endurance of 100 adds 2.5 to the boost.
    smokeBoost_ += amount * 5 * smokeFactor_;
    const gfx::V3d at = body_.flight.pos;
    if (part_.DamageTaken() >= endurance) {
        const int state = body_.state;
        // A plane already spinning or destroyed gets no crash sound, burst or light.
        if (state == kPlaneFlying || state == kPlaneOnGround || state == kPlaneStalled) {
            PlayEffect(soundEffects_[kSoundExplosion], &at, 1.0f);
            SmokeBurst(at, 1.0f);
            CrashLight(at);
        }
        if (body_.state != kPlaneDestroyed) body_.state = kPlaneSpinning;
        // Pins the damage taken at exactly the endurance, so later calls stop at the check above.
        part_.Damage(endurance - part_.DamageTaken());  // exactly the endurance
        return kVeOk;
    }
    PlayEffect(soundEffects_[NextRandom() % 2 ? kSoundAltHit : kSoundHit], &at, 1.0f);
    EmitHitPuff();
    // A first hit flashes at full strength; a hit during a flash re-arms it at 0.25.
    hitFlash_ = hitFlash_ > 0 ? 0.25f : 1.0f;
    return kVeFail;
}

void PlaneCore::EmitHitPuff() {
    ITwGame* game = part_.Game();
    if (!game) return;
    const SmokeParticle puff = SmokePuff(body_.flight.pos, 2, 1, {1, 1, 1, 1}, {-0.1f, -0.1f, -0.1f, -0.8f},
                                         {SmokeJitter(), -15, SmokeJitter()});
    game->Emit(kParticlesCloth, &puff, 0);
}

// rate is puffs per second. For example, smokeFactor_ 0.05 with 40 damage and no boost gives rate
// 2, and after 0.5 s one puff is emitted. The accumulator then restarts at zero and drops any
// fraction.
void PlaneCore::EmitSmoke(float dt) {
    const bool spinning = body_.state == kPlaneSpinning;
    const float damage = spinning ? kSpinDownSmokeDamage : part_.DamageTaken();
    const float rate = smokeFactor_ * damage + smokeBoost_;
    smokeAccumulator_ += dt;
    if (rate * smokeAccumulator_ >= 1) {
        const int puffs = int(rate * smokeAccumulator_);
        smokeAccumulator_ = 0;
        ITwGame* game = part_.Game();
        for (int i = 0; game && i < puffs; ++i) {
            SmokeParticle puff;
            if (spinning) {
                const float red = SmokeBetween(0.3f, 0.65f);
                const float green = std::min(red, SmokeBetween(0.3f, 0.6f));
                puff = SmokePuff(body_.flight.pos, 4, 5, {red, green, 0.3f, 1}, {-0.2f, -0.2f, -0.2f, -0.2f},
                                 {SmokeJitter(), 30, SmokeJitter()});
            } else {
                // Plain damage smoke becomes more opaque as the rate grows.
                puff = SmokePuff(body_.flight.pos, 2, 3, {0.9f, 0.9f, 0.9f, rate * 0.05f},
                                 {-0.1f, -0.1f, -0.1f, -0.15f}, {SmokeJitter(), 15, SmokeJitter()});
            }
            game->Emit(kParticlesSmoke, &puff, 0);
        }
    }
    smokeBoost_ = std::max(0.0f, smokeBoost_ - kSmokeBoostDecay * dt);
    if (spinning) OwnerLight(this, body_.flight.pos);
}

}  // namespace game
