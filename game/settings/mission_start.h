#pragma once
// The mission start record the menus hand the game object for each
// mission, filled from the settings by the menu services.

#include <cstdint>

#include "framework/ive_property.h"

namespace gfx {
struct Raster;
}

namespace game {

inline constexpr std::int32_t kMissionStartRecordSize = 104;

struct MissionStartRecord {
    std::int32_t size = kMissionStartRecordSize;
    std::int32_t players = 1;
    std::int32_t width = 0, height = 0;
    std::int32_t one = 1;
    float drawDistance = 600.0f;
    std::int32_t effectsDetail = 2000;
    std::int32_t mission = 0;
    gfx::Raster* cameraRaster = nullptr;
    gfx::Raster* depthRaster = nullptr;
    std::uint16_t keyboardDevice = 0, mouseDevice = 0, timerDevice = 0;
    std::int32_t ones[3] = {1, 1, 1};
    std::int64_t wideOne = 1;
    std::int32_t vsync = 0;
    std::int32_t boost = 0, infiniteAmmunition = 0, invulnerable = 0;
    float gameSpeed = 1.0f;
    float enemyEndurance = 1.0f;
    float difficulty = 1.0f;
    IVeProperty* settings = nullptr;
};

}  // namespace game
