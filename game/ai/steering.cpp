// Steering, terrain avoidance, the bank-rate limit and the bombs' fall.
// The fall uses the weapons' own bomb gravity so the aim point and the
// bomb's real path agree.

#include "game/ai/steering.h"

#include <algorithm>
#include <cmath>

#include "game/weapons/weapons_state.h"

namespace game {
namespace {

// Scales the unit direction components into degrees of command, so a point straight to the right
// (right = 1) asks for a bank of -90 and a point straight above (up = 1) asks for a pitch of -90.
constexpr float kSteerDegrees = 90.0f;
// The pull-up height grows as the nose drops: level (at.y = 0) pulls up below 120, nose half down
// (at.y = -0.5) below 165, nose half up (at.y = 0.5) below 75.
constexpr float kTerrainClearance = 120.0f, kTerrainNoseShare = 90.0f;
constexpr float kPullUpSlope = 70.0f, kPullUpOffset = 20.0f;
// With highRoll 40 and dt 0.05 the bank may move 3 × 40 × 0.05 = 6 degrees in that step.
constexpr float kBankRateFactor = 3.0f;

}  // namespace

bool IsFinite(gfx::V3d v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

gfx::V3d SafeUnit(gfx::V3d v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // The negated test also catches a NaN length, because NaN > 0 is false.
    if (!(length > 0) || !std::isfinite(length)) return {0, 0, 0};
    return gfx::Scale(v, 1.0f / length);
}

gfx::V3d HorizontalUnit(gfx::V3d v) { return SafeUnit({v.x, 0, v.z}); }

float HorizontalDistanceSquared(gfx::V3d a, gfx::V3d b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

float HorizontalDistance(gfx::V3d a, gfx::V3d b) { return std::sqrt(HorizontalDistanceSquared(a, b)); }

Steering SteerTowards(const gfx::Matrix& display, gfx::V3d point) {
    const gfx::V3d d = SafeUnit(gfx::Sub(point, display.pos));
    Steering s;
    s.along = gfx::Dot(d, display.at);
    s.right = gfx::Dot(d, display.right);
    s.up = gfx::Dot(d, display.up);
    float r = s.right;
    // A point behind (along < 0) gets a full ±1 in place of its sideways share, so the bank is a
    // hard 90 toward its side; a point with right exactly 0 counts as right.
    if (s.along < 0) r = r >= 0 ? 1.0f : -1.0f;
    s.bank = -kSteerDegrees * r;
    s.pitch = -kSteerDegrees * s.up;
    return s;
}

float AvoidTerrain(const gfx::Matrix& display, float altitudeAhead, float pitch) {
    const float atY = display.at.y;
    // Written as a negated comparison so a NaN altitudeAhead leaves the pitch unchanged.
    if (!(altitudeAhead < kTerrainClearance - kTerrainNoseShare * atY)) return pitch;
    // Same sign convention as SteerTowards, where negative pitch turns toward display.up: upright
    // and level gives -20, inverted and level gives +20, both toward the sky.
    return display.up.y >= 0 ? kPullUpSlope * atY - kPullUpOffset : kPullUpSlope * atY + kPullUpOffset;
}

float LimitBankRate(float bank, float previousBank, float highRoll, float dt) {
    // A negative highRoll or dt makes the step 0, pinning the bank to previousBank; an infinite
    // step skips the limit.
    const float step = std::max(0.0f, kBankRateFactor * highRoll * dt);
    if (!std::isfinite(step)) return bank;
    return std::clamp(bank, previousBank - step, previousBank + step);
}

float BombFallTime(float w, float h) {
    // Solves w t - g t²/2 = -h for the later root, with w positive upward; a root of 0 or below
    // (the bomb's arc never reaches that depth) or NaN yields 0.
    const float root = w * w + 2 * kBombGravity * h;
    if (!(root > 0)) return 0;
    return (w + std::sqrt(root)) / kBombGravity;
}

gfx::V3d BombImpactPoint(gfx::V3d from, gfx::V3d velocity, float h) {
    const float t = BombFallTime(velocity.y, h);
    gfx::V3d impact = gfx::Add(from, gfx::Scale(velocity, t));
    // With t > 0 this puts impact.y at exactly from.y - h; with t = 0 the release point itself
    // comes back.
    impact.y -= 0.5f * kBombGravity * t * t;
    return impact;
}

}  // namespace game
