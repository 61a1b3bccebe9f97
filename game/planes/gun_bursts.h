#pragma once
// The guns fire in bursts: `fireon` seconds of fire, then `fireoff`
// seconds of pause, repeating while the trigger is held.

#include "game/planes/plane_settings.h"

namespace game {

struct GunBurst {
    float phase = 0;  // seconds into the current burst cycle
    float owed = 0;   // firing time not yet turned into bullets
};

struct BurstStep {
    int bullets = 0;
    bool firing = false;  // inside the burst: the gun loop plays
};

// One step with the trigger held.
BurstStep AdvanceBurst(GunBurst& burst, const FlightValues& values, float dt);

}  // namespace game
