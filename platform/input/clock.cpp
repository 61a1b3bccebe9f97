// The input device's clocks. See clock.h.

#include "platform/input/clock.h"

#include <SDL.h>

namespace port::input {
namespace {

std::uint64_t (*g_testClock)() = nullptr;

}  // namespace

std::uint64_t TimerMicroseconds() {
    if (g_testClock) return g_testClock();
    const std::uint64_t counter = SDL_GetPerformanceCounter();
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    // Split so that counter x 10^6 cannot overflow.
    return counter / frequency * 1000000u + counter % frequency * 1000000u / frequency;
}

std::uint64_t ScriptMilliseconds() { return g_testClock ? g_testClock() / 1000u : SDL_GetTicks64(); }

void SetInputClockForTests(std::uint64_t (*microseconds)()) { g_testClock = microseconds; }

}  // namespace port::input
