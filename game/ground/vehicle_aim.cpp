#include "game/ground/vehicle_aim.h"

#include <cmath>

namespace game {
namespace {

constexpr float kLeadFactor = 0.005f;

}  // namespace

Aim AimAt(const gfx::Matrix& vehicle, const VehicleGun& gun, const AimTarget& target) {
    Aim aim;
    const gfx::V3d offset = gfx::Sub(target.position, vehicle.pos);
    aim.distance = std::sqrt(gfx::Dot(offset, offset));
    if (!(std::hypot(offset.x, offset.z) <= gun.range)) return aim;
    aim.inRange = true;
    const gfx::V3d led = gfx::Add(target.position, gfx::Scale(target.at, aim.distance * target.speed * kLeadFactor));
    const gfx::V3d toLed = gfx::Sub(led, vehicle.pos);
    if (gfx::NormalizeVector(&aim.direction, &toLed) <= 0) return aim;
    aim.canFire = gfx::Dot(aim.direction, vehicle.at) > std::cos(gun.turningAngle * 0.5f) && aim.direction.y > kMinimumAimRise;
    return aim;
}

gfx::Matrix AimMatrix(const gfx::V3d& origin, const gfx::V3d& direction) {
    gfx::Matrix m = gfx::IdentityMatrix();
    m.at = direction;
    gfx::V3d right{direction.z, 0, -direction.x};
    if (gfx::NormalizeVector(&m.right, &right) <= 1e-6f) m.right = {1, 0, 0};
    m.up = gfx::Cross(m.at, m.right);
    m.pos = origin;
    gfx::MarkMatrixUpdated(&m);
    return m;
}

gfx::Matrix TurretToward(const gfx::Matrix& vehicle, const gfx::V3d& aim, const gfx::V3d& turretPosition) {
    // The aim in the vehicle's own axes (its rotation is orthonormal).
    const gfx::V3d local{gfx::Dot(aim, vehicle.right), gfx::Dot(aim, vehicle.up), gfx::Dot(aim, vehicle.at)};
    return AimMatrix(turretPosition, local);
}

}  // namespace game
