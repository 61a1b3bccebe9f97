// The game loop's fixed-step clock (see step_clock.h).

#include "game/game_object/step_clock.h"

#include <algorithm>

namespace game {

void StepClock::Update(bool freeCamera, bool running, float gameSpeed, float undeliveredMs, StepFn step, void* user) {
    // While the free camera is on, lastTimeMs catches up to timeMs, so time that passed is never
    // stepped later.
    if (freeCamera) {
        lastTimeMs = timeMs;
        return;
    }
    // When not running, one zero-length step is taken, and timeMs is pulled back so the time that
    // arrived is discarded.
    if (!running) {
        accumulator = 0;
        fixedStep = false;
        stepLength = 0;
        timeMs = lastTimeMs;
        step(user);
        return;
    }
    // Timer milliseconds become seconds here: 17 ms gives 0.017 s.
    const float elapsed = static_cast<float>(timeMs - lastTimeMs) * 0.001f;
    if (frameCounter < 2) {
        // The first frames of a mission carry its load time: a variable step
        // of at most 0.1 s, the very first one standing still.
        accumulator = 0;
        fixedStep = false;
        stepLength = std::min(elapsed, 0.1f) * gameSpeed;
        lastTimeMs = timeMs;
        frameCounter += 1;
        // The very first frame steps 0. The second steps min(elapsed, 0.1) × gameSpeed; for
        // example, a 2 s load at speed 1 gives 0.1.
        if (frameCounter < 2) stepLength = 0;
        step(user);
        return;
    }
    accumulator += elapsed * gameSpeed;
    lastTimeMs = timeMs;
    // The cap means one update runs at most 15 fixed steps, however long the stall was.
    accumulator = std::min(accumulator, kMaxAccumulated);
    fixedStep = true;
    while (accumulator >= kFixedStep) {
        accumulator -= kFixedStep;
        simulatedSinceRender += kFixedStep;
        stepLength = kFixedStep;
        frameCounter += 1;
        step(user);
    }
    // The leftover, which is under one step, plus at most 1 ms of undelivered time, is what
    // interpolation uses.
    renderOffset = accumulator + std::min(0.001f, undeliveredMs * 0.001f) * gameSpeed;
}

void StepClock::RunWeaponSteps(StepFn weaponStep, void* user) {
    const float kept = stepLength;
    // Leftover time carries across calls. A variable step of 0.025 runs one weapon step and
    // carries about 0.0083, and a later fixed step of 1/60 then gives 0.025 again.
    float left = stepLength + weaponRemainder;
    stepLength = kFixedStep;
    while (left >= kFixedStep) {
        weaponStep(user);
        left -= kFixedStep;
    }
    weaponRemainder = std::max(0.0f, left);
    stepLength = kept;
}

StepClock::RenderTiming StepClock::TakeRenderTiming(bool interpolate) {
    RenderTiming timing;
    const float simulated = simulatedSinceRender;
    simulatedSinceRender = 0;
    if (fixedStep && interpolate) {
        // The advance is the change in render offset plus the time simulated since the last
        // render. It is clamped at 0 when the offset shrinks by more than was simulated.
        timing.advance = std::max(0.0f, renderOffset - previousRenderOffset + simulated);
        previousRenderOffset = renderOffset;
    } else {
        previousRenderOffset = 0;
        timing.advance = simulated;
    }
    timing.weight = fixedStep ? renderOffset / kFixedStep : 1.0f;
    return timing;
}

}  // namespace game
