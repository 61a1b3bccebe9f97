#pragma once
// A vehicle's gunnery worked out from plain values: where it aims at a
// target (leading it by its speed), whether the gun can bear on it, the
// launch matrix of a bullet and the turret's turn towards the aim. See
// vehicle_aim.cpp.

#include <cmath>

#include "gfx/core/matrix.h"

namespace game {

struct VehicleGun {
    float turningAngle = 0;  // full width of the firing cone, radians
    float coneCosine = 1;    // cos(turningAngle / 2): the aim must beat it
    float range = 300;       // horizontal reach
    void SetTurningAngle(float angle) {
        turningAngle = angle;
        coneCosine = std::cos(angle * 0.5f);
    }
};

struct AimTarget {
    gfx::V3d position{};
    gfx::V3d at{0, 0, 1};
    float speed = 0;
};

struct Aim {
    bool inRange = false;  // horizontally within the range
    bool canFire = false;  // in range, inside the cone and high enough
    gfx::V3d direction{};  // unit vector to the led aim point
    float distance = 0;    // straight-line distance to the target
};

// The gun cannot bear this close to the horizon (the aim's y).
inline constexpr float kMinimumAimRise = 0.2f;
// Targets farther than this are dropped for the nearest one.
inline constexpr float kTargetKeepDistance = 200.0f;

Aim AimAt(const gfx::Matrix& vehicle, const VehicleGun& gun, const AimTarget& target);

// A matrix at `origin` whose at-vector is `direction` (unit), right kept
// horizontal; straight up or down keeps the world's x as right.
gfx::Matrix AimMatrix(const gfx::V3d& origin, const gfx::V3d& direction);

// The turret's local rotation that points its at-vector along the world
// direction `aim`, given the vehicle's world matrix; the turret's
// position stays `turretPosition`.
gfx::Matrix TurretToward(const gfx::Matrix& vehicle, const gfx::V3d& aim, const gfx::V3d& turretPosition);

}  // namespace game
