// Firing and stepping projectiles.
//
// Bullets are traced once, when fired: the whole ten-second path against
// the world's objects (planes excepted: they are tested every step, since
// they move) and the ground, and the nearest hit becomes their impact.
// Bombs and rockets are tested each step: against the ground, then against
// the objects their step crossed. Every hit ends in a sprite, damage
// (direct or by blast), maybe a sound, and a freed slot. Nothing here
// allocates except the model clones of bombs and rockets.

#include <algorithm>
#include <cmath>

#include "game/effects/effect_sounds.h"
#include "game/game_object/itw_game.h"
#include "game/landscape/itw_landscape.h"
#include "game/objects/object_links.h"
#include "game/weapons/weapons_state.h"
#include "gfx/core/frame.h"
#include "gfx/core/intersect.h"
#include "gfx/core/world.h"
#include "startup/random.h"

namespace game {
namespace {

// Uniform in -1 .. 1 in 1023 steps.
float LaunchJitter() { return float(NextRandom() % 1023 - 511) / 511.0f; }
// Maps NextRandom linearly, so 0 gives lo and 32767 gives hi; e.g. lo -5, hi 5 and 16383 give
// about 0.
float WeaponsRandom(float lo, float hi) { return lo + (hi - lo) * float(NextRandom()) / 32767.0f; }

// Size, life and fade of every sprite EmitFadeSprite sends.
constexpr float kSpriteSize = 4.0f;
constexpr float kSpriteLife = 0.5f;
constexpr float kSpriteFade = 512.0f;
// Height above the ground point for a bullet's ground splash sprite, and for a bomb or rocket's
// ground explosion sprite.
constexpr float kSplashHeight = 8.0f;
constexpr float kExplosionHeight = 4.0f;
// The hit sprite sits 0.02 s of flight back along the path, e.g. 10 units before the point at
// speed 500.
constexpr float kHitStepBack = 0.02f;
// Bombs get 20 trail puffs per second and rockets 30 (factor 1.5).
constexpr float kTrailPerSecond = 20.0f;
constexpr float kRocketTrailFactor = 1.5f;
// A rocket's object sweep starts four step lengths behind its step, so it covers five steps in
// all.
constexpr float kRocketSweepBack = 4.0f;
// The order matters: ProbePlane counts a plane only under the first of these groups it belongs to.
constexpr int kBulletTargetGroups[] = {4, 8, 9};

// Falls back when the vector cannot be normalised to a positive length, e.g. a zero velocity keeps
// the old axis.
gfx::V3d UnitOr(gfx::V3d v, gfx::V3d fallback) {
    gfx::V3d out;
    return gfx::NormalizeVector(&out, &v) > 0 ? out : fallback;
}

// The at-vector follows the velocity; right and up are rebuilt around it.
void AlongVelocity(gfx::Matrix* m, gfx::V3d velocity) {
    m->at = UnitOr(velocity, m->at);
    const gfx::V3d worldUp = {0, 1, 0};
    // When at is vertical the cross product is zero, and the old right vector is kept.
    m->right = UnitOr(gfx::Cross(worldUp, m->at), m->right);
    // At and right are perpendicular unit vectors, so up comes out unit length.
    m->up = gfx::Cross(m->at, m->right);
    gfx::MarkMatrixUpdated(m);
}

// Bounds are inclusive, so a point on a face of the box counts as inside.
bool InsideBox(const gfx::BBox& box, gfx::V3d p) {
    return p.x >= box.inf.x && p.x <= box.sup.x && p.y >= box.inf.y && p.y <= box.sup.y && p.z >= box.inf.z &&
           p.z <= box.sup.z;
}

// The nearest triangle of an atomic a segment crosses.
struct NearestTriangle {
    bool hit = false;
    float fraction = 0;
};
// Called for each crossed triangle; keeps the smallest distance and returns the primitive so the
// search goes on.
gfx::Intersection* KeepNearestTriangle(gfx::Intersection* primitive, gfx::CollisionTriangle*, float distance,
                                       void* data) {
    auto* nearest = static_cast<NearestTriangle*>(data);
    if (!nearest->hit || distance < nearest->fraction) *nearest = {true, distance};
    return primitive;
}

// What a segment meets among the world's objects.
struct ObjectSweep {
    // Projectile whose own clone and launcher the sweep ignores.
    const Projectile* projectile = nullptr;
    bool skipPlanes = false;  // bullets leave planes to the per-step test
    bool precise = true;      // planes by their sphere, the rest by triangles
    // Results: the nearest object found, its fraction along the segment and whether it is a plane.
    ITwObject* object = nullptr;
    float fraction = 0;
    bool plane = false;
};
gfx::Intersection* SweepObjects(gfx::Intersection* primitive, gfx::Sector*, gfx::Atomic* atomic, float distance,
                                void* data) {
    auto* sweep = static_cast<ObjectSweep*>(data);
    // A bomb or rocket's segment starts inside its own clone; that clone is skipped.
    if (sweep->projectile->model && atomic->clump == sweep->projectile->model) return primitive;
    ITwObject* owner = OwnerOfAtomic(atomic);
    // Atomics with no owner, the launcher's own atomics and dead objects are never hit.
    if (!owner || owner == sweep->projectile->launcher || owner->IsDead()) return primitive;
    const bool plane = (ObjectTypeFlags(owner) & kTypeFlagPlane) != 0;
    if (plane && sweep->skipPlanes) return primitive;
    // A plane keeps the atomic-level distance; other objects count only if one of their triangles
    // is crossed.
    float fraction = distance;
    if (!plane) {
        NearestTriangle nearest;
        gfx::ForAllAtomicTriangleIntersections(atomic, primitive, &KeepNearestTriangle, &nearest);
        if (!nearest.hit) return primitive;
        fraction = nearest.fraction;
    }
    // Among all crossed atomics the smallest fraction wins.
    if (!sweep->object || fraction < sweep->fraction) {
        sweep->object = owner;
        sweep->fraction = fraction;
        sweep->plane = plane;
    }
    return primitive;
}

void SweepSegment(WeaponsState& state, const gfx::Line& segment, ObjectSweep* sweep) {
    gfx::Intersection line;
    line.type = gfx::kIntersectLine;
    line.line = segment;
    gfx::ForAllAtomicIntersectionsInWorld(state.World(), &line, &SweepObjects, sweep);
}

// Fraction 0 is the start and 1 the end; 0.25 of (0,0,0) to (100,0,0) gives (25,0,0).
gfx::V3d PointAlong(const gfx::Line& segment, float fraction) {
    return gfx::Add(segment.start, gfx::Scale(gfx::Sub(segment.end, segment.start), fraction));
}

// With no game the particle is dropped.
void EmitThroughGame(WeaponsState& state, std::int32_t system, const render::Particle* head) {
    if (state.game) state.game->Emit(system, head, 0);
}

// The ten-second path of a bullet against objects (not planes) and ground.
void TraceBullet(WeaponsState& state, Projectile& bullet) {
    const gfx::Matrix* m = ProjectileMatrix(bullet);
    const gfx::Line path = {m->pos, gfx::Add(m->pos, gfx::Scale(bullet.velocity, kBulletTraceSeconds))};
    ObjectSweep sweep;
    sweep.projectile = &bullet;
    sweep.skipPlanes = true;
    SweepSegment(state, path, &sweep);
    // 2.0 lies past the segment's end, standing for no object hit.
    float fraction = sweep.object ? sweep.fraction : 2.0f;
    ITwObject* target = sweep.object;
    TwGroundHit ground;
    // The ground replaces the object when it is nearer; a null target then means a ground impact.
    if (state.Landscape() && !VeFailed(state.Landscape()->RayTest(&path, &ground)) && ground.hit &&
        ground.fraction < fraction) {
        fraction = ground.fraction;
        target = nullptr;
    }
    // Nothing within ten seconds: the bullet gets no impact and flies until its lifetime ends.
    // E.g. object at 0.3 and ground at 0.6 give an impact on the object at 3 s.
    if (fraction > 1.0f) return;
    bullet.hasImpact = true;
    bullet.impactTime = fraction * kBulletTraceSeconds;
    bullet.target = target;
    bullet.impactPoint = PointAlong(path, fraction);
}

void DirectHit(WeaponsState& state, Projectile& projectile, ITwObject* target, const gfx::V3d& point) {
    EmitFadeSprite(state, kParticlesHit, gfx::Sub(point, gfx::Scale(projectile.velocity, kHitStepBack)));
    const OrdnanceKind& ordnance = *projectile.ordnance;
    if (target) {
        // With a blast radius the damage goes through BlastDamage centred on the point, so the
        // target is damaged only if its position lies within the radius.
        if (ordnance.blast <= 0)
            target->Damage(ordnance.damage, projectile.launcherId);
        else
            BlastDamage(state, projectile, point);
    } else {
        // A null target is a ground hit and gets a splash sprite raised above the point.
        EmitFadeSprite(state, kParticlesMaroon, {point.x, point.y + kSplashHeight, point.z});
    }
    FreeProjectile(projectile);
}

// The sound indices start at -1, so a sound that was never loaded plays nothing.
void PlayWeaponSound(int sound, const gfx::V3d& position) {
    if (sound >= 0) PlayEffect(sound, &position, 1.0f);
}

void EmitTrail(WeaponsState& state, Projectile& projectile, float dt) {
    const bool rocket = projectile.kind == kOrdnanceRocket;
    projectile.trail += dt;
    // Time adds up until at least one puff is due; at 1/60 s steps a rocket's 0.5 puff per step
    // gives one puff every other step.
    const int puffs = int(projectile.trail * kTrailPerSecond * (rocket ? kRocketTrailFactor : 1.0f));
    if (puffs < 1) return;
    // Resetting to zero drops the fractional remainder instead of carrying it over.
    projectile.trail = 0;
    for (int i = 0; i < puffs; ++i) {
        SmokeParticle puff = {};
        puff.head.position = ProjectileMatrix(projectile)->pos;
        puff.head.size = 2.0f;
        puff.colour = {0.9f, 0.9f, 0.9f, 0.7f};
        puff.change = {-0.1f, -0.1f, -0.1f, -0.3f};
        puff.velocity = {WeaponsRandom(-5, 5), 15.0f, WeaponsRandom(-5, 5)};
        puff.growth = rocket ? 0.75f : 0.1f;
        // Runs after colour is set, so the bytes it sets are built from these values.
        SetSmokeColourBytes(&puff);
        EmitThroughGame(state, kParticlesSmoke, &puff.head);
    }
}

// Bombs and rockets after their move: ground, trail, objects. False when
// the projectile is gone.
bool CheckBombOrRocket(WeaponsState& state, Projectile& projectile, const gfx::Line& step, float dt) {
    TwGroundHit ground;
    // The ground is tested first, so a step that crosses both the ground and an object ends on the
    // ground.
    if (state.Landscape() && !VeFailed(state.Landscape()->RayTest(&step, &ground)) && ground.hit) {
        EmitFadeSprite(state, kParticlesMaroon, {ground.point.x, ground.point.y + kExplosionHeight, ground.point.z});
        if (projectile.ordnance->blast > 0) BlastDamage(state, projectile, ground.point);
        // Bombs play the medium explosion and rockets the small one.
        PlayWeaponSound(projectile.kind == kOrdnanceBomb ? state.soundExplosionMedium
             : projectile.kind == kOrdnanceRocket ? state.soundExplosionSmall
                                                 : state.soundBulletGround,
             ground.point);
        FreeProjectile(projectile);
        return false;
    }
    // The trail is emitted only while the projectile survives the ground test.
    EmitTrail(state, projectile, dt);
    gfx::Line sweepLine = step;
    if (projectile.kind == kOrdnanceRocket)
        sweepLine.start = gfx::Sub(step.start, gfx::Scale(gfx::Sub(step.end, step.start), kRocketSweepBack));
    ObjectSweep sweep;
    sweep.projectile = &projectile;
    SweepSegment(state, sweepLine, &sweep);
    // Nothing crossed: the projectile keeps flying.
    if (!sweep.object) return true;
    // A plane hit is always resolved through BlastDamage centred on the plane itself, falling back
    // to the step's end if it has no matrix.
    if (sweep.plane) {
        const gfx::Matrix* planeMatrix = ObjectMatrix(sweep.object);
        BlastDamage(state, projectile, planeMatrix ? planeMatrix->pos : step.end);
        FreeProjectile(projectile);
    } else {
        // Other objects take a direct hit at the crossing point on the extended sweep line.
        DirectHit(state, projectile, sweep.object, PointAlong(sweepLine, sweep.fraction));
    }
    return false;
}

// Every live plane of groups 4, 8 and 9 near the bullet takes its damage;
// a plane in several of those groups is counted once.
struct PlaneProbe {
    const Projectile* bullet;
    gfx::V3d position;
    int group;
};
VeResult ProbePlane(ITwObject* object, void* user) {
    const auto* probe = static_cast<const PlaneProbe*>(user);
    // The launcher and anything without the plane flag are ignored.
    if (object == probe->bullet->launcher || !(ObjectTypeFlags(object) & kTypeFlagPlane)) return kVeOk;
    const std::int32_t groups = ObjectInt(object, kPropGroups);
    // Deduplication: under group 8 a plane also in group 4 is skipped, and under group 9 one in 4
    // or 8, so each plane is damaged once per step.
    for (int earlier : kBulletTargetGroups) {
        if (earlier == probe->group) break;
        if (groups & (1 << earlier)) return kVeOk;
    }
    const gfx::Matrix* m = ObjectMatrix(object);
    const float* flight = static_cast<const float*>(ObjectPointer(object, kPropFlightValues));
    // Planes without a matrix or flight values are skipped.
    if (!m || !flight) return kVeOk;
    const gfx::V3d d = gfx::Sub(m->pos, probe->position);
    // Compares squared distance with the product of two flight values; e.g. 10 and 20 reach about
    // 14.1 units.
    if (gfx::Dot(d, d) < flight[kFlightStarboardLength] * flight[kFlightBackLength])
        object->Damage(probe->bullet->ordnance->damage, probe->bullet->launcherId);
    return kVeOk;
}

void ProbePlanes(WeaponsState& state, const Projectile& bullet) {
    if (!state.game) return;
    for (int group : kBulletTargetGroups) {
        PlaneProbe probe = {&bullet, bullet.matrix.pos, group};
        // Groups are passed negated to ForEachAlive.
        state.game->ForEachAlive(-group, &ProbePlane, &probe);
    }
}

}  // namespace

gfx::Matrix* ProjectileMatrix(Projectile& projectile) {
    // Bombs and rockets with a framed model use the frame's matrix; everything else uses the
    // slot's own matrix.
    return projectile.model && projectile.model->object.frame ? gfx::GetFrameMatrix(projectile.model->object.frame)
                                                              : &projectile.matrix;
}

void FreeProjectile(Projectile& projectile) {
    if (projectile.model) gfx::DestroyClump(projectile.model);  // leaves its world first
    // The default Projectile has kind -1, which marks the slot free.
    projectile = Projectile();
}

void EmitFadeSprite(WeaponsState& state, std::int32_t system, const gfx::V3d& position) {
    FadeParticle sprite = {};
    sprite.head.position = position;
    sprite.head.size = kSpriteSize;
    sprite.head.colour = {255, 255, 255, 128};
    sprite.life = kSpriteLife;
    sprite.fade = kSpriteFade;
    EmitThroughGame(state, system, &sprite.head);
}

// Linear falloff: with blast 20 and damage 5 per unit, an object 5 units away takes (20 - 5) * 5 =
// 75.
void BlastDamage(WeaponsState& state, const Projectile& projectile, const gfx::V3d& centre) {
    const float radius = projectile.ordnance->blast;
    const float perUnit = projectile.ordnance->damage;
    if (gfx::World* world = state.World()) {
        // By index: damage may not add or remove models, but a stale size is never read.
        for (std::size_t i = 0; i < world->clumps.size(); ++i) {
            ITwObject* object = OwnerOfModel(world->clumps[i]);
            const gfx::Matrix* m = object ? ObjectMatrix(object) : nullptr;
            if (!m) continue;
            const gfx::V3d d = gfx::Sub(m->pos, centre);
            const float distance = std::sqrt(gfx::Dot(d, d));
            // Objects at or beyond the radius are untouched.
            if (distance >= radius) continue;
            float amount = (radius - distance) * perUnit;
            // The launcher takes 5%: the 75 above becomes 3.75.
            if (object == projectile.launcher) amount *= kLauncherBlastShare;
            if (amount > 0) object->Damage(amount, projectile.launcherId);
        }
    }
    // Smoke and light scale with the radius, e.g. blast 20 gives 0.6.
    SmokeBurst(centre, radius * 0.03f);
    ExplosionLight(centre, radius * 0.03f);
}

VeResult FireProjectile(WeaponsState& state, int kind, const gfx::Matrix& launch, const gfx::V3d& launchVelocity,
                        ITwObject* owner) {
    // Only kinds actually read from the table can be fired.
    if (kind < 0 || kind >= state.kindCount) return kVeFail;
    int slot = state.cursor;
    // Searches the ring from the cursor for a slot that is free or holds a bullet or flak. E.g.
    // cursor 510 with rockets in 510 and 511 gives slot 0. If all 512 hold bombs or rockets, the
    // search ends back at the cursor and that slot is reused.
    for (int tried = 0; tried < kProjectileSlots && state.slots[std::size_t(slot)].IsBombOrRocket(); ++tried)
        slot = (slot + 1) % kProjectileSlots;
    Projectile& projectile = state.slots[std::size_t(slot)];
    // Whatever still flies in the chosen slot is freed first, destroying its clone.
    if (projectile.InFlight()) FreeProjectile(projectile);

    const OrdnanceKind& ordnance = state.kinds[kind];
    projectile.kind = kind;
    projectile.ordnance = &ordnance;
    projectile.launcher = owner;
    // Without an owner the damage is credited to identifier 0.
    projectile.launcherId = owner ? ObjectIdentifier(owner) : 0;
    // Bullets, rockets and flak get a muzzle light; bombs don't.
    if (kind != kOrdnanceBomb) MuzzleLight(launch.pos, kind == kOrdnanceRocket);
    // Only bombs and rockets with a loaded model get a clone, added to the world if it is not in
    // one already.
    if ((kind == kOrdnanceBomb || kind == kOrdnanceRocket) && ordnance.model) {
        projectile.model = gfx::CloneClump(ordnance.model);
        if (projectile.model && !projectile.model->world && state.World()) gfx::AddClump(state.World(), projectile.model);
    }
    gfx::Matrix* m = ProjectileMatrix(projectile);
    *m = launch;
    gfx::MarkMatrixUpdated(m);
    // The frame is updated after the matrix is written, so the clone appears at the launch
    // position.
    if (projectile.model && projectile.model->object.frame) gfx::UpdateFrame(projectile.model->object.frame);
    // Each axis gets up to plus or minus spread; e.g. jitter 0.01 and maxSpeed 1000 give up to 10.
    const float spread = ordnance.jitter * ordnance.maxSpeed;
    projectile.velocity = gfx::Add(gfx::Scale(launch.at, ordnance.releaseSpeed), launchVelocity);
    projectile.velocity.x += LaunchJitter() * spread;
    projectile.velocity.y += LaunchJitter() * spread;
    projectile.velocity.z += LaunchJitter() * spread;
    // Stops tracers from blending from the position of the slot's former occupant.
    state.previous[std::size_t(slot)].valid = false;

    // Bullets are traced now. Flak gets a fixed impact after 5 s with a null target, so DirectHit
    // treats it as a ground hit.
    if (kind == kOrdnanceBullet) {
        TraceBullet(state, projectile);
    } else if (kind == kOrdnanceFlak) {
        projectile.hasImpact = true;
        projectile.impactTime = kFlakPathSeconds;
        projectile.impactPoint = gfx::Add(m->pos, gfx::Scale(projectile.velocity, kFlakPathSeconds));
    }
    // The next search starts after the slot just used.
    state.cursor = (slot + 1) % kProjectileSlots;
    return kVeOk;
}

void StepProjectiles(WeaponsState& state) {
    const float dt = StepLength(state.game);
    const gfx::BBox* box = state.World() ? gfx::GetWorldBox(state.World()) : nullptr;
    for (Projectile& projectile : state.slots) {
        if (!projectile.InFlight()) continue;
        gfx::Matrix* m = ProjectileMatrix(projectile);
        // Acceleration is applied along the current heading before the move.
        projectile.velocity = gfx::Add(projectile.velocity, gfx::Scale(m->at, projectile.ordnance->accel * dt));
        if (projectile.kind == kOrdnanceBomb) projectile.velocity.y -= kBombGravity * dt;
        // The step runs from the old position to the new one; the ground and object tests use it.
        const gfx::Line step = {m->pos, gfx::Add(m->pos, gfx::Scale(projectile.velocity, dt))};
        m->pos = step.end;
        // Each projectile is turned to face along its new velocity.
        AlongVelocity(m, projectile.velocity);
        if (projectile.model && projectile.model->object.frame) gfx::UpdateFrame(projectile.model->object.frame);

        if (projectile.IsBombOrRocket()) {
            // False means the slot was freed.
            if (!CheckBombOrRocket(state, projectile, step, dt)) continue;
        } else if (projectile.IsBullet()) {
            // The impact falls within this step once the age at its end reaches it.
            if (projectile.hasImpact && projectile.age + dt >= projectile.impactTime) {
                // E.g. impact time 0.5, age 0.49 and dt 1/60: 0.5067 reaches it, so the bullet
                // hits this step.
                DirectHit(state, projectile, projectile.target, projectile.impactPoint);
                continue;
            }
            // Planes move, so bullets test them each step rather than in the trace made when
            // fired.
            ProbePlanes(state, projectile);
        }
        // Age is checked before it grows, so a projectile lives one step past the lifetime.
        // Leaving the world box also frees it.
        if (projectile.age > kProjectileLifetime || (box && !InsideBox(*box, m->pos))) {
            FreeProjectile(projectile);
            continue;
        }
        projectile.age += dt;
    }
}

}  // namespace game
