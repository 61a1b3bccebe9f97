#pragma once
// What one command of the pilot works with during a step: the plane, its
// body and flight values, the game's lookups, the pilot and the step
// length; and the command handlers by type. Shared by the files that run
// the commands (pilot_moves.cpp, attacks.cpp, bombing_run.cpp, escort.cpp).

#include <cstdint>

#include "game/ai/ai_pilot.h"
#include "game/planes/plane_core.h"

struct ITwLandscape;

namespace game {

constexpr float kBreakAwayRadius = 40.0f;

struct PilotContext {
    PlaneCore& core;
    AiPilot& pilot;
    FlightBody& body;
    const FlightValues& values;
    ITwGame* game;
    ITwLandscape* landscape;
    float dt;

    const gfx::Matrix& Display() const { return body.display; }
    gfx::V3d Position() const { return body.display.pos; }
    // A live object: target > 0 by identifier, else the nearest of group
    // -target from this plane (or from `from`).
    ITwObject* Find(std::int32_t target) const;
    ITwObject* FindFrom(std::int32_t target, gfx::V3d from) const;
    bool SharesGroupWith(std::int32_t groups) const { return (core.Part().Groups() & groups) != 0; }
    // A 10-bit value from the game's random source.
    static int Random10();
    // Steering to the point, then the collision avoidance of group 8.
    void SteerTo(gfx::V3d point);
    void AvoidTerrain();
    // Pushes a timed fly-towards (96) on the top list.
    void PushFlyTowards(gfx::V3d point, float seconds);
    void PushFlyTo(gfx::V3d point, float radius);
    // A gun attack (112 with its 113) on `target` under `parent`.
    void PushGunAttack(std::int32_t target, int parent = kNoCommand);
    std::int32_t FirstType() const;
    // Releases a bomb or rocket; with none left the command becomes a gun
    // attack after a break-away `reach` ahead, 150 above the target.
    void FireSecondaryOrGuns(int node, float reach, float targetHeight);
};

// Runs one command; true when it is finished.
using CommandRunner = bool (*)(PilotContext& context, int node);
// The runner of a type; null for types the pilot passes over.
CommandRunner RunnerFor(std::int32_t type);

bool RunGunAttack(PilotContext& context, int node);
bool RunRocketAttack(PilotContext& context, int node);
bool RunBombingRun(PilotContext& context, int node);
bool RunFormation(PilotContext& context, int node);
bool RunEscort(PilotContext& context, int node);

// Object helpers the commands share.
gfx::V3d ObjectPosition(ITwObject* object);
gfx::V3d ObjectVector(ITwObject* object, std::int32_t property);
bool IsPlaneObject(ITwObject* object);

}  // namespace game
