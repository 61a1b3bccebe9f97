// The pilot's simple commands (take-off, flying to and towards points,
// appearing, waiting, the retaliate switch, leaving the world) and the
// context every command runs with: lookups, steering with collision
// avoidance, terrain avoidance and the pushes commands make.

#include <cmath>

#include "game/ai/pilot_context.h"
#include "game/ai/steering.h"
#include "game/game_object/itw_game.h"
#include "gfx/core/world.h"
#include "startup/random.h"

namespace game {
namespace {

// Collision avoidance makes a 1.5-second fly-towards to a point 50 to the side of the other
// plane's track.
constexpr float kAvoidSeconds = 1.5f, kAvoidReach = 50.0f, kAvoidSpread = 2.5f;
constexpr float kTakeOffPitch = -1.0f;
constexpr float kBreakAwayHeight = 150.0f;

// Both helpers check the clump's world first, so calls repeated on every step neither remove nor
// add a clump twice.
void TakeOutOfWorld(gfx::Clump* clump) {
    if (!clump) return;
    if (gfx::World* world = gfx::GetClumpWorld(clump)) gfx::RemoveClump(world, clump);
}

void PutBackInWorld(gfx::Clump* clump, gfx::World* world) {
    if (clump && world && !gfx::GetClumpWorld(clump)) gfx::AddClump(world, clump);
}

void TakePlaneOut(PilotContext& c) {
    TakeOutOfWorld(c.core.Part().Model());
    TakeOutOfWorld(c.core.Shadow());
}

void PutPlaneBack(PilotContext& c) {
    PutBackInWorld(c.core.Part().Model(), c.core.Part().World());
    PutBackInWorld(c.core.Shadow(), c.core.Part().World());
}

// The take-off finishes once its list of sub-commands is empty.
bool RunTakeOff(PilotContext& c, int node) { return c.pilot.Commands().At(node).firstChild == kNoCommand; }

bool RunGroundState(PilotContext& c, int) {
    c.body.state = kPlaneOnGround;
    return true;
}

// Done above cruise speed, or as soon as the flight model reports flying.
bool RunFullThrottle(PilotContext& c, int) {
    c.body.throttle = 1;
    return c.body.speed > c.values.cruiseSpeed || c.body.state == kPlaneFlying;
}

bool RunLiftNose(PilotContext& c, int) {
    c.body.pitch = kTakeOffPitch;
    return c.body.state == kPlaneFlying;
}

// real holds the radius squared, as written by the goal reading or PushFlyTo. Only the horizontal
// distance is tested, so a radius of 40 ends the command inside 1600.
bool RunFlyTo(PilotContext& c, int node) {
    const PilotCommand command = c.pilot.Commands().At(node);
    if (HorizontalDistanceSquared(c.Position(), command.point) < command.real) return true;
    c.SteerTo(command.point);
    c.AvoidTerrain();
    return false;
}

// The timer counts down before the test. With 1.5 seconds and dt 0.5 it reads 1.0, 0.5 and 0.0,
// then -0.5, so the command ends on the fourth step.
bool RunFlyTowards(PilotContext& c, int node) {
    PilotCommand& command = c.pilot.Commands().At(node);
    command.timer -= c.dt;
    if (command.timer < 0) return true;
    const gfx::V3d point = command.point;
    c.SteerTo(point);
    c.AvoidTerrain();
    return false;
}

// Moves the part, the flight position and the display position together, resets the probe points
// and leaves the plane flying at high speed with full throttle, all in one step.
bool RunAppear(PilotContext& c, int node) {
    const gfx::V3d point = c.pilot.Commands().At(node).point;
    c.core.Part().SetProperty(kPropPosition, &point);
    c.body.flight.pos = c.body.display.pos = point;
    c.core.ResetProbePoints();
    c.body.speed = c.values.highSpeed;
    c.body.throttle = 1;
    c.body.state = kPlaneFlying;
    return true;
}

// The command waits, with no time limit, until a live target is within the radius of the point
// horizontally, and then puts the plane back into the world.
bool RunWaitForTarget(PilotContext& c, int node) {
    const PilotCommand command = c.pilot.Commands().At(node);
    ITwObject* target = c.Find(command.target);
    if (!target) return false;
    if (!(HorizontalDistanceSquared(ObjectPosition(target), command.point) < command.real)) return false;
    PutPlaneBack(c);
    return true;
}

bool RunRetaliateOn(PilotContext& c, int) {
    c.pilot.SetRetaliate(true);
    return true;
}

bool RunRetaliateOff(PilotContext& c, int) {
    c.pilot.SetRetaliate(false);
    return true;
}

// The plane is taken out on every step while the timer runs, and is put back once the timer drops
// below zero.
bool RunLeaveFor(PilotContext& c, int node) {
    TakePlaneOut(c);
    PilotCommand& command = c.pilot.Commands().At(node);
    command.timer -= c.dt;
    if (!(command.timer < 0)) return false;
    PutPlaneBack(c);
    return true;
}

bool RunLeaveForGood(PilotContext& c, int) {
    TakePlaneOut(c);
    c.pilot.SetGone();
    return true;
}

// RunNothing never finishes, so its command stays in the list.
bool RunNothing(PilotContext&, int) { return false; }

// A 112 whose 113 still runs leaves the attack to it.
bool RunOuterGunAttack(PilotContext& c, int node) {
    // A 113 still under the 112 leaves the attack to that 113. After the 113 is gone, or when no
    // 113 was ever pushed, the 112 attacks itself.
    if (c.pilot.Commands().At(node).firstChild != kNoCommand) return RunNothing(c, node);
    return RunGunAttack(c, node);
}

struct RunnerRow {
    std::int32_t type;
    CommandRunner run;
};

// A type missing from this table gets null from RunnerFor.
constexpr RunnerRow kRunners[] = {
    {kCmdTakeOff, &RunTakeOff},
    {kCmdGroundState, &RunGroundState},
    {kCmdFullThrottle, &RunFullThrottle},
    {kCmdLiftNose, &RunLiftNose},
    {kCmdFlyTo, &RunFlyTo},
    {kCmdFormation, &RunFormation},
    {kCmdFlyTowards, &RunFlyTowards},
    {kCmdGunAttack, &RunOuterGunAttack},
    {kCmdGunAttackInner, &RunGunAttack},
    {kCmdRocketAttack, &RunRocketAttack},
    {kCmdBombingRun, &RunBombingRun},
    {kCmdAppear, &RunAppear},
    {kCmdWaitForTarget, &RunWaitForTarget},
    {kCmdRetaliateOn, &RunRetaliateOn},
    {kCmdRetaliateOff, &RunRetaliateOff},
    {kCmdEscort, &RunEscort},
    {kCmdLeaveFor, &RunLeaveFor},
    {kCmdLeaveForGood, &RunLeaveForGood},
};

}  // namespace

CommandRunner RunnerFor(std::int32_t type) {
    for (const RunnerRow& row : kRunners)
        if (row.type == type) return row.run;
    return nullptr;
}

// An object without a matrix reads as the origin, and a missing vector property reads as the zero
// vector.
gfx::V3d ObjectPosition(ITwObject* object) {
    const gfx::Matrix* matrix = ObjectMatrix(object);
    return matrix ? matrix->pos : gfx::V3d{0, 0, 0};
}

gfx::V3d ObjectVector(ITwObject* object, std::int32_t property) {
    const auto* vector = static_cast<const gfx::V3d*>(ObjectPointer(object, property));
    return vector ? *vector : gfx::V3d{0, 0, 0};
}

bool IsPlaneObject(ITwObject* object) { return (ObjectTypeFlags(object) & kTypeFlagPlane) != 0; }

ITwObject* PilotContext::Find(std::int32_t target) const { return FindFrom(target, Position()); }

ITwObject* PilotContext::FindFrom(std::int32_t target, gfx::V3d from) const {
    if (!game) return nullptr;
    // A target of zero or below is passed on unchanged to FindNearest with the point `from`; a
    // dead object counts as not found.
    ITwObject* object = target > 0 ? game->FindById(target) : game->FindNearest(target, &from);
    if (!object || object->IsDead()) return nullptr;
    return object;
}

int PilotContext::Random10() { return NextRandom() % 1024; }

std::int32_t PilotContext::FirstType() const {
    const CommandPool& commands = pilot.Commands();
    return commands.Empty() ? 0 : commands.At(commands.First()).type;
}

void PilotContext::SteerTo(gfx::V3d point) {
    const Steering steering = SteerTowards(Display(), point);
    body.bank = steering.bank;
    body.pitch = steering.pitch;
    // Steering is written first, so avoidance only adds a command. It is skipped while the front
    // command is a fly-towards, so a turn already under way pushes no more turns.
    if (FirstType() == kCmdFlyTowards || !game) return;
    const gfx::V3d own = Position();
    ITwObject* nearest = game->FindNearest(-kGroupAllies, &own);
    if (!nearest) return;
    const auto* values = static_cast<const float*>(ObjectPointer(nearest, kPropFlightValues));
    if (!values) return;
    const gfx::V3d offset = gfx::Sub(ObjectPosition(nearest), own);
    // The squared distance is compared with 2.5 x back length x starboard length. For example,
    // lengths of 10 and 6 give 150, which is about 12.2 apart.
    const float spread = kAvoidSpread * values[kFlightBackLength] * values[kFlightStarboardLength];
    if (!(gfx::Dot(offset, offset) < spread)) return;
    const gfx::V3d away = gfx::Cross(ObjectVector(nearest, kPropAt), Display().up);
    PushFlyTowards(gfx::Add(own, gfx::Scale(away, kAvoidReach)), kAvoidSeconds);
}

void PilotContext::AvoidTerrain() { body.pitch = game::AvoidTerrain(Display(), body.altitudeAhead, body.pitch); }

void PilotContext::FireSecondaryOrGuns(int node, float reach, float targetHeight) {
    // Firing fails only for want of rounds: the pause between two releases
    // is no reason to give up on them.
    if (core.OrdnanceType() >= kLoadBombs && core.OrdnanceCount() >= 1) {
        core.Fire(kFireSecondary);
        return;
    }
    // The command is retyped as a 112 with no 113 under it, so RunOuterGunAttack runs the attack
    // directly. The break-away fly-to has radius 40.
    pilot.Commands().At(node).type = kCmdGunAttack;
    const gfx::Matrix& m = Display();
    PushFlyTo({m.pos.x + reach * m.at.x, targetHeight + kBreakAwayHeight, m.pos.z + reach * m.at.z},
              kBreakAwayRadius);
}

void PilotContext::PushFlyTowards(gfx::V3d point, float seconds) {
    PilotCommand command;
    command.type = kCmdFlyTowards;
    command.point = point;
    command.timer = seconds;
    pilot.Push(command);
}

void PilotContext::PushFlyTo(gfx::V3d point, float radius) {
    PilotCommand command;
    command.type = kCmdFlyTo;
    command.point = point;
    // The radius is squared to match the test in RunFlyTo.
    command.real = radius * radius;
    pilot.Push(command);
}

void PilotContext::PushGunAttack(std::int32_t target, int parent) {
    PilotCommand attack;
    attack.type = kCmdGunAttack;
    attack.target = target;
    const int node = pilot.Push(attack, parent);
    // If the 112 was dropped, no 113 is pushed. If only the 113 is dropped, the 112 runs the
    // attack itself.
    if (node == kNoCommand) return;
    attack.type = kCmdGunAttackInner;
    pilot.Push(attack, node);
}

}  // namespace game
