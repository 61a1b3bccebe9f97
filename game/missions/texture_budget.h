#pragma once
// How far each part of a scene (the map, the objects, the planes) scales its
// textures down so that the mission fits its share of texture memory, from
// the per-size costs in "texden.ini".

#include <array>
#include <cstdint>

struct IVeProperty;

namespace game {

// Size classes by edge length: 64, 128, 256, 512.
inline constexpr int kTextureSizeClasses = 4;
inline constexpr int kMaxTextureHalvings = 3;
inline constexpr std::int32_t kTextureMemoryBudget = 15000;
inline constexpr std::int32_t kMapTextureBudget = kTextureMemoryBudget / 2;
inline constexpr std::int32_t kObjectTextureBudget = kTextureMemoryBudget / 4;
inline constexpr std::int32_t kPlaneTextureBudget = kTextureMemoryBudget / 4;

using TextureLevels = std::array<int, kTextureSizeClasses>;
using TextureCosts = std::array<std::int64_t, kTextureSizeClasses>;

// Halvings per size class (each at most 3) that bring the costs within the
// budget: one class at a time, the smallest class whose single reduction
// suffices, else the class under a cursor running 512, 256, 128, 64, 512...
TextureLevels ChooseTextureLevels(TextureCosts costs, std::int64_t budget);

// The costs of one section of texden.ini (keys "64" ... "512"; missing or
// junk keys count 0).
TextureCosts ReadTextureCosts(IVeProperty* texden, const char* section);

}  // namespace game
