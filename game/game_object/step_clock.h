#pragma once
// The game loop's clock: game time from timer events turned into whole
// 1/60 s simulation steps (two variable first frames, game speed, the
// 0.25 s cap), the weapons' sub-step remainder and the render offset the
// interpolation uses. No objects: the game hands it a callback per step.

#include <cstdint>

namespace game {

inline constexpr float kFixedStep = 1.0f / 60.0f;
inline constexpr float kMaxAccumulated = 0.25f;

struct StepClock {
    std::int32_t timeMs = 0;      // game time received from timer events
    std::int32_t lastTimeMs = 0;  // what the last update consumed
    float stepLength = 0;         // what every object reads for the current step
    float frameCounter = 0;       // simulation steps of this mission ("game frame")
    float weaponRemainder = 0;    // "stepRemainder"
    float accumulator = 0;
    bool fixedStep = false;
    float simulatedSinceRender = 0;
    float renderOffset = 0;
    float previousRenderOffset = 0;

    // Runs the steps one displayed frame owes: none while the free camera
    // stands (nothing piles up for later), one zero step in the editor, else
    // as described above. `undeliveredMs` is the part of a millisecond the
    // timer has measured but not yet sent.
    using StepFn = void (*)(void* user);
    void Update(bool freeCamera, bool running, float gameSpeed, float undeliveredMs, StepFn step, void* user);

    // The weapons' sub-steps of exactly 1/60 s within the current step;
    // stepLength reads 1/60 during each and is restored after.
    void RunWeaponSteps(StepFn weaponStep, void* user);

    // What Render hands the rendering layer: the rendered time advance and
    // the interpolation weight.
    struct RenderTiming {
        float advance = 0;
        float weight = 1.0f;
    };
    RenderTiming TakeRenderTiming(bool interpolate);

    // A new mission (or a restart): the variable first frames again; game
    // time and what was consumed of it stay.
    void Restart() {
        frameCounter = 0;
        accumulator = 0;
        fixedStep = false;
    }
};

}  // namespace game
