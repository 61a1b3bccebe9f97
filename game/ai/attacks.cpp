// Gun and rocket attacks. A gun attack leads a plane target by the
// bullets' flight time and matches its speed, and breaks off when the
// plane is badly hurt or has sat behind its target past the give-up time;
// a rocket attack dives from above a ground target, turning away when it
// is too close, and falls back to the guns when the rockets are gone.

#include <algorithm>
#include <cmath>

#include "game/ai/pilot_context.h"
#include "game/ai/steering.h"
#include "game/landscape/itw_landscape.h"

namespace game {
namespace {

constexpr float kBulletSpeed = 275.0f;
constexpr float kLeadSideShare = 0.75f;
constexpr float kThrottleDown = 0.3f, kThrottleUp = 0.5f, kThrottleLow = 0.65f;
constexpr float kGunAim = 0.8f, kGunRange = 300.0f;
constexpr float kHurtShare = 0.8f;
constexpr float kGroundLookAhead = 4.0f, kGroundLookDown = 1.5f;
constexpr float kGroundMargin = 50.0f, kGroundNoseShare = 125.0f, kGroundMinimum = 10.0f;
constexpr float kDiveOutPitch = 45.0f;

constexpr float kRocketLead = 0.01f;
constexpr float kRocketAimHeight = 350.0f, kRocketHighRange = 300.0f;
constexpr float kRocketTooClose = 75.0f, kRocketTooLow = 100.0f;
constexpr float kRocketPullAway = 350.0f, kRocketPullAwayHeight = 250.0f;
constexpr float kRocketAim = 0.98f, kRocketRange = 225.0f;
constexpr float kRocketBreakAwayReach = 250.0f;

// Picks a turn side once per command, at random from the low bit of Random10, and keeps it in
// command.turn so the plane does not swap sides on each step while the target stays behind.
float AttackTurnDirection(PilotCommand& command) {
    if (command.turn == 0) command.turn = (PilotContext::Random10() & 1) ? 1.0f : -1.0f;
    return command.turn;
}

// Pulls out when the ground lies close along the path ahead and below.
void AvoidGroundInAttack(PilotContext& c) {
    if (!c.landscape) return;
    const gfx::Matrix& m = c.Display();
    const float speed = c.body.speed;
    // The probe runs 4 seconds of speed along the nose and drops 1.5 seconds of speed, and t is
    // the share of that segment before the ground; a result that is not above zero, NaN included,
    // counts as no ground.
    gfx::V3d end = gfx::Add(m.pos, gfx::Scale(m.at, kGroundLookAhead * speed));
    end.y -= kGroundLookDown * speed;
    const gfx::Line segment = {m.pos, end};
    const float t = c.landscape->RayFraction(&segment);
    if (!(t > 0)) return;
    const float reach = kGroundLookAhead * speed * t;
    // The allowed reach grows as the nose points down: with at.y = -0.4 it is 50 + 50 = 100, and
    // the floor of 10 covers a nose that points up.
    if (reach < kGroundMargin - kGroundNoseShare * m.at.y || reach < kGroundMinimum) {
        c.body.bank = 0;
        // The wings are levelled and the pitch sign follows whether the plane is upright or
        // inverted.
        c.body.pitch = m.up.y > 0 ? -kDiveOutPitch : kDiveOutPitch;
    }
}

}  // namespace

// Finished when the target is not found, when more than 80% of the plane's endurance is used up,
// or when the target has been behind for longer than a non-zero give-up time.
bool RunGunAttack(PilotContext& c, int node) {
    PilotCommand& command = c.pilot.Commands().At(node);
    ITwObject* target = c.Find(command.target);
    if (!target) return true;
    const gfx::Matrix& m = c.Display();
    gfx::V3d v = gfx::Sub(ObjectPosition(target), m.pos);
    float distance;
    gfx::V3d d;
    if (IsPlaneObject(target)) {
        const float targetSpeed = ObjectSpeed(target);
        // k is the bullets' flight time to the target; the aim moves k seconds of travel along the
        // target's nose, plus three quarters of that along its up in x and z. For example, a
        // target 550 away at speed 50 gives k = 2, so the aim moves 100 ahead and 75 sideways.
        const float k = std::sqrt(gfx::Dot(v, v)) / kBulletSpeed;
        v = gfx::Add(v, gfx::Scale(ObjectVector(target, kPropAt), k * targetSpeed));
        const gfx::V3d up = ObjectVector(target, kPropUp);
        v.x += kLeadSideShare * k * targetSpeed * up.x;
        v.z += kLeadSideShare * k * targetSpeed * up.z;
        distance = std::sqrt(gfx::Dot(v, v));
        d = SafeUnit(v);
        // The throttle moves 0.3 per second down when faster and 0.5 up when slower, and is then
        // held between 0.65 and 1.
        if (c.body.speed > targetSpeed) c.body.throttle -= kThrottleDown * c.dt;
        else if (c.body.speed < targetSpeed) c.body.throttle += kThrottleUp * c.dt;
        c.body.throttle = std::clamp(c.body.throttle, kThrottleLow, 1.0f);
    } else {
        // For a ground target the range is horizontal only, while d still points along the full
        // 3-D vector.
        distance = std::sqrt(v.x * v.x + v.z * v.z);
        d = SafeUnit(v);
    }
    const float a = gfx::Dot(d, m.at), u = gfx::Dot(d, m.up);
    float r;
    // Behind: full turn to the chosen side. In front: the timer is reset, so it measures the time
    // since the target was last ahead.
    if (a < 0) {
        r = AttackTurnDirection(command);
    } else {
        command.timer = 0;
        r = m.up.y < 0 ? 1.0f : gfx::Dot(d, m.right);
    }
    // A target 30 degrees to the right (r = 0.5) already gives the full -90 bank.
    c.body.bank = std::clamp(-180.0f * r, -90.0f, 90.0f);
    // With the target behind, the pitch keeps its earlier value.
    if (a > 0) c.body.pitch = -90.0f * u;
    // The guns fire within about 37 degrees of the nose (cosine above 0.8) and under 300 away.
    if (a > kGunAim && distance < kGunRange) c.core.Fire(kFireGuns);
    command.timer += c.dt;
    const ObjectPart& part = c.core.Part();
    if (part.DamageTaken() > kHurtShare * part.Endurance()) return true;
    if (c.pilot.GiveUpTime() != 0 && command.timer > c.pilot.GiveUpTime()) return true;
    AvoidGroundInAttack(c);
    return false;
}

// There is no give-up time or damage check here: the attack ends only when the target is not found
// or is dead.
bool RunRocketAttack(PilotContext& c, int node) {
    const std::int32_t targetId = c.pilot.Commands().At(node).target;
    ITwObject* target = c.Find(targetId);
    if (!target) return true;
    const gfx::Matrix& m = c.Display();
    const gfx::V3d targetPos = ObjectPosition(target);
    gfx::V3d v = gfx::Sub(targetPos, m.pos);
    const bool plane = IsPlaneObject(target);
    float distance;
    if (plane) {
        // A plane target is led by 1% of its distance, so a target 200 away is led 2 units along
        // its nose.
        v = gfx::Add(v, gfx::Scale(ObjectVector(target, kPropAt), std::sqrt(gfx::Dot(v, v)) * kRocketLead));
        distance = std::sqrt(gfx::Dot(v, v));
    } else {
        distance = std::sqrt(v.x * v.x + v.z * v.z);
        // Beyond 300 horizontally the aim is 350 above the target, so the plane gains height
        // before the dive.
        if (distance > kRocketHighRange) v.y = targetPos.y + kRocketAimHeight - m.pos.y;
    }
    const gfx::V3d d = SafeUnit(v);
    // When the plane is too close or too low, a fly-to 350 out along the level part of at + up,
    // and 250 above the target, goes to the front of the top list.
    if (!plane && (distance < kRocketTooClose || m.pos.y - targetPos.y < kRocketTooLow)) {
        gfx::V3d away = gfx::Add(m.pos, gfx::Scale(HorizontalUnit(gfx::Add(m.at, m.up)), kRocketPullAway));
        away.y = targetPos.y + kRocketPullAwayHeight;
        c.PushFlyTo(away, kBreakAwayRadius);
    }
    const float a = gfx::Dot(d, m.at);
    // With the target behind, the plane uses full bank to one side and level pitch.
    float r = 1, u = 0;
    if (a >= 0) {
        r = gfx::Dot(d, m.right);
        u = gfx::Dot(d, m.up);
    }
    c.body.bank = -90.0f * r;
    c.body.pitch = std::clamp(-180.0f * u, -90.0f, 90.0f);
    // The rockets fire within about 11 degrees of the nose (cosine above 0.98) and under 225 away.
    if (a > kRocketAim && distance < kRocketRange) {
        c.FireSecondaryOrGuns(node, kRocketBreakAwayReach, targetPos.y);
    }
    c.AvoidTerrain();
    return target->IsDead() != 0;
}

}  // namespace game
