// The AI pilot (part of module twopplane): every TwAiPlane carries one.
//
// At Init the plane's mission goals become a command list (goal_commands.h)
// in a fixed pool of nodes (pilot_commands.h). Each step, before the
// plane's own step, the pilot walks the list: the first command runs and,
// while it is not finished, its first sub-command, and so on down; the
// first one that finishes goes with its sub-commands and ends the walk.
// The commands (pilot_moves.cpp, attacks.cpp, bombing_run.cpp, escort.cpp)
// write the bank angle, pitch command and throttle the flight model reads.
// After the walk come the border turn-back, the bank-rate limit, the
// recent-damage decay, roaming and leaving the world (battle_area.h).
//
// Hits make the pilot retaliate or jink and tell the attacker (event 257),
// which breaks away from a friend it hit. A player's plane gets no goal
// commands: its pilot only turns it back from the world's edge and draws
// the battle-area messages. A plane shot down (spinning, state 2) or
// destroyed has no pilot: the flight model's spin is left alone.
//
// Called by TwAiPlane (tw_plane.cpp); owns only its command pool.

#include "game/ai/ai_pilot.h"

#include <algorithm>
#include <cmath>

#include "game/ai/battle_area.h"
#include "game/ai/goal_commands.h"
#include "game/ai/pilot_context.h"
#include "game/ai/steering.h"
#include "game/game_object/itw_game.h"
#include "game/settings/language.h"
#include "gfx/core/world.h"
#include "startup/log.h"

namespace game {
namespace {

constexpr float kHitJinkSeconds = 0.5f, kHitJinkReach = 50.0f, kHitJinkSpread = 0.9765625f;
constexpr float kFriendBreakSeconds = 1.0f, kFriendBreakReach = 1023.0f, kFriendBreakCentre = 512.0f;
constexpr float kRoamRadius = 100.0f;
constexpr std::int32_t kMessageHeight = 160;

PilotContext ContextFor(PlaneCore& core, AiPilot& pilot) {
    return PilotContext{core, pilot, core.Body(), core.Settings().flight, core.Part().Game(),
                        core.Part().Landscape(), core.Part().StepLength()};
}

const gfx::BBox* WorldBoxOf(PlaneCore& core) {
    gfx::World* world = core.Part().World();
    return world ? gfx::GetWorldBox(world) : nullptr;
}

}  // namespace

int AiPilot::Push(const PilotCommand& command, int parent) {
    const int node = commands_.PushFront(parent, command);
    if (node == kNoCommand && !overflowLogged_) {
        overflowLogged_ = true;
        PortLog("AI pilot: plane %d: command list full (%d), command %d dropped", identifier_, CommandPool::kCapacity,
                command.type);
    }
    return node;
}

void AiPilot::Init(PlaneCore& core) {
    commands_.Clear();
    retaliate_ = left_ = gone_ = overflowLogged_ = false;
    giveUpTime_ = recentDamage_ = 0;
    previousBank_ = core.Body().bank;
    identifier_ = core.Part().Identifier();
    if (core.IsPlayer()) return;
    const GoalReading reading = BuildCommandsFromGoals(core.Goals(), commands_);
    giveUpTime_ = reading.giveUpTime;
    if (reading.skipped > 0)
        PortLog("AI pilot: plane %d: %d goals with numbers that are not finite passed over", identifier_,
                reading.skipped);
}

void AiPilot::Update(PlaneCore& core) {
    const int state = core.Body().state;
    if (!active_ || state == kPlaneSpinning || state == kPlaneDestroyed) return;
    const float dt = core.Part().StepLength();
    RunList(core, dt);
    AfterList(core, dt);
}

void AiPilot::RunList(PlaneCore& core, float dt) {
    PilotContext context = ContextFor(core, *this);
    context.dt = dt;
    int node = commands_.First();
    while (node != kNoCommand) {
        const CommandRunner run = RunnerFor(commands_.At(node).type);
        if (run && run(context, node)) {
            commands_.Remove(node);
            return;
        }
        node = commands_.At(node).firstChild;
    }
}

void AiPilot::AfterList(PlaneCore& core, float dt) {
    FlightBody& body = core.Body();
    const gfx::BBox* box = WorldBoxOf(core);
    if (box && commands_.Empty()) {
        gfx::V3d point;
        if (BorderTurnBackPoint(*box, body.display, body.speed, &point)) {
            PilotContext context = ContextFor(core, *this);
            context.PushFlyTowards(point, kBorderTurnSeconds);
        }
    }
    const bool player = core.IsPlayer();
    if (!player) body.bank = LimitBankRate(body.bank, previousBank_, core.Settings().flight.highRoll, dt);
    previousBank_ = body.bank;
    recentDamage_ = std::max(0.0f, recentDamage_ - dt);
    if (player) return;
    if (box && commands_.Empty()) {
        PilotContext context = ContextFor(core, *this);
        const gfx::BBox& b = *box;
        // One random value per coordinate, x then y then z.
        const float rx = float(PilotContext::Random10()), ry = float(PilotContext::Random10()),
                    rz = float(PilotContext::Random10());
        const gfx::V3d point = {b.inf.x + (b.sup.x - b.inf.x) * rx / 1023.0f,
                                b.inf.y + (b.sup.y - b.inf.y) * ry / 1023.0f,
                                b.inf.z + (b.sup.z - b.inf.z) * rz / 1023.0f};
        context.PushFlyTo(point, kRoamRadius);
    }
    LeaveWhenOutside(core);
}

void AiPilot::LeaveWhenOutside(PlaneCore& core) {
    const gfx::BBox* box = WorldBoxOf(core);
    if (left_ || !box) return;
    FlightBody& body = core.Body();
    if (!OutsideLeavingMargin(*box, body.display.pos)) return;
    body.throttle = 0;
    left_ = true;
    body.flight.pos = body.display.pos = ScaledAwayFromCentre(*box, body.display.pos);
    core.ResetProbePoints();
}

void AiPilot::BeforeDamage(PlaneCore& core, float amount, std::int32_t attacker) {
    if (std::isfinite(amount)) recentDamage_ += amount;
    if (attacker == 0) return;
    PilotContext context = ContextFor(core, *this);
    ITwObject* hitter = attacker > 0 ? context.Find(attacker) : nullptr;
    if (!commands_.Empty()) {
        if (retaliate_) {
            if (hitter && !context.SharesGroupWith(ObjectInt(hitter, kPropGroups)) &&
                context.FirstType() != kCmdGunAttack)
                context.PushGunAttack(attacker);
        } else if (context.FirstType() != kCmdFlyTowards) {
            const gfx::Matrix& m = core.Body().display;
            gfx::V3d point = gfx::Add(m.pos, gfx::Scale(m.at, kHitJinkReach));
            float* coordinate[3] = {&point.x, &point.y, &point.z};
            const float right[3] = {m.right.x, m.right.y, m.right.z};
            for (int i = 0; i < 3; ++i)
                *coordinate[i] += (float(PilotContext::Random10()) * kHitJinkSpread - 1) * right[i];
            context.PushFlyTowards(point, kHitJinkSeconds);
        }
    }
    if (hitter) {
        InputEvent event = {};
        event.kind = kEventFriendlyHit;
        event.data = std::uint32_t(core.Part().Groups());
        hitter->HandleEvent(&event);
    }
}

void AiPilot::AfterDamage(PlaneCore& core) {
    if (core.Part().DamageTaken() >= core.Part().Endurance()) commands_.Clear();
}

void AiPilot::HandleEvent(PlaneCore& core, const InputEvent& event) {
    if (event.kind != kEventFriendlyHit || event.size != 0) return;
    PilotContext context = ContextFor(core, *this);
    if (!context.SharesGroupWith(std::int32_t(event.data)) || commands_.Empty() ||
        context.FirstType() == kCmdFlyTowards)
        return;
    const gfx::Matrix& m = core.Body().display;
    gfx::V3d point = gfx::Add(m.pos, gfx::Scale(m.at, kFriendBreakReach));
    float* coordinate[3] = {&point.x, &point.y, &point.z};
    const float up[3] = {m.up.x, m.up.y, m.up.z}, right[3] = {m.right.x, m.right.y, m.right.z};
    for (int i = 0; i < 3; ++i) {
        const float r1 = float(PilotContext::Random10()), r2 = float(PilotContext::Random10());
        *coordinate[i] += (r1 - kFriendBreakCentre) * up[i] + (r2 - kFriendBreakCentre) * right[i];
    }
    context.PushFlyTowards(point, kFriendBreakSeconds);
}

std::int32_t AiPilot::IsDead(PlaneCore& core) const {
    if (gone_) return kPilotGone;
    if (left_ && (core.Part().Groups() & (1 << kGroupEnemies))) return kPilotLeft;
    return core.IsDead();
}

void AiPilot::DrawBattleMessages(PlaneCore& core) const {
    ITwGame* game = core.Part().Game();
    const gfx::BBox* box = WorldBoxOf(core);
    if (!core.IsPlayer() || !game || !box) return;
    const char* key = BattleMessageKey(*box, core.Body().display);
    if (key) game->DrawCentredText(kMessageHeight, GameString(key).c_str());
}

}  // namespace game
