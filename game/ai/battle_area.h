#pragma once
// The battle area: the world box's border zone, where planes are turned
// back and players warned, and the margin past which an AI plane has left
// the world. Pure functions of the box and the plane's matrix. See
// battle_area.cpp.

#include "gfx/core/matrix.h"
#include "gfx/core/world.h"

namespace game {

constexpr float kBorderTurnSeconds = 1.25f;

// Inside the 500-unit border zone of x or z: where to turn back to.
bool BorderTurnBackPoint(const gfx::BBox& box, const gfx::Matrix& display, float speed, gfx::V3d* point);
// The strings key of the message a player sees here, or null.
const char* BattleMessageKey(const gfx::BBox& box, const gfx::Matrix& display);
// More than 150 outside the box in x or z.
bool OutsideLeavingMargin(const gfx::BBox& box, gfx::V3d position);
// The position five times as far from the box's centre (never back
// inside, wherever the box lies).
gfx::V3d ScaledAwayFromCentre(const gfx::BBox& box, gfx::V3d position);

}  // namespace game
