#include "game/ground/vehicle_aim.h"

#include <cmath>

namespace game {
namespace {

constexpr float kLeadFactor = 0.005f;

// Every vehicle runs these each step: kept inline here rather than
// calling the rendering layer's out-of-line vector helpers.
inline float AimDot(const gfx::V3d& a, const gfx::V3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The unit vector along `v`; false (and `out` untouched) for a zero vector.
inline bool AimUnit(const gfx::V3d& v, gfx::V3d* out) {
    const float length = std::sqrt(AimDot(v, v));
    if (!(length > 0)) return false;
    const float inverse = 1.0f / length;
    *out = {v.x * inverse, v.y * inverse, v.z * inverse};
    return true;
}

}  // namespace

Aim AimAt(const gfx::Matrix& vehicle, const VehicleGun& gun, const AimTarget& target) {
    Aim aim;
    const gfx::V3d offset{target.position.x - vehicle.pos.x, target.position.y - vehicle.pos.y, target.position.z - vehicle.pos.z};
    aim.distance = std::sqrt(AimDot(offset, offset));
    const float horizontal = offset.x * offset.x + offset.z * offset.z;
    if (!(horizontal <= gun.range * gun.range)) return aim;
    aim.inRange = true;
    const float lead = aim.distance * target.speed * kLeadFactor;
    const gfx::V3d toLed{offset.x + target.at.x * lead, offset.y + target.at.y * lead, offset.z + target.at.z * lead};
    if (!AimUnit(toLed, &aim.direction)) return aim;
    aim.canFire = AimDot(aim.direction, vehicle.at) > gun.coneCosine && aim.direction.y > kMinimumAimRise;
    return aim;
}

gfx::Matrix AimMatrix(const gfx::V3d& origin, const gfx::V3d& direction) {
    gfx::Matrix m = gfx::IdentityMatrix();
    m.at = direction;
    if (!AimUnit({direction.z, 0, -direction.x}, &m.right)) m.right = {1, 0, 0};
    // up = at x right
    m.up = {direction.y * m.right.z - direction.z * m.right.y, direction.z * m.right.x - direction.x * m.right.z,
            direction.x * m.right.y - direction.y * m.right.x};
    m.pos = origin;
    m.flags &= ~gfx::kMatrixKnownFlags;
    return m;
}

gfx::Matrix TurretToward(const gfx::Matrix& vehicle, const gfx::V3d& aim, const gfx::V3d& turretPosition) {
    // The aim in the vehicle's own axes (its rotation is orthonormal).
    const gfx::V3d local{AimDot(aim, vehicle.right), AimDot(aim, vehicle.up), AimDot(aim, vehicle.at)};
    return AimMatrix(turretPosition, local);
}

}  // namespace game
