// Smoke bursts (explosions) and wreck smoke columns. Neither keeps puffs:
// each drawn frame regenerates every puff from the effect's seed and age
// with a private random source, so drawing never disturbs the game's own
// random sequence and two views see the same smoke. A per-frame sprite
// budget, from the effects detail, is shared among the effects in view by
// distance; the puffs go into one list of camera-facing triangles that
// effects_frame.cpp draws in one call.

#include "game/effects/smoke_effects.h"

#include <algorithm>
#include <cmath>

#include "gfx/core/matrix.h"
#include "startup/random.h"

namespace game {
namespace {

// Age frees a burst once its age passes this, and DrawBurst draws nothing beyond it; age is the
// sum of the dt values Age is given.
constexpr float kBurstLifetime = 10.0f;
constexpr float kBurstFall = -15.0f;  // height += kBurstFall x t^2
// Glow sprites drop by kGlowFall x ((2 tau)^2 + age^2), so they fall faster than the head on the
// kBurstFall path.
constexpr float kGlowFall = 7.5f;
// Head, trail step and trail colours: red, green, blue, alpha.
constexpr float kHeadColour[4] = {0.1f, 0.1f, 0.1f, 0.9f};
constexpr float kTrailColour[4] = {0.9f, 0.6f, 0.4f, 0.8f};
// Trail step k adds k x kTrailStep to each channel: at k = 3 red is 0.9 - 0.24 = 0.66 and alpha is
// 0.8 - 0.15 = 0.65.
constexpr float kTrailStep[4] = {-0.08f, -0.08f, -0.05f, -0.05f};
// AppendGlows scales this by Flicker and glowIntensity, so its components above 1 still give a
// bright light after the flicker dims it.
constexpr gfx::V3d kGlowColour = {1.8f, 0.8f, 0.24f};
// Round r of DrawColumn samples 2^r phases, so ten rounds give at most 1 + 2 + ... + 512 = 1023
// puffs per column.
constexpr int kColumnRounds = 10;
// Bounds a puff count from an absurd effects detail before it becomes an int.
constexpr float kMostPuffsPerEffect = 1e6f;

// Values in [0, 1) in steps of 1/1024, taken from the remainder of Next() mod 1024.
float UnitFrom(PortRandom& random) { return float(random.Next() % 1024) / 1024.0f; }

// StartBurst and StartColumn drop any NaN or infinite position rather than storing it.
bool FiniteSmokePosition(const gfx::V3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Shape from the burst size (1 to 2). At s = 1: base 2, growth 0.5, spacing 0.15, 20 puffs, trail
// 5 and weight int(5 x 1.5 x 20) = 150. At s = 2: 40 puffs, trail 6 and weight 360.
struct BurstShape {
    float base, growth, spacing;
    int puffs, trail;
    explicit BurstShape(float s)
        : base(2 * s), growth(0.5f * s), spacing(0.15f * s), puffs(int(20 * s)), trail(int(s + 4)) {}
    int weight() const { return int(float(trail) * 1.5f * float(puffs)); }
};

// A ballistic path: origin + velocity x t, then a drop of 15 t^2, so at t = 2 the puff is 60 below
// its straight line.
gfx::V3d BurstPuffAt(const gfx::V3d& origin, const gfx::V3d& velocity, float t) {
    gfx::V3d at = gfx::Add(origin, gfx::Scale(velocity, t));
    at.y += kBurstFall * t * t;
    return at;
}

// Truncates scale x share to an int. The cap keeps the float-to-int conversion in range.
int PuffBudget(float scale, float share) { return int(std::min(scale * share, kMostPuffsPerEffect)); }

// Returns 0 for an effect behind the camera plane or not nearer than limit (NaN distances fail the
// test too). Otherwise the share falls linearly with distance: far 1000, distance 250, weight 150
// gives 750 x 150 x 2 / 1000 = 225.
float SmokeShare(const EffectView& view, const gfx::V3d& origin, float limit, int weight) {
    const gfx::V3d offset = gfx::Sub(origin, view.position);
    if (gfx::Dot(offset, view.at) <= 0) return 0;
    const float distance = std::sqrt(gfx::Dot(offset, offset));
    if (!(distance < limit)) return 0;
    return (view.farDistance - distance) * float(weight) * 2.0f / view.farDistance;
}

}  // namespace

// Each puff is three vertices of its own, so the index list is just 0, 1, 2, ... and is set once
// here.
SmokeSprites::SmokeSprites() {
    for (int i = 0; i < kMaxSmokeVertices; ++i) indices_[std::size_t(i)] = std::uint16_t(i);
}

// Refuses without writing anything once three more vertices would pass kMaxSmokeVertices, so the
// list holds at most 3333 puffs. Each channel is clamped and rounded into one byte of an ARGB word
// (0.5 becomes 128). The one triangle has its legs on the right and bottom edges of the square of
// half-size h, and its long side touches the top-left corner, so the square lies inside it.
bool SmokeSprites::Add(const EffectView& view, const gfx::V3d& centre, float h, float r, float g, float b, float a) {
    if (count_ + 3 > kMaxSmokeVertices) return false;
    auto byte = [](float c) { return std::uint32_t(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); };
    const std::uint32_t colour = byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
    const gfx::V3d right = gfx::Scale(view.right, h);
    const gfx::V3d up = gfx::Scale(view.up, h);
    const gfx::V3d normal = {0, 0, 0};
    gfx::Im3DVertex* v = &vertices_[std::size_t(count_)];
    v[0] = {gfx::Sub(gfx::Sub(centre, gfx::Scale(right, 3)), up), normal, colour, -1, 1};
    v[1] = {gfx::Sub(gfx::Add(centre, right), up), normal, colour, 1, 1};
    v[2] = {gfx::Add(gfx::Add(centre, right), gfx::Scale(up, 3)), normal, colour, 1, -1};
    count_ += 3;
    return true;
}

// The free list is filled in reverse, so Take hands out index 0 first, then 1: with capacity 40,
// free_ holds 39 down to 0.
template <class Effect, int kCapacity>
void EffectPool<Effect, kCapacity>::Reset() {
    liveCount_ = 0;
    freeCount_ = kCapacity;
    for (int i = 0; i < kCapacity; ++i) free_[std::size_t(i)] = kCapacity - 1 - i;
}

// freeCount_ + liveCount_ stays kCapacity. With no free entry every item is live, so a randomly
// chosen item is reused and the live list stays as it is. The choice uses NextRandom, the game's
// sequence. The entry is reset to defaults in both cases.
template <class Effect, int kCapacity>
Effect& EffectPool<Effect, kCapacity>::Take() {
    int index;
    if (freeCount_ > 0) {
        index = free_[std::size_t(--freeCount_)];
        live_[std::size_t(liveCount_++)] = index;
    } else {
        index = NextRandom() % kCapacity;
    }
    Effect& effect = items_[std::size_t(index)];
    effect = Effect{};
    return effect;
}

// n is a position in the live list, not an item index. The last live entry moves into slot n, so a
// loop that frees must run backwards.
template <class Effect, int kCapacity>
void EffectPool<Effect, kCapacity>::Free(int n) {
    const int index = live_[std::size_t(n)];
    live_[std::size_t(n)] = live_[std::size_t(--liveCount_)];
    free_[std::size_t(freeCount_++)] = index;
}

// The pool's members are defined in this file, so these two instantiations are the only ones other
// files can link against.
template class EffectPool<BurstEffect, kMaxBursts>;
template class EffectPool<ColumnEffect, kMaxColumns>;

// A NaN, infinite or negative detail counts as 0. The budget splits 60/40: a detail of 1000 gives
// 600 burst and 400 column sprites. lastColumn_ is dropped because its entry has just been freed.
void SmokeEffects::Reset(float effectsDetail) {
    const float detail = std::isfinite(effectsDetail) ? std::max(effectsDetail, 0.0f) : 0.0f;
    burstBudget_ = 0.6f * detail;
    columnBudget_ = 0.4f * detail;
    bursts_.Reset();
    columns_.Reset();
    lastColumn_ = nullptr;
}

// The game's random sequence advances only here, for the seed. Drawing replays the seed and does
// not touch it.
void SmokeEffects::StartBurst(const gfx::V3d& position, float size) {
    if (!FiniteSmokePosition(position) || !std::isfinite(size)) return;
    BurstEffect& burst = bursts_.Take();
    burst.seed = std::uint32_t(NextRandom());
    burst.origin = position;
    burst.size = std::clamp(size, 1.0f, 2.0f);
}

// With size 1 and a random draw of 0: rise 120, period 0.05 x 120 x 1 = 6, and age starts at -6.
// With size 2: rise 240 and period 24.
void SmokeEffects::StartColumn(const gfx::V3d& position, float size, bool glow) {
    if (!FiniteSmokePosition(position) || !std::isfinite(size) || size <= 0) return;
    ColumnEffect& column = columns_.Take();
    column.seed = std::uint32_t(NextRandom());
    column.origin = position;
    column.size = size;
    column.rise = float(120 + NextRandom() % 128) * size;
    column.period = 0.05f * column.rise * size;
    column.age = -column.period;
    column.glow = glow;
    lastColumn_ = &column;
}

// Does nothing before the first column after a Reset.
void SmokeEffects::SetLastColumnLight(float height, float radius, float intensity) {
    if (!lastColumn_) return;
    lastColumn_->glowHeight = height;
    lastColumn_->glowRadius = radius;
    lastColumn_->glowIntensity = intensity;
}

// Bursts are walked backwards because Free moves the last live burst into slot n, which has then
// already been visited. Columns are never freed here.
void SmokeEffects::Age(float dt) {
    if (!std::isfinite(dt)) return;
    for (int n = columns_.liveCount() - 1; n >= 0; --n) columns_.live(n).age += dt;
    for (int n = bursts_.liveCount() - 1; n >= 0; --n) {
        BurstEffect& burst = bursts_.live(n);
        burst.age += dt;
        if (burst.age > kBurstLifetime) bursts_.Free(n);
    }
}

// One light per glowing column, glowHeight above its base. FrameLightList drops lights past its
// capacity.
void SmokeEffects::AppendGlows(FrameLightList& list, float clock) const {
    for (int n = 0; n < columns_.liveCount(); ++n) {
        const ColumnEffect& column = columns_.live(n);
        if (!column.glow) continue;
        gfx::V3d position = column.origin;
        position.y += column.glowHeight;
        list.Push({position, column.glowRadius, gfx::Scale(kGlowColour, Flicker(column.seed, clock) * column.glowIntensity)});
    }
}

// A far distance that is zero, negative or NaN draws nothing, and this also guards the division in
// SmokeShare. The shares array is sized for columns and then reused for the bursts, of which there
// are fewer.
void SmokeEffects::Draw(const EffectView& view, SmokeSprites& sprites) {
    if (!(view.farDistance > 0)) return;
    std::array<float, kMaxColumns> shares;
    float sum = 0;
    for (int n = 0; n < columns_.liveCount(); ++n) {
        const ColumnEffect& column = columns_.live(n);
        shares[std::size_t(n)] = SmokeShare(view, column.origin, view.farDistance, int(25 * column.size));
        sum += shares[std::size_t(n)];
    }
    if (sum > 0) {
        // A column never gets more than 1.5 x its share: a budget of 400 over a share sum of 225
        // gives scale 1.5, so a share of 225 yields 337 puffs.
        const float scale = std::min(1.5f, columnBudget_ / sum);
        for (int n = 0; n < columns_.liveCount(); ++n)
            DrawColumn(columns_.live(n), PuffBudget(scale, shares[std::size_t(n)]), view, sprites);
    }

    sum = 0;
    const float burstLimit = std::min(kBurstDrawDistance, view.farDistance);
    for (int n = 0; n < bursts_.liveCount(); ++n) {
        const BurstEffect& burst = bursts_.live(n);
        shares[std::size_t(n)] = SmokeShare(view, burst.origin, burstLimit, BurstShape(burst.size).weight());
        sum += shares[std::size_t(n)];
    }
    // Bursts have no such cap. When the sum is 0 every share is 0, so every budget is 0 and no
    // burst is drawn.
    const float scale = sum > 0 ? burstBudget_ / sum : 1.0f;
    for (int n = 0; n < bursts_.liveCount(); ++n) {
        const int budget = PuffBudget(scale, shares[std::size_t(n)]);
        if (budget > 0) DrawBurst(bursts_.live(n), budget, view, sprites);
    }
}

// Returns the number of sprites the list accepted.
int SmokeEffects::DrawBurst(const BurstEffect& burst, int budget, const EffectView& view, SmokeSprites& sprites) {
    if (burst.age > kBurstLifetime || budget <= 0) return 0;
    const float s = burst.size;
    const BurstShape shape(s);
    const int perPuff = 3 * shape.trail / 2;
    int puffs = shape.puffs;
    while (puffs > 0 && puffs * perPuff > std::max(budget, 20)) --puffs;
    // Trail 5 gives 2 x (15 / 6) = 4 steps, so k runs 1 to 3; trail 6 gives 6 steps.
    const int trailSteps = 2 * (3 * shape.trail / 6);
    const float age = burst.age;
    const float glowTime = age * shape.spacing * 2.5f;

    // Seeded from the burst, so every frame each puff gets the same three draws and therefore the
    // same velocity.
    PortRandom random(burst.seed);
    int drawn = 0;
    auto add = [&](const gfx::V3d& at, float size, const float colour[4], float steps, float alpha) {
        auto c = [&](int i) { return colour[i] + steps * kTrailStep[i]; };
        drawn += sprites.Add(view, at, size, c(0), c(1), c(2), alpha) ? 1 : 0;
    };
    for (int puff = 0; puff < puffs; ++puff) {
        const float rx = UnitFrom(random), ry = UnitFrom(random), rz = UnitFrom(random);
        // x and z fall in [-20s, 20s) and y in [15s, 45s), so puffs always start upward.
        const gfx::V3d velocity = {-20 * s + 40 * s * rx, 15 * s + 30 * s * ry, -20 * s + 40 * s * rz};
        add(BurstPuffAt(burst.origin, velocity, age), shape.base, kHeadColour, 0, kHeadColour[3]);

        // Trail samples step back by spacing from age - spacing, and a sample is drawn only if one
        // more step back is still non-negative. At s = 1 and age 1 it draws at t = 0.85, 0.7 and
        // 0.55 with alpha 0.75, 0.7 and 0.65. A burst younger than two spacings has no trail yet.
        float t = std::max(0.0f, age - shape.spacing);
        for (int k = 1; k < trailSteps; ++k) {
            const float d = t - shape.spacing;
            if (d >= 0)
                add(BurstPuffAt(burst.origin, velocity, t), shape.base + shape.growth * (age - d), kTrailColour,
                    float(k), kTrailColour[3] + float(k) * kTrailStep[3]);
            t = d;
        }
        // Four glow sprites per puff, each 0.75 the size of the last (from 7.5: 5.625, 4.22, 3.16,
        // 2.37), with colour steps 6, 4, 2 and 0.
        float glowSize = shape.base * 3.75f;
        for (int k = 1; k <= 4; ++k) {
            const float tau = 0.5f * glowTime * float(k);
            gfx::V3d at = gfx::Add(burst.origin, gfx::Scale(velocity, tau));
            at.y -= kGlowFall * ((2 * tau) * (2 * tau) + age * age);
            glowSize *= 0.75f;
            add(at, glowSize, kTrailColour, float(8 - 2 * k), kTrailColour[3]);
        }
    }
    return drawn;
}

// Round r places 2^r phases midway between the earlier ones (0.5; 0.25, 0.75; 0.125, ...), so a
// small budget still spreads its puffs along the whole plume. The three draws happen even for a
// skipped sample, which keeps each phase's wander the same from frame to frame.
int SmokeEffects::DrawColumn(const ColumnEffect& column, int budget, const EffectView& view, SmokeSprites& sprites) {
    if (budget <= 0) return 0;
    const float spread = 20 * column.size;
    const float sizeScale = 20 * column.size;
    PortRandom random(column.seed);
    int drawn = 0;
    for (int round = 0; round < kColumnRounds && drawn < budget; ++round) {
        const int samples = 1 << round;
        for (int j = 0; j < samples && drawn < budget; ++j) {
            const float e = float(2 * j + 1) / float(2 * samples);
            const float r1 = UnitFrom(random), r2 = UnitFrom(random), r3 = UnitFrom(random);
            // Once age is positive, g wraps into [0, 1), so each puff climbs the plume in one
            // period and restarts at the base. At age -3 and period 6, phase 0.5 sits at the base
            // while phase 0.25 (g = -0.25) is skipped.
            float g = column.age / column.period + e;
            if (column.age > 0) g -= std::floor(g);
            // The plume's first period: samples that have not risen yet.
            if (g < 0 || g > 1) continue;
            const gfx::V3d wander = {2 * r1 - 1, 2 * r2 - 1, 2 * r3 - 1};
            gfx::V3d at = gfx::Add(column.origin, gfx::Scale(wander, g * spread));
            at.y += g * column.rise;
            // Puffs fade from white at alpha 0.7 to grey 0.3 at alpha 0, and grow to 20 x size at
            // the top.
            const float grey = 1 - 0.7f * g;
            // A full sprite list ends this column early. Later columns are still called but add
            // nothing.
            if (!sprites.Add(view, at, g * sizeScale, grey, grey, grey, 0.7f * (1 - g))) return drawn;
            ++drawn;
        }
    }
    return drawn;
}

}  // namespace game
