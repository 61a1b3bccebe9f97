#include "game/planes/gun_bursts.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// Steps of 1/60 s do not add up to whole seconds in floats: a burst edge
// that falls on a step boundary must not gain or lose that step, and the
// bullet of the last step must not be lost to rounding.
constexpr float kEdgeTolerance = 1e-4f;
constexpr float kOwedTolerance = 1e-3f;

}  // namespace

BurstStep AdvanceBurst(GunBurst& burst, const FlightValues& values, float dt) {
    BurstStep step;
    // The step covers [phase, phase + dt): it fires when it starts inside the burst.
    if (burst.phase < values.fireOn - kEdgeTolerance) {
        step.firing = true;
        burst.owed += dt;
    }
    burst.phase += dt;
    if (values.burstCycle > 0 && burst.phase >= values.burstCycle - kEdgeTolerance)
        burst.phase = std::max(0.0f, burst.phase - values.burstCycle);
    if (!(values.fireRate > 0)) return step;
    step.bullets = int(burst.owed * values.fireRate + kOwedTolerance);
    if (step.bullets > 0) burst.owed = std::max(0.0f, burst.owed - float(step.bullets) / values.fireRate);
    return step;
}

}  // namespace game
