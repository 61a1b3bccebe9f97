#pragma once
// The input device's clocks: the timer device's performance counter and the
// script's milliseconds since SDL started. Tests put their own clock in.

#include <cstdint>

namespace port::input {

// Microseconds on the timer device's counter.
std::uint64_t TimerMicroseconds();
// Milliseconds since SDL started, for script event times.
std::uint64_t ScriptMilliseconds();

// Replaces both clocks with one that gives microseconds (the script then
// reads it divided by 1000); null restores SDL's clocks.
void SetInputClockForTests(std::uint64_t (*microseconds)());

}  // namespace port::input
