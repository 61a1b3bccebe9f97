// Formation flying and escorts: both keep an offset from the leader,
// measured when the command first runs (a leader placed later in the
// mission is not there when the goals are read) with the height
// difference dropped and turned with the leader from then on, and match
// the leader's speed. An escort also turns
// on the other side's nearest plane that comes within its radius of the
// escorted object, and drops the chase when it strays too far.

#include <cmath>

#include "game/ai/pilot_context.h"
#include "game/ai/steering.h"

namespace game {
namespace {

constexpr float kStrayShare = 1.5f;
constexpr float kSlowDownShare = 0.1f, kSlowestThrottle = 0.5f;

// The offset from the leader, kept as it is and read in the leader's frame
// from then on.
void TakeOffset(PilotCommand& command, ITwObject* leader) {
    if (command.offsetTaken) return;
    command.offsetTaken = true;
    const gfx::Matrix* frame = ObjectMatrix(leader);
    if (!frame) return;
    command.point = gfx::Sub(command.point, frame->pos);
    command.point.y = 0;
}

void FollowLeader(PilotContext& c, const PilotCommand& command, ITwObject* leader) {
    const gfx::Matrix* frame = ObjectMatrix(leader);
    if (!frame) return;
    const gfx::V3d o = command.point;
    gfx::V3d point = frame->pos;
    point = gfx::Add(point, gfx::Scale(frame->right, o.x));
    point = gfx::Add(point, gfx::Scale(frame->up, o.y));
    point = gfx::Add(point, gfx::Scale(frame->at, o.z));
    c.SteerTo(point);
    c.AvoidTerrain();
    const float e = gfx::Dot(c.Display().at, ObjectVector(leader, kPropAt)) * ObjectSpeed(leader) - c.body.speed;
    if (e > 1) c.body.throttle = std::fmax(kSlowestThrottle, 1 - kSlowDownShare * e);
    else if (e < -1) c.body.throttle = 1;
}

}  // namespace

bool RunFormation(PilotContext& c, int node) {
    PilotCommand& command = c.pilot.Commands().At(node);
    ITwObject* leader = c.Find(command.target);
    if (!leader) return true;
    TakeOffset(command, leader);
    FollowLeader(c, command, leader);
    return false;
}

bool RunEscort(PilotContext& c, int node) {
    PilotCommand& command = c.pilot.Commands().At(node);
    ITwObject* escorted = c.Find(command.target);
    if (!escorted) return true;
    TakeOffset(command, escorted);
    const gfx::V3d escortedPos = ObjectPosition(escorted);
    const gfx::V3d apart = gfx::Sub(escortedPos, c.Position());
    if (command.firstChild != kNoCommand) {
        if (std::sqrt(gfx::Dot(apart, apart)) > kStrayShare * command.real) c.pilot.Commands().Remove(command.firstChild);
    } else {
        FollowLeader(c, command, escorted);
    }
    const int opposing = (c.core.Part().Groups() & (1 << kGroupAllies)) ? kGroupEnemies : kGroupAllies;
    ITwObject* enemy = c.FindFrom(-opposing, escortedPos);
    if (enemy && c.pilot.Commands().At(node).firstChild == kNoCommand) {
        const gfx::V3d gap = gfx::Sub(ObjectPosition(enemy), escortedPos);
        if (std::sqrt(gfx::Dot(gap, gap)) < command.real) c.PushGunAttack(ObjectIdentifier(enemy), node);
    }
    return false;
}

}  // namespace game
