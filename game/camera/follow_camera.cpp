/*
 * Places the player camera relative to a followed object's display matrix in each view mode. A
 * table of rules gives the camera offset and the look-at offset as weights on the flattened
 * heading, the right vector and world up. WantedCameraPosition turns the offset into a unit
 * direction and scales it by a height-dependent distance. StepFollowCamera closes part of the gap
 * to that point each step (or jumps there), aims at the look-at point, shifts sideways when the
 * view is too steep, and rebuilds an orthonormal camera matrix around world up. No state is kept,
 * so the caller feeds the camera's last position back in each step.
 */
#include "game/camera/follow_camera.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// Per view mode: the offset direction o and look-at offset l, each as
// multiples of the flattened heading d, the right vector R and world up,
// and how far the camera stands back.
struct ViewRule {
    int mode;
    float offsetHeading, offsetRight, offsetUp;
    float lookHeading, lookRight, lookUp;
    float distanceFactor;
};
// Chase puts the camera 10 heading-units back and looks 15 ahead; above goes 20 back and 40 up and
// looks 15 below the object; these weights only set direction, since the offset is normalised
// later.
constexpr ViewRule kViewRules[] = {
    {kViewChase, -10, 0, 0, 15, 0, 0, 1.0f},
    {kViewBehind, 15, 0, 0, -15, 0, 0, 1.5f},
    {kViewLeft, 0, -10, 0, 0, 15, 0, 1.0f},
    {kViewRight, 0, 10, 0, 0, -15, 0, 1.0f},
    {kViewAbove, -20, 0, 40, 0, 0, -15, 2.0f},
};

constexpr float kSteepView = 0.6f;
constexpr float kSteepShift = 5.0f;
constexpr float kLowFlightHeight = 200.0f;

// Unknown modes fall back to the first rule, chase.
const ViewRule& RuleFor(int mode) {
    for (const ViewRule& rule : kViewRules)
        if (rule.mode == mode) return rule;
    return kViewRules[0];
}

gfx::V3d CameraUnit(gfx::V3d v) {
    gfx::V3d out;
    gfx::NormalizeVector(&out, &v);
    return out;
}

// Halving the vertical part before normalising makes a climb or dive tilt the camera only half as
// much.
gfx::V3d Heading(const gfx::Matrix& m) { return CameraUnit({m.at.x, 0.5f * m.at.y, m.at.z}); }

gfx::V3d Combine(gfx::V3d heading, gfx::V3d right, float h, float r, float up) {
    gfx::V3d v = gfx::Add(gfx::Scale(heading, h), gfx::Scale(right, r));
    v.y += up;
    return v;
}

}  // namespace

gfx::V3d WantedCameraPosition(const gfx::Matrix& display, int viewMode) {
    const ViewRule& rule = RuleFor(viewMode);
    gfx::V3d offset = Combine(Heading(display), display.right, rule.offsetHeading, rule.offsetRight, rule.offsetUp);
    // The extra 5 lifts every mode a little: a level chase offset (-10, 0, 0) becomes (-10, 5, 0),
    // about (-0.89, 0.45, 0) after normalising.
    offset.y += 5;
    offset = CameraUnit(offset);
    const float height = display.pos.y;
    // Above 200 the distance is 30 times the factor; at height 100 it is 30 + 10 = 40, so the
    // behind view (factor 1.5) stands 60 back.
    const float distance = (height < kLowFlightHeight ? 30 + (kLowFlightHeight - height) * 0.1f : 30) * rule.distanceFactor;
    return gfx::Add(display.pos, gfx::Scale(offset, distance));
}

FollowResult StepFollowCamera(const gfx::V3d& cameraPosition, const FollowTarget& target, int viewMode, float dt) {
    const gfx::Matrix& m = target.display;
    const ViewRule& rule = RuleFor(viewMode);
    FollowResult result;
    result.velocity = gfx::Scale(m.at, target.speed);

    gfx::V3d position = cameraPosition;
    if (!target.dead) {
        const gfx::V3d wanted = WantedCameraPosition(m, viewMode);
        const gfx::V3d towards = gfx::Sub(wanted, position);
        // Each step covers 4·dt of the gap, with dt capped at 0.25 so the move never overshoots:
        // at dt 0.05 that is 20%. For a dead target the camera stays put.
        if (std::sqrt(gfx::Dot(towards, towards)) < kCameraJumpDistance)
            position = gfx::Add(position, gfx::Scale(towards, std::min(dt, 0.25f) * 4));
        else
            position = wanted;
    }
    result.lookAt = gfx::Add(m.pos, Combine(Heading(m), m.right, rule.lookHeading, rule.lookRight, rule.lookUp));

    gfx::V3d view = CameraUnit(gfx::Sub(result.lookAt, position));
    // A view with |y| 0.8 moves the camera (0.6 - 0.8) × 5 = -1 unit along the object's right; the
    // above view is exempt because it looks down on purpose.
    if (viewMode != kViewAbove && std::fabs(view.y) > kSteepView) {
        const float limit = view.y > 0 ? kSteepView : -kSteepView;
        position = gfx::Add(position, gfx::Scale(m.right, (limit - view.y) * kSteepShift));
        view = CameraUnit(gfx::Sub(result.lookAt, position));
    }
    const gfx::V3d worldUp = {0, 1, 0};
    result.camera = gfx::IdentityMatrix();
    result.camera.at = view;
    // Crossing with world up, then back with the view, gives a right and up that are perpendicular
    // to the view and to each other.
    result.camera.right = CameraUnit(gfx::Cross(worldUp, view));
    result.camera.up = CameraUnit(gfx::Cross(view, result.camera.right));
    result.camera.pos = position;
    gfx::MarkMatrixUpdated(&result.camera);
    return result;
}

}  // namespace game
