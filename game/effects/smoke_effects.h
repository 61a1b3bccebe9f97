#pragma once
// Smoke bursts and wreck smoke columns: two fixed pools whose puffs are
// regenerated from a seed every frame into one sprite list. See
// smoke_effects.cpp.

#include <array>
#include <cstdint>

#include "game/effects/transient_lights.h"
#include "gfx/core/immediate.h"
#include "gfx/core/types.h"

namespace game {

inline constexpr int kMaxBursts = 40;
inline constexpr int kMaxColumns = 400;
inline constexpr int kMaxSmokeVertices = 10000;
// Bursts farther than this are never drawn.
inline constexpr float kBurstDrawDistance = 600.0f;

struct BurstEffect {
    std::uint32_t seed = 0;
    gfx::V3d origin{};
    float size = 1;  // 1 ... 2
    float age = 0;
};

struct ColumnEffect {
    std::uint32_t seed = 0;
    gfx::V3d origin{};
    float size = 1;
    float rise = 0;    // speed of the plume
    float period = 1;  // seconds for a puff to climb the whole plume
    float age = 0;     // starts at -period: the plume grows in
    bool glow = false;
    float glowHeight = 6, glowRadius = 80, glowIntensity = 1;
};

// One drawing view: where the camera is, its axes and its far distance.
struct EffectView {
    gfx::V3d position{};
    gfx::V3d right{}, up{}, at{};
    float farDistance = 0;
};

// Camera-facing puff triangles waiting for the one draw.
class SmokeSprites {
public:
    SmokeSprites();
    // False (and nothing added) once the list is full.
    bool Add(const EffectView& view, const gfx::V3d& centre, float halfSize, float r, float g, float b, float a);
    void Clear() { count_ = 0; }
    int vertexCount() const { return count_; }
    const gfx::Im3DVertex* vertices() const { return vertices_.data(); }
    const std::uint16_t* indices() const { return indices_.data(); }

private:
    std::array<gfx::Im3DVertex, kMaxSmokeVertices> vertices_{};
    std::array<std::uint16_t, kMaxSmokeVertices> indices_{};
    int count_ = 0;
};

// A pool with a free list and a live list; when no entry is free, a random
// live one is taken over.
template <class Effect, int kCapacity>
class EffectPool {
public:
    EffectPool() { Reset(); }
    void Reset();
    // A fresh or taken-over entry, already on the live list.
    Effect& Take();
    // Live entry `n` back to the free list (live order may change).
    void Free(int n);
    int liveCount() const { return liveCount_; }
    Effect& live(int n) { return items_[std::size_t(live_[std::size_t(n)])]; }
    const Effect& live(int n) const { return items_[std::size_t(live_[std::size_t(n)])]; }

private:
    std::array<Effect, kCapacity> items_{};
    std::array<int, kCapacity> free_{};
    std::array<int, kCapacity> live_{};
    int freeCount_ = 0;
    int liveCount_ = 0;
};

class SmokeEffects {
public:
    // Budgets from the effects detail; every burst and column freed.
    void Reset(float effectsDetail);
    void StartBurst(const gfx::V3d& position, float size);
    void StartColumn(const gfx::V3d& position, float size, bool glow);
    void SetLastColumnLight(float height, float radius, float intensity);

    // Ages every effect by dt (once per displayed frame).
    void Age(float dt);
    // The glows of the burning columns.
    void AppendGlows(FrameLightList& list, float clock) const;
    // Shares the budgets among the effects in view and adds their puffs.
    void Draw(const EffectView& view, SmokeSprites& sprites);

    // Puffs of one effect with a given budget (drawing is pure: the same
    // effect at the same age gives the same sprites).
    static int DrawBurst(const BurstEffect& burst, int budget, const EffectView& view, SmokeSprites& sprites);
    static int DrawColumn(const ColumnEffect& column, int budget, const EffectView& view, SmokeSprites& sprites);

    const EffectPool<BurstEffect, kMaxBursts>& bursts() const { return bursts_; }
    const EffectPool<ColumnEffect, kMaxColumns>& columns() const { return columns_; }

private:
    EffectPool<BurstEffect, kMaxBursts> bursts_;
    EffectPool<ColumnEffect, kMaxColumns> columns_;
    ColumnEffect* lastColumn_ = nullptr;
    float burstBudget_ = 0;
    float columnBudget_ = 0;
};

}  // namespace game
