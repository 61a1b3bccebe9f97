#pragma once
// What the weapons hold for a mission: the ordnance table, the ring of
// projectile slots with their previous positions, the tracer buffers and
// the links to the world, the landscape and the game. Shared by firing and
// stepping (projectile_step.cpp) and tracer drawing (tracers.cpp).

#include <array>
#include <cstdint>

#include "game/objects/object_part.h"
#include "game/particles/particle_records.h"
#include "game/weapons/ordnance.h"
#include "gfx/core/immediate.h"

struct ITwGame;
struct ITwLandscape;

namespace game {

constexpr int kProjectileSlots = 512;
constexpr float kProjectileLifetime = 10.0f;
constexpr float kBulletTraceSeconds = 10.0f;
constexpr float kFlakPathSeconds = 5.0f;
constexpr float kBombGravity = 60.0f;
constexpr float kLauncherBlastShare = 0.05f;
constexpr float kNoInterpolationDistance = 200.0f;

struct Projectile {
    int kind = -1;  // -1: the slot is free
    const OrdnanceKind* ordnance = nullptr;
    ITwObject* launcher = nullptr;  // compared, never called after Fire
    std::int32_t launcherId = 0;
    gfx::Matrix matrix = gfx::IdentityMatrix();  // when there is no model
    gfx::Clump* model = nullptr;                  // bombs and rockets
    gfx::V3d velocity = {};
    float age = 0;
    float trail = 0;
    // Bullets: the impact found when they were fired.
    bool hasImpact = false;
    float impactTime = 0;
    ITwObject* target = nullptr;  // none: the ground
    gfx::V3d impactPoint = {};

    bool InFlight() const { return kind >= 0; }
    bool IsBullet() const { return kind == kOrdnanceBullet || kind == kOrdnanceFlak; }
    bool IsBombOrRocket() const { return kind == kOrdnanceBomb || kind == kOrdnanceRocket; }
};

struct PreviousPosition {
    bool valid = false;
    gfx::V3d position = {};
};

struct WeaponsState {
    explicit WeaponsState(ITwObject* self) : part(self) {}

    ObjectPart part;  // world (property 6) and landscape (property 8)
    ITwGame* game = nullptr;
    OrdnanceKind kinds[kMaxOrdnanceKinds];
    int kindCount = 0;
    std::array<Projectile, kProjectileSlots> slots;
    std::array<PreviousPosition, kProjectileSlots> previous;
    int cursor = 0;
    int soundBulletGround = -1;
    int soundExplosionMedium = -1;
    int soundExplosionSmall = -1;
    SmokeParticle explosionSmoke = {};
    std::array<gfx::Im3DVertex, kProjectileSlots * 4> tracerVertices;
    std::array<std::uint16_t, kProjectileSlots * 6> tracerIndices;

    gfx::World* World() const { return part.World(); }
    ITwLandscape* Landscape() const { return part.Landscape(); }
};

// The projectile's matrix: its model's frame matrix, or its own.
gfx::Matrix* ProjectileMatrix(Projectile& projectile);
// Removes and destroys the model and frees the slot.
void FreeProjectile(Projectile& projectile);

VeResult FireProjectile(WeaponsState& state, int kind, const gfx::Matrix& launch, const gfx::V3d& launchVelocity,
                        ITwObject* owner);
void StepProjectiles(WeaponsState& state);
// Sprites (systems 1 and 9) and blast damage, shared by ground and object hits.
void EmitFadeSprite(WeaponsState& state, std::int32_t system, const gfx::V3d& position);
void BlastDamage(WeaponsState& state, const Projectile& projectile, const gfx::V3d& centre);
// Where a tracer starts: between the previous and the current position by
// the weight, unless there is no previous one or it jumped over 200 units.
gfx::V3d TracerPosition(const PreviousPosition& previous, gfx::V3d now, float weight);
// Returns the sprites drawn.
int DrawTracers(WeaponsState& state, gfx::Camera* camera, float weight);

}  // namespace game
