#pragma once
// The demo map "vale": one height field gives the BSP world (sectors of
// 16 x 16 vertices, prelit, an airfield in the middle), the sky box faces,
// the cockpit map and the briefing map, so they all show the same land.

#include <string>

#include "tests/fixtures/rw_streams.h"

namespace demodata {

class DemoFolder;

inline constexpr float kValeCell = 32.0f;      // units between vertices
inline constexpr int kValeQuads = 15;          // per sector side: 16 x 16 = 256 vertices
inline constexpr int kValeSectors = 8;         // per world side
inline constexpr float kValeSize = kValeCell * kValeQuads * kValeSectors;
inline constexpr float kValeLowest = 120.0f;
inline constexpr float kValeHighest = 420.0f;
inline constexpr float kAirfieldHeight = 130.0f;

// Height of the land at (x, z), within kValeLowest..kValeHighest.
float ValeHeight(float x, float z);
fixtures::RwWorld ValeWorld();

void WriteLandscape(DemoFolder& folder);

}  // namespace demodata
