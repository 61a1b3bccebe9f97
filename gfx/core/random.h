#pragma once
// The rendering layer's random generator. See random.cpp.

#include <cstdint>

namespace gfx {

struct RandomState {
    uint32_t words[31];
    int front;
    int rear;
};

// 31-bit unsigned.
uint32_t Random();
void SeedRandom(uint32_t seed);
void GetRandomState(RandomState* out);
void SetRandomState(const RandomState* in);

}  // namespace gfx
