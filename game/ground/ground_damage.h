#pragma once
// What a ground object's damage shows: the stage its damage reaches, the
// fire glow of its wreck from the model's bounds, and the effects and
// sounds of a hit or of its destruction. The effects go through a table
// of calls so that tests can record them. See ground_damage.cpp.

#include "gfx/core/types.h"

namespace game {

// The stage shown at `damage`: damage / endurance x (count - 1), at most
// the last. An endurance of 0 or below shows the last stage once damaged.
int GroundStage(float damage, float endurance, int stageCount);

struct WreckLight {
    float height = 0;
    float radius = 0;
    float intensity = 0;
};
// The glow over a wreck whose model bounds have centre `centre` and
// half-size `half`, standing at height `groundY`.
WreckLight WreckLightFor(const gfx::V3d& centre, const gfx::V3d& half, float groundY);

// The effects service as ground objects and vehicles use it.
struct GroundEffectCalls {
    void (*smokeBurst)(const gfx::V3d& position, float size);
    void (*wreckSmoke)(const gfx::V3d& position, float size);
    void (*softWreckSmoke)(const gfx::V3d& position, float size);
    void (*setWreckLight)(float height, float radius, float intensity);
    void (*explosionLight)(const gfx::V3d& position, float size);
    int (*loadEffect)(const char* path, int count);
    void (*playEffect)(int index, const gfx::V3d& position, float volume);
};
// The real service unless a test has put its own in place.
const GroundEffectCalls& GroundEffects();
// Null puts the real service back.
void UseGroundEffects(const GroundEffectCalls* calls);

inline constexpr float kGroundHitVolume = 0.75f;

// A destroyed object at `position` (its ground height `groundY`):
// the smoke column (with its glow from the model bounds unless soft),
// burst and light of 0.03 x endurance, the explosion sound at full volume.
struct GroundDestruction {
    gfx::V3d position{};
    bool soft = false;
    bool hasBounds = false;
    gfx::V3d boundsCentre{}, boundsHalf{};
    float endurance = 0;
    int explosionSound = -1;
};
void ShowGroundDestruction(const GroundDestruction& destruction);

}  // namespace game
