// The game loop's clock with timer time fed by the test: the first two
// frames, the cap on a stall, game speed, the editor's zero step, the free
// camera holding time back, and the weapons' sub-steps.

#include <gtest/gtest.h>

#include <cmath>

#include "game/game_object/step_clock.h"

namespace {

// Holds a clock and counts how often Update calls back into Count, keeping the step length the
// clock had set at the moment of the latest call.
struct Steps {
    game::StepClock clock;
    int count = 0;
    float lastStep = -1;
    // Static so it fits the clock's plain function-pointer callback; the user pointer brings the
    // Steps object back.
    static void Count(void* user) {
        auto* self = static_cast<Steps*>(user);
        ++self->count;
        self->lastStep = self->clock.stepLength;
    }
    // One displayed frame `ms` after the previous one; returns its steps.
    int Frame(int ms, float speed = 1.0f, bool freeCamera = false, bool running = true) {
        const int before = count;
        // Timer time only moves forward, by the frame's gap, before Update consumes it.
        clock.timeMs += ms;
        // Update receives Count with this as its user pointer, so every step it runs during this
        // call raises count.
        clock.Update(freeCamera, running, speed, 0, Count, this);
        // The difference leaves out steps run by earlier frames.
        return count - before;
    }
    // Two frames that each step once with a variable length, so later frames run fixed steps; the
    // first frame's 500 ms go into its zero-length step.
    void PastFirstFrames() {
        Frame(500);
        Frame(16);
    }
};

TEST(StepClock, FirstTwoFramesStepOnceWithAVariableStepTheFirstStandingStill) {
    Steps steps;
    // A 700 ms first frame still runs a single step, and that step has length 0.
    EXPECT_EQ(steps.Frame(700), 1);
    EXPECT_EQ(steps.lastStep, 0.0f);
    EXPECT_FALSE(steps.clock.fixedStep);
    // The second frame's step is its own gap: 40 ms gives 0.04.
    EXPECT_EQ(steps.Frame(40), 1);
    EXPECT_FLOAT_EQ(steps.lastStep, 0.04f);
    // 500 ms gives 15 steps, the same count the one-second stall below gives, so 15 is the cap
    // here.
    EXPECT_EQ(steps.Frame(500), 15) << "fixed stepping from the third frame on";
    EXPECT_TRUE(steps.clock.fixedStep);
    EXPECT_FLOAT_EQ(steps.lastStep, game::kFixedStep);
}

// The second frame's 900 ms at speed 0.5 would scale to 0.45, but the step is held at 0.1 × 0.5 =
// 0.05.
TEST(StepClock, SecondFrameStepIsCappedAtATenthTimesGameSpeed) {
    Steps steps;
    steps.Frame(0);
    steps.Frame(900, 0.5f);
    EXPECT_FLOAT_EQ(steps.lastStep, 0.05f);
}

TEST(StepClock, AFrameOneSecondLateRunsFifteenStepsAndDropsTheRest) {
    Steps steps;
    steps.PastFirstFrames();
    EXPECT_EQ(steps.Frame(1000), 15);
    // Whatever exceeded the 15 steps is dropped, leaving less than one step in the accumulator.
    EXPECT_LT(steps.clock.accumulator, game::kFixedStep);
    // With nothing carried over, a normal 16 ms frame runs at most one step.
    EXPECT_LE(steps.Frame(16), 1) << "nothing of the stall is carried over";
}

TEST(StepClock, GameSpeedScalesTheStepsPerDisplayedFrame) {
    struct Case {
        float speed;
        int expected;
    };
    for (const Case c : {Case{0.5f, 30}, Case{1.0f, 60}, Case{2.0f, 120}}) {
        Steps steps;
        steps.PastFirstFrames();
        // Clearing what the first frames left means the count depends only on the 60 frames below.
        steps.clock.accumulator = 0;
        int total = 0;
        // Gaps repeat as 17, 17, 16 ms, so the 60 frames total 1000 ms; the expected count is 60 ×
        // speed, within one for the fraction left in the accumulator.
        for (int frame = 0; frame < 60; ++frame) total += steps.Frame(frame % 3 == 2 ? 16 : 17, c.speed);
        // 60 frames of 1/60 s are exactly one second of timer time.
        EXPECT_NEAR(total, c.expected, 1) << "speed " << c.speed;
    }
}

TEST(StepClock, HalfSpeedGivesThirtyStepsInSixtyFrames) {
    Steps steps;
    steps.PastFirstFrames();
    steps.clock.accumulator = 0;
    int total = 0;
    for (int frame = 0; frame < 60; ++frame) total += steps.Frame(frame % 3 == 2 ? 16 : 17, 0.5f);
    // At half speed the count is checked exactly, not within one.
    EXPECT_EQ(total, 30);
}

TEST(StepClock, TheEditorStepsOnceWithAZeroStepAndGivesBackTheTime) {
    Steps steps;
    steps.PastFirstFrames();
    // lastTimeMs is the timer time the clock has consumed so far.
    const int consumed = steps.clock.lastTimeMs;
    // running false is the editor path: one step per frame whatever the gap.
    EXPECT_EQ(steps.Frame(300, 1.0f, false, false), 1);
    EXPECT_EQ(steps.lastStep, 0.0f);
    // timeMs is set back to the consumed time, so the 300 ms are never stepped later.
    EXPECT_EQ(steps.clock.timeMs, consumed);
    EXPECT_FALSE(steps.clock.fixedStep);
}

TEST(StepClock, LeavingTheFreeCameraReleasesNoBurstOfSteps) {
    Steps steps;
    steps.PastFirstFrames();
    // With the free camera on, no frame steps, and lastTimeMs keeps up with timeMs, so the 2040 ms
    // pass without being owed.
    for (int frame = 0; frame < 120; ++frame) EXPECT_EQ(steps.Frame(17, 1.0f, true), 0);
    EXPECT_EQ(steps.clock.lastTimeMs, steps.clock.timeMs);
    // Leaving the free camera runs a normal frame's steps, not two seconds' worth.
    EXPECT_LE(steps.Frame(17), 2);
}

TEST(StepClock, WeaponsRunWholeSixtiethsAndKeepTheRest) {
    struct Case {
        float step, remainder;
        int runs;
    };
    // Each case gives a step length, a carried remainder and the whole fixed sub-steps expected
    // from their sum: 0.01 alone runs none, 0.01 plus a 0.01 remainder runs one.
    for (const Case c : {Case{game::kFixedStep, 0, 1}, Case{0.01f, 0, 0}, Case{0.01f, 0.01f, 1}, Case{0.05f, 0, 2}}) {
        game::StepClock clock;
        clock.stepLength = c.step;
        clock.weaponRemainder = c.remainder;
        int runs = 0;
        float seen = 0;
        // The callback is a captureless lambda turned into a function pointer, so its state goes
        // through this struct and the user pointer.
        struct Ctx {
            int* runs;
            float* seen;
            game::StepClock* clock;
        } ctx{&runs, &seen, &clock};
        clock.RunWeaponSteps(
            [](void* user) {
                auto* ctx = static_cast<Ctx*>(user);
                ++*ctx->runs;
                *ctx->seen = ctx->clock->stepLength;
            },
            &ctx);
        EXPECT_EQ(runs, c.runs) << c.step << " + " << c.remainder;
        // seen is only written when a sub-step ran.
        if (runs) {
            EXPECT_FLOAT_EQ(seen, game::kFixedStep);
        }
        // During the sub-steps stepLength reads kFixedStep; afterwards the frame's own length is
        // back.
        EXPECT_EQ(clock.stepLength, c.step) << "restored";
        // Whatever is not a whole sub-step stays as the remainder, from 0 up to, but not
        // including, one fixed step.
        EXPECT_GE(clock.weaponRemainder, 0.0f);
        EXPECT_LT(clock.weaponRemainder, game::kFixedStep);
    }
}

TEST(StepClock, RenderWeightIsTheOffsetInStepsAndOneBeforeFixedStepping) {
    Steps steps;
    steps.Frame(0);
    // Before fixed stepping the render weight is 1.
    EXPECT_EQ(steps.clock.TakeRenderTiming(true).weight, 1.0f);
    steps.Frame(16);
    // The third frame is the first with fixed steps; the weight is then the accumulator's leftover
    // as a fraction of one step.
    steps.Frame(25);
    const auto timing = steps.clock.TakeRenderTiming(true);
    EXPECT_NEAR(timing.weight, steps.clock.accumulator / game::kFixedStep, 1e-5);
    EXPECT_GE(timing.advance, 0.0f);
    // The advance is taken once: a second call in the same frame returns 0.
    EXPECT_EQ(steps.clock.TakeRenderTiming(true).advance, 0.0f) << "the simulated sum is taken once";
}

}  // namespace
