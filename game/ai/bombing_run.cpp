// The bombing run: hold 140 to 160 above the target, line up, and release
// when the point where a bomb would land (the plane's velocity and the
// weapons' own bomb gravity) lies on the target; overflying it starts a
// wide turn for the next pass.

#include <cmath>

#include "game/ai/pilot_context.h"
#include "game/ai/steering.h"

namespace game {
namespace {

constexpr float kRunHigh = 160.0f, kRunLow = 140.0f;
constexpr float kLinedUp = 0.9f, kRunRange = 600.0f, kReleaseMiss = 30.0f;
constexpr float kOverTarget = 20.0f, kTurnReach = 300.0f;
constexpr float kBombBreakAwayReach = 200.0f;

}  // namespace

bool RunBombingRun(PilotContext& c, int node) {
    ITwObject* target = c.Find(c.pilot.Commands().At(node).target);
    if (!target) return true;
    const gfx::Matrix& m = c.Display();
    const gfx::V3d targetPos = ObjectPosition(target);
    const float h = m.pos.y - targetPos.y;
    const gfx::V3d d = HorizontalUnit(gfx::Sub(targetPos, m.pos));
    const float distance = HorizontalDistance(targetPos, m.pos);
    const float a = gfx::Dot(d, m.at);
    float r = gfx::Dot(d, m.right);
    if (a < 0) r = r >= 0 ? 1.0f : -1.0f;
    c.body.bank = -90.0f * r;
    if (h > kRunHigh) c.body.pitch = -1;
    else if (h < kRunLow) c.body.pitch = 1;

    if (a > kLinedUp && distance < kRunRange) {
        // Bombs leave with the plane's velocity (the flight model's forces,
        // not its speed along the nose), so the aim follows that.
        const gfx::V3d impact = BombImpactPoint(m.pos, c.body.velocity, h);
        const gfx::V3d miss = gfx::Sub(targetPos, impact);
        if (gfx::Dot(miss, miss) < kReleaseMiss * kReleaseMiss) c.FireSecondaryOrGuns(node, kBombBreakAwayReach, targetPos.y);
    }
    if (distance < kOverTarget)
        c.PushFlyTo({m.pos.x + (h + kTurnReach) * m.at.x, m.pos.y, m.pos.z + (h + kTurnReach) * m.at.z},
                    kBreakAwayRadius);
    c.AvoidTerrain();
    return false;
}

}  // namespace game
