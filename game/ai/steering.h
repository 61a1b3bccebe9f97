#pragma once
// The pilot's flying arithmetic on a plane's display matrix: steering to a
// point, terrain avoidance, the bank-rate limit and the bombs' fall. Pure
// functions, so the rules are tested on tables of orientations and points.
// See steering.cpp.

#include "gfx/core/matrix.h"

namespace game {

// The unit vector of `v`; zero (never NaN) for a zero or non-finite vector.
gfx::V3d SafeUnit(gfx::V3d v);
// The unit vector of `v` with its height dropped.
gfx::V3d HorizontalUnit(gfx::V3d v);
float HorizontalDistance(gfx::V3d a, gfx::V3d b);
float HorizontalDistanceSquared(gfx::V3d a, gfx::V3d b);
bool IsFinite(gfx::V3d v);

struct Steering {
    float along = 0, right = 0, up = 0;  // d . at, d . right, d . up
    float bank = 0, pitch = 0;
};

// Bank and pitch command that turn the nose towards `point`; a point
// behind turns hard to the side it lies on.
Steering SteerTowards(const gfx::Matrix& display, gfx::V3d point);

// The pitch command that pulls up when the ground ahead is nearer than the
// nose's attitude allows; `pitch` unchanged otherwise.
float AvoidTerrain(const gfx::Matrix& display, float altitudeAhead, float pitch);

// The bank kept within 3 x highroll degrees a second of the last step's.
float LimitBankRate(float bank, float previousBank, float highRoll, float dt);

// Seconds until a bomb released with vertical speed `w` falls `h` units
// under the weapons' bomb gravity; 0 when it never gets there.
float BombFallTime(float w, float h);
// Where a bomb released at `from` with `velocity` lands `h` lower.
gfx::V3d BombImpactPoint(gfx::V3d from, gfx::V3d velocity, float h);

}  // namespace game
