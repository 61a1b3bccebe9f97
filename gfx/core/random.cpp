// An additive lagged generator (lags 31 and 3) over 31 words, seeded from a
// linear congruence and warmed up by 310 draws. Without an explicit seed
// the first use seeds with 0x9A319039, so an unseeded run and a run seeded
// with that value draw the same sequence.

#include "gfx/core/random.h"

namespace gfx {

namespace {

constexpr uint32_t kDefaultSeed = 0x9A319039u;
constexpr int kWords = 31;

RandomState g_state;
bool g_seeded = false;

}  // namespace

void SeedRandom(uint32_t seed) {
    g_state.words[0] = seed;
    for (int i = 1; i < kWords; ++i) g_state.words[i] = g_state.words[i - 1] * 1103515245u + 12345u;
    g_state.front = 3;
    g_state.rear = 0;
    g_seeded = true;
    for (int i = 0; i < 310; ++i) Random();
}

uint32_t Random() {
    if (!g_seeded) SeedRandom(kDefaultSeed);
    g_state.words[g_state.front] += g_state.words[g_state.rear];
    uint32_t result = g_state.words[g_state.front] >> 1;
    g_state.front = (g_state.front + 1) % kWords;
    g_state.rear = (g_state.rear + 1) % kWords;
    return result;
}

void GetRandomState(RandomState* out) {
    if (!out) return;
    if (!g_seeded) SeedRandom(kDefaultSeed);
    *out = g_state;
}

void SetRandomState(const RandomState* in) {
    if (!in || in->front < 0 || in->front >= kWords || in->rear < 0 || in->rear >= kWords) return;
    g_state = *in;
    g_seeded = true;
}

}  // namespace gfx
