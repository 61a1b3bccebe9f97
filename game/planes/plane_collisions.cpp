// The collision probes: six short segments, each from where a point of the
// plane was at the last step to where it is now, tested against the ground
// and against the other objects' models. The ground decides landings and
// crashes; objects trade damage by their endurance.

#include <algorithm>
#include <cmath>

#include "game/effects/effect_sounds.h"
#include "game/landscape/itw_landscape.h"
#include "game/objects/object_links.h"
#include "game/planes/plane_core.h"
#include "game/planes/touchdown.h"
#include "gfx/core/intersect.h"

namespace game {
namespace {

// These scale the damage traded at each contact: another plane counts 0.2 and any other object
// counts 15.
constexpr float kPlaneContactShare = 0.2f, kObjectContactShare = 15.0f;
// The extra height, beyond downLength, that a sit-down puts the plane's position above the hit
// point along the ground normal.
constexpr float kSitDownClearance = 0.05f;

// This state is carried through the gfx callbacks by their void* argument. self and identifier
// keep the plane's own models out. endurance and dt size the damage. ProbeAtomic sets other, share
// and hard for each model part before its triangles are walked.
struct ProbeWalk {
    ITwObject* self;
    std::int32_t identifier;
    float endurance;
    float dt;
    float taken;  // damage this plane owes itself
    ITwObject* other;
    float share;
    bool hard;
};

gfx::Intersection* DamageByTriangle(gfx::Intersection* line, gfx::CollisionTriangle*, float, void* data) {
    auto* walk = static_cast<ProbeWalk*>(data);
    walk->other->Damage(walk->dt * walk->endurance * 2 * walk->share, walk->identifier);
    if (walk->hard)
        walk->taken += walk->endurance + 1;
    else
        walk->taken += walk->dt * ObjectEndurance(walk->other) * 2 * walk->share;
    return line;
}

// Skips parts that have no owner, this plane's own parts, and parts of any object with the same
// identifier.
gfx::Intersection* ProbeAtomic(gfx::Intersection* line, gfx::Sector*, gfx::Atomic* atomic, float, void* data) {
    auto* walk = static_cast<ProbeWalk*>(data);
    ITwObject* other = OwnerOfAtomic(atomic);
    if (!other || other == walk->self || ObjectIdentifier(other) == walk->identifier) return line;
    const std::int32_t flags = ObjectTypeFlags(other);
    walk->other = other;
    walk->share = (flags & kTypeFlagPlane) ? kPlaneContactShare : kObjectContactShare;
    walk->hard = !(flags & kTypeFlagSoft);
    gfx::ForAllAtomicTriangleIntersections(atomic, line, &DamageByTriangle, walk);
    return line;
}

float Distance(const gfx::V3d& a, const gfx::V3d& b) {
    const gfx::V3d d = gfx::Sub(a, b);
    return std::sqrt(gfx::Dot(d, d));
}

// Stops the walk at the first model part of another object.
gfx::Intersection* FindOtherModel(gfx::Intersection*, gfx::Sector*, gfx::Atomic* atomic, float, void* data) {
    auto* walk = static_cast<ProbeWalk*>(data);
    ITwObject* other = OwnerOfAtomic(atomic);
    // A non-null return lets the walk go on; returning null stops it.
    if (!other || other == walk->self || ObjectIdentifier(other) == walk->identifier) return reinterpret_cast<gfx::Intersection*>(walk);
    walk->other = other;
    return nullptr;
}

}  // namespace

// The nose point lies along the flight heading. The other points lie along the display matrix's up
// or right axis, so they follow the bank. Any index past kProbePort gives the starboard point.
gfx::V3d PlaneCore::ProbePoint(int probe) const {
    const gfx::Matrix& flight = body_.flight;
    const gfx::Matrix& display = body_.display;
    const FlightValues& f = settings_.flight;
    switch (probe) {
    case kProbeNose: return gfx::Add(flight.pos, gfx::Scale(flight.at, f.frontLength));
    case kProbeTailUp: return gfx::Add(flight.pos, gfx::Scale(display.up, f.downLength));
    case kProbeBelly: return gfx::Sub(flight.pos, gfx::Scale(display.up, f.downLength));
    case kProbeTail: return gfx::Sub(flight.pos, gfx::Scale(display.up, f.backLength));
    case kProbePort: return gfx::Sub(flight.pos, gfx::Scale(display.right, f.portLength));
    default: return gfx::Add(flight.pos, gfx::Scale(display.right, f.starboardLength));
    }
}

// RunProbes uses these as segment starts. Refreshing them after a jump keeps the next step from
// sweeping a segment across the whole jump.
void PlaneCore::ResetProbePoints() {
    for (int i = 0; i < kProbeCount; ++i) probePoints_[i] = ProbePoint(i);
}

void PlaneCore::RunProbes(float dt) {
    // dt is zero: the step is skipped before ProbeLandscape would divide by it.
    if (dt == 0) return;
    // Most steps no other model is anywhere near: one sphere around all six
    // segments answers that before six line queries over the whole world.
    // A segment can only meet what the sphere meets; one that a landing
    // moved out of the sphere is queried all the same.
    gfx::Intersection around;
    around.type = gfx::kIntersectSphere;
    around.centre = {0, 0, 0};
    for (int probe = 0; probe < kProbeCount; ++probe)
        around.centre = gfx::Add(around.centre, gfx::Add(probePoints_[probe], ProbePoint(probe)));
    // The sum holds twelve end points (start + end for each of 6 probes), so scaling by 0.5 / 6
    // gives their mean.
    around.centre = gfx::Scale(around.centre, 0.5f / float(kProbeCount));
    float radius = 0;
    for (int probe = 0; probe < kProbeCount; ++probe)
        radius = std::max({radius, Distance(probePoints_[probe], around.centre), Distance(ProbePoint(probe), around.centre)});
    around.radius = radius * 1.01f + 0.01f;  // rounding never leaves an end point outside
    const bool modelsNear = AnotherModelWithin(around);
    // Probing stops once a probe has destroyed the plane.
    for (int probe = 0; probe < kProbeCount && body_.state != kPlaneDestroyed; ++probe) {
        const gfx::Line segment = {probePoints_[probe], ProbePoint(probe)};
        const bool inside = Distance(segment.start, around.centre) <= around.radius &&
                            Distance(segment.end, around.centre) <= around.radius;
        // A probe that dealt object damage skips its ground test for this step.
        if ((modelsNear || !inside) && ProbeObjects(segment, dt)) continue;
        ProbeLandscape(probe, segment, dt);
    }
}

bool PlaneCore::AnotherModelWithin(gfx::Intersection& sphere) {
    gfx::World* world = part_.World();
    if (!world) return false;
    ProbeWalk walk = {self_, part_.Identifier(), 0, 0, 0, nullptr, 0, false};
    gfx::ForAllAtomicIntersectionsInWorld(world, &sphere, &FindOtherModel, &walk);
    return walk.other != nullptr;
}

// Damage to this plane is summed over every part the segment crosses and applied once. The result
// is true only if some was taken.
bool PlaneCore::ProbeObjects(const gfx::Line& segment, float dt) {
    gfx::World* world = part_.World();
    if (!world) return false;
    ProbeWalk walk = {self_, part_.Identifier(), part_.Endurance(), dt, 0, nullptr, 0, false};
    gfx::Intersection line;
    line.type = gfx::kIntersectLine;
    line.line = segment;
    gfx::ForAllAtomicIntersectionsInWorld(world, &line, &ProbeAtomic, &walk);
    if (walk.taken > 0) Damage(walk.taken, part_.Identifier());
    return walk.taken > 0;
}

void PlaneCore::ProbeLandscape(int probe, const gfx::Line& segment, float dt) {
    ITwLandscape* landscape = part_.Landscape();
    TwGroundHit hit;
    // A ground query that fails, or that finds no hit, leaves the plane alone.
    if (!landscape || VeFailed(landscape->RayTest(&segment, &hit)) || !hit.hit) return;
    switch (probe) {
    case kProbeNose:
    case kProbeTailUp:
        // A nose or top probe touching the ground destroys a plane unless it is already on the
        // ground.
        if (body_.state != kPlaneOnGround) Destroy();
        return;
    case kProbeBelly: {
        const gfx::V3d movement = gfx::Sub(segment.end, segment.start);
        // The speed along the ground normal; it is negative when descending. For example, a belly
        // drop of 0.5 in dt 0.02 on a normal of (0,1,0) gives -25.
        const float closing = gfx::Dot(movement, hit.normal) / dt;
        switch (TouchdownOf(closing, settings_.flight.highSpeed, body_.state == kPlaneSpinning)) {
        case Touchdown::kDestroyed: Destroy(); return;
        case Touchdown::kBounce: {
            // Mirror the sunk part of the step at the ground, nose included.
            const float depth = gfx::Dot(gfx::Sub(segment.end, hit.point), hit.normal);
            // depth is negative for a point below the surface, so a depth of -0.3 lifts the
            // position by 0.6. The heading and velocity are mirrored in the same ground plane.
            body_.flight.pos = gfx::Sub(body_.flight.pos, gfx::Scale(hit.normal, 2 * depth));
            const gfx::V3d at = body_.flight.at;
            body_.flight.at = gfx::Sub(at, gfx::Scale(hit.normal, 2 * gfx::Dot(at, hit.normal)));
            body_.velocity = gfx::Sub(body_.velocity, gfx::Scale(hit.normal, 2 * gfx::Dot(body_.velocity, hit.normal)));
            // The right vector is levelled after the reflection and the display matrix is rebuilt
            // with the current bank.
            LevelRightVector(body_.flight);
            body_.display = RolledMatrix(body_.flight, body_.bank);
            return;
        }
        case Touchdown::kSitDown:
            body_.flight.pos = gfx::Add(hit.point, gfx::Scale(hit.normal, settings_.flight.downLength + kSitDownClearance));
            body_.display.pos = body_.flight.pos;
            // Only a flying plane becomes grounded here; stalled and spinning planes keep their
            // state.
            if (body_.state == kPlaneFlying) body_.state = kPlaneOnGround;
            return;
        }
        return;
    }
    case kProbePort:
    case kProbeStarboard:
        // Any wing contact with the ground sends a plane that isn't destroyed into a spin.
        ++wingHits_;
        if (body_.state != kPlaneDestroyed) body_.state = kPlaneSpinning;
        return;
    default: return;
    }
}

// A second call returns at once, so the explosion plays only once. The smoke and light scale with
// the endurance.
void PlaneCore::Destroy() {
    if (body_.state == kPlaneDestroyed) return;
    body_.state = kPlaneDestroyed;
    const gfx::V3d at = body_.flight.pos;
    SmokeBurst(at, 0.1f * part_.Endurance());
    ExplosionLight(at, 0.1f * part_.Endurance());
    WreckSmoke(at, 1.0f);
    PlayEffect(soundEffects_[kSoundExplosion], &at, 1.0f);
    if (engineLoop_ >= 0) StopLoop(engineLoop_);
}

}  // namespace game
