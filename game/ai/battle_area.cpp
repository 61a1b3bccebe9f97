// The battle area's zones, measured on x and z only.

#include "game/ai/battle_area.h"

namespace game {
namespace {

// Every zone is a depth in from the box's x and z faces; height is never tested.
constexpr float kBorderZone = 500.0f, kTurnBackDepth = 700.0f, kTurnBackClimb = 200.0f;
constexpr float kWarningZone = 600.0f, kHeadingOutside = 0.4f;
constexpr float kLeavingMargin = 150.0f, kLeavingScale = 5.0f;

// True within `zone` of any of the four faces, and also anywhere outside them.
bool InZone(const gfx::BBox& box, gfx::V3d p, float zone) {
    return p.x < box.inf.x + zone || p.x > box.sup.x - zone || p.z < box.inf.z + zone || p.z > box.sup.z - zone;
}

// In the border zone the coordinate goes 700 in from that face, which is 200 past the zone's inner
// edge. For example, with x from 0 to 10000, x = 300 gives 700. Otherwise the coordinate is
// carried one second along the heading.
float TurnBackCoordinate(float value, float low, float high, float ahead) {
    if (value < low + kBorderZone) return low + kTurnBackDepth;
    if (value > high - kBorderZone) return high - kTurnBackDepth;
    return value + ahead;
}

}  // namespace

bool BorderTurnBackPoint(const gfx::BBox& box, const gfx::Matrix& display, float speed, gfx::V3d* point) {
    const gfx::V3d p = display.pos;
    if (!InZone(box, p, kBorderZone)) return false;
    point->x = TurnBackCoordinate(p.x, box.inf.x, box.sup.x, speed * display.at.x);
    point->z = TurnBackCoordinate(p.z, box.inf.z, box.sup.z, speed * display.at.z);
    point->y = p.y + speed * display.at.y + kTurnBackClimb;
    return true;
}

const char* BattleMessageKey(const gfx::BBox& box, const gfx::Matrix& display) {
    const gfx::V3d p = display.pos;
    if (InZone(box, p, kBorderZone)) return "returntobattle";
    if (!InZone(box, p, kWarningZone)) return nullptr;
    const gfx::V3d centre = gfx::Scale(gfx::Add(box.inf, box.sup), 0.5f);
    // The vector to the centre is not normalised, so the test is mostly whether the plane heads
    // away from the centre or across it.
    return gfx::Dot(gfx::Sub(centre, p), display.at) < kHeadingOutside ? "nearadgeofbattle" : nullptr;
}

bool OutsideLeavingMargin(const gfx::BBox& box, gfx::V3d p) {
    return p.x < box.inf.x - kLeavingMargin || p.x > box.sup.x + kLeavingMargin || p.z < box.inf.z - kLeavingMargin ||
           p.z > box.sup.z + kLeavingMargin;
}

// With the centre at 0 and a point at 5200, the result is 26000.
gfx::V3d ScaledAwayFromCentre(const gfx::BBox& box, gfx::V3d p) {
    const gfx::V3d centre = gfx::Scale(gfx::Add(box.inf, box.sup), 0.5f);
    return gfx::Add(centre, gfx::Scale(gfx::Sub(p, centre), kLeavingScale));
}

}  // namespace game
