#pragma once
// The generator's own random numbers: a fixed-seed generator (64-bit LCG,
// upper bits out), so that every run writes the same bytes on every
// machine, unlike the standard library's distributions.

#include <cstdint>

namespace demodata {

class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint32_t Next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return std::uint32_t(state_ >> 33);
    }
    // Uniform in [0, 1).
    float Unit() { return float(Next() >> 7) / float(1u << 24); }
    // Uniform in [low, high).
    float Between(float low, float high) { return low + (high - low) * Unit(); }

private:
    std::uint64_t state_;
};

}  // namespace demodata
