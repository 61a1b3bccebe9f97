#pragma once
// Result codes of the component framework: every operation returns one.
// Success is 0 (a few operations return a positive count); every failure is
// negative, so callers test `< 0`.

#include <cstdint>

using VeResult = std::int32_t;

inline constexpr VeResult kVeOk = 0;
inline constexpr VeResult kVeOutOfMemory = static_cast<VeResult>(0x80000000u);
inline constexpr VeResult kVeEndOfData = static_cast<VeResult>(0x80010000u);
inline constexpr VeResult kVeNoInterface = static_cast<VeResult>(0x80020000u);
inline constexpr VeResult kVeNoAggregation = static_cast<VeResult>(0x80020001u);
inline constexpr VeResult kVeOutOfRange = static_cast<VeResult>(0x80020002u);
inline constexpr VeResult kVeFail = static_cast<VeResult>(0x80030000u);
inline constexpr VeResult kVeNotFound = static_cast<VeResult>(0x80030385u);
inline constexpr VeResult kVeClassNotRegistered = static_cast<VeResult>(0x80040154u);

constexpr bool VeFailed(VeResult result) { return result < 0; }
