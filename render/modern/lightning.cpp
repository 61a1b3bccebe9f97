/*
 * Derives a lightning flash from the time alone. The slot number is hashed with a different salt
 * for each choice, so whether the slot flashes, its moment, strokes, spacing, bearing, distance
 * and height are independent draws. The same time always gives the same draws.
 */
#include "render/modern/lightning.h"

#include <cmath>
#include <cstdint>

namespace render::modern {

namespace {

constexpr double kTwoPi = 6.28318530717958647692;

// Salts of the slot's independent draws.
constexpr uint32_t kSaltFlashes = 0x85EBCA77u;
constexpr uint32_t kSaltMoment = 0x0BD794EEu;
constexpr uint32_t kSaltStrokes = 0x17AF29DCu;
constexpr uint32_t kSaltSpacing = 0x91C35F65u;
constexpr uint32_t kSaltAngle = 0x9D9AF453u;
constexpr uint32_t kSaltDistance = 0x2386BECAu;
constexpr uint32_t kSaltHeight = 0xA9728941u;

// Mixes all 32 bits, so neighbouring slot numbers give unrelated outputs; SlotRandom feeds it the
// slot times a constant, xored with a salt.
uint32_t LowBias32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

}  // namespace

double LightningSlotLength(double strength) { return 10.0 - 8.4 * strength; }

double SlotRandom(unsigned slot, unsigned salt) {
    // Keeps the hash's top 24 bits and divides by 2^24, so the result lies in [0, 1) in steps of
    // 2^-24 and never reaches 1.
    return double(LowBias32((uint32_t(slot) * 0x9E3779B1u) ^ uint32_t(salt)) >> 8) / 16777216.0;
}

Flash LightningFlash(const LightningInput& input) {
    Flash flash;
    // A zero, negative or NaN strength gives no flash, as do a missing cloud layer, a base not
    // below the top, and a negative or non-finite time.
    if (!(input.strength > 0) || !input.cloudLayer || !(input.cloudBase < input.cloudTop) || !std::isfinite(input.time) ||
        input.time < 0)
        return flash;
    const double length = LightningSlotLength(input.strength);
    const double slots = std::floor(input.time / length);
    const unsigned k = unsigned(int64_t(slots));  // the hash takes the slot's low 32 bits
    // A slot flashes with probability 0.5 + 0.35 × strength: 0.5 at strength 0 and 0.85 at
    // strength 1.
    if (SlotRandom(k, kSaltFlashes) > 0.35 * input.strength + 0.5) return flash;
    // m is the seconds since this slot's flash began, and the start falls 0 to 0.6 slot lengths
    // into the slot. Example: strength 0.5 gives a 5.8 s slot. At time 12 the slot is 2 and the
    // fraction is 0.069; a moment draw of 0.05 gives (0.069 − 0.03) × 5.8 ≈ 0.23 s.
    const double m = (input.time / length - slots - 0.6 * SlotRandom(k, kSaltMoment)) * length;
    // A flash lasts one second; the rest of the slot is dark.
    if (m < 0 || m > 1) return flash;
    // One to three strokes; the factor 2.999 keeps a draw near 1 from giving four.
    const int strokes = 1 + int(std::floor(2.999 * SlotRandom(k, kSaltStrokes)));
    const double s = SlotRandom(k, kSaltSpacing);
    double intensity = std::exp(-14.0 * m);
    // One spacing draw moves both later strokes: the second begins 0.10 to 0.18 s after the first,
    // the third 0.28 to 0.38 s after it.
    const double second = 0.1 + 0.08 * s, third = 0.28 + 0.1 * s;
    if (strokes > 1 && m >= second) intensity += 0.8 * std::exp(-18.0 * (m - second));
    if (strokes > 2 && m >= third) intensity += 0.6 * std::exp(-9.0 * (m - third));
    flash.intensity = float(intensity);
    const double angle = kTwoPi * SlotRandom(k, kSaltAngle);
    // The flash stands 400 to 3500 units from the camera horizontally, and 15 to 55 percent of the
    // way up the cloud layer.
    const double distance = 400.0 + 3100.0 * SlotRandom(k, kSaltDistance);
    flash.position[0] = input.camera[0] + float(std::cos(angle) * distance);
    flash.position[1] = float(input.cloudBase + (0.15 + 0.4 * SlotRandom(k, kSaltHeight)) * (input.cloudTop - input.cloudBase));
    flash.position[2] = input.camera[2] + float(std::sin(angle) * distance);
    return flash;
}

}  // namespace render::modern
