// The frame limiter on the real clock: 600 game frames at CORVUS_FPS (60
// when unset), each with 2 to 9 ms of work simulated by sleeping, so that
// the waits vary as in a game. Reports the mean frame period (goal: within
// 1% of the limit's period), the worst frame the limiter let go after its
// deadline, the frames whose work alone ran past it, and the processor time
// spent inside the limiter against the wall time it waited (goal: well
// under half a core; the last 1-2 ms of each wait watch the clock, the rest
// sleeps).
//
// No window is needed: the limiter is what paces ShowRaster. `--smoke` paces
// 30 frames only.

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>

#include "bench/smoke.h"
#include "gfx/display/frame_limiter.h"
#include "startup/switches.h"

int main(int argc, char** argv) {
    const bool smoke = bench::TakeSmokeFlag(argc, argv);
    const char* variable = SwitchText("CORVUS_FPS");
    const gfx::FrameLimits limits = gfx::ParseFrameLimits(variable ? variable : "60", nullptr, nullptr, nullptr);
    if (limits.game <= 0) {
        std::fprintf(stderr, "frame_pacing_bench: CORVUS_FPS must be a positive number of frames per second\n");
        return 1;
    }
    const int kFrames = smoke ? 30 : 600;
    gfx::FrameClock& clock = gfx::SystemFrameClock();
    const double ticksPerMs = double(clock.Frequency()) / 1000.0;
    gfx::FrameLimiter limiter(clock, limits, false);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> workMs(2, 9);

    limiter.Pace(gfx::FrameKind::Game);
    const uint64_t first = clock.Now();
    double worstLateMs = 0;
    int overran = 0;
    double waitWallMs = 0;
    std::clock_t waitCpu = 0;
    for (int frame = 1; frame < kFrames; ++frame) {
        SDL_Delay(uint32_t(workMs(random)));
        uint64_t deadline = 0;
        limiter.Deadline(gfx::FrameKind::Game, &deadline);
        const uint64_t before = clock.Now();
        const std::clock_t cpuBefore = std::clock();
        limiter.Pace(gfx::FrameKind::Game);
        waitCpu += std::clock() - cpuBefore;
        const uint64_t after = clock.Now();
        waitWallMs += double(after - before) / ticksPerMs;
        // A frame whose work ran past its deadline is late before the
        // limiter sees it; only frames that waited show its accuracy.
        if (before >= deadline) ++overran;
        else if (after > deadline) worstLateMs = std::max(worstLateMs, double(after - deadline) / ticksPerMs);
    }
    const double meanMs = double(clock.Now() - first) / ticksPerMs / (kFrames - 1);
    const double targetMs = 1000.0 / limits.game;
    const double waitCpuMs = 1000.0 * double(waitCpu) / CLOCKS_PER_SEC;

    std::printf("frames                %d at %d per second\n", kFrames, limits.game);
    std::printf("mean period           %.3f ms (target %.3f ms, %+.2f%%)\n", meanMs, targetMs,
                100.0 * (meanMs - targetMs) / targetMs);
    std::printf("worst late frame      %.3f ms after its deadline (of the frames that waited)\n", worstLateMs);
    std::printf("frames already late   %d (the machine held the work back)\n", overran);
    std::printf("waiting               %.0f ms wall, %.0f ms processor (%.1f%% of a core)\n", waitWallMs, waitCpuMs,
                waitWallMs > 0 ? 100.0 * waitCpuMs / waitWallMs : 0.0);
    return 0;
}
