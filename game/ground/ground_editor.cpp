#include "game/ground/ground_editor.h"

#include <cmath>
#include <cstring>

#include "game/ground/vehicle_aim.h"
#include "platform/input/payloads.h"

namespace game {
namespace {

constexpr float kMoveReach = 20.0f;
constexpr float kTurnReach = 10.0f;
constexpr float kHeadingDistance = 30.0f;

// Across the ground, as the editor measures its picks: the cursor point
// lies on the landscape, the object's heading point at its own height.
float DistanceBetween(const gfx::V3d& a, const gfx::V3d& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

std::optional<gfx::V3d> EditorEventPoint(const InputEvent& event) {
    if (event.size != sizeof(float) * 3) return std::nullopt;
    const auto bytes = port::input::PayloadBytes(event.data);
    if (bytes.size() != sizeof(float) * 3) return std::nullopt;
    float xyz[3];
    std::memcpy(xyz, bytes.data(), sizeof(xyz));
    for (float value : xyz)
        if (!std::isfinite(value)) return std::nullopt;
    return gfx::V3d{xyz[0], xyz[1], xyz[2]};
}

EditorHold PickGroundObject(const gfx::Matrix& object, const gfx::V3d& point) {
    if (DistanceBetween(object.pos, point) <= kMoveReach) return EditorHold::kMoving;
    const gfx::V3d heading = gfx::Add(object.pos, gfx::Scale(object.right, kHeadingDistance));
    if (DistanceBetween(heading, point) <= kTurnReach) return EditorHold::kTurning;
    return EditorHold::kNone;
}

gfx::Matrix TurnToward(const gfx::Matrix& object, const gfx::V3d& point) {
    const gfx::V3d offset = gfx::Sub(point, object.pos);
    gfx::V3d at;
    // Straight above or below gives no heading to turn to.
    if (gfx::NormalizeVector(&at, &offset) <= 0 || std::hypot(at.x, at.z) < 1e-6f) return object;
    gfx::Matrix turned = AimMatrix(object.pos, at);
    turned.flags = object.flags;
    gfx::MarkMatrixUpdated(&turned);
    return turned;
}

}  // namespace game
