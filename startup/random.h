#pragma once
// The game's random source.

#include <cstdint>

// A 15-bit linear congruential generator: state = state * 214013 + 2531011
// (mod 2^32), result (state >> 16) & 0x7FFF.
class PortRandom {
public:
    explicit PortRandom(uint32_t seed = 1) : state_(seed) {}
    int Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }

private:
    uint32_t state_;
};

// The process-wide generator, started at 1 and never reseeded; 0..32767.
// Main thread only.
int NextRandom();
