#pragma once
// The player camera's follow rule: where each view mode wants the camera
// behind, beside or above the followed object, how it closes on that
// point, and the view it looks along. Plain values, no rendering objects.
// See follow_camera.cpp.

#include "gfx/core/matrix.h"

namespace game {

enum CameraViewMode : int { kViewChase = 1, kViewBehind = 4, kViewLeft = 6, kViewRight = 7, kViewAbove = 8 };

// Beyond this distance the camera jumps instead of closing in.
constexpr float kCameraJumpDistance = 200.0f;

struct FollowTarget {
    gfx::Matrix display;  // the followed object's display matrix
    float speed = 0;
    bool dead = false;
};

struct FollowResult {
    gfx::Matrix camera;  // right, up, at (view direction) and position
    gfx::V3d lookAt;
    gfx::V3d velocity;
};

// Where the mode wants the camera for this display matrix.
gfx::V3d WantedCameraPosition(const gfx::Matrix& display, int viewMode);

// One step of `dt` seconds from the camera's current position.
FollowResult StepFollowCamera(const gfx::V3d& cameraPosition, const FollowTarget& target, int viewMode, float dt);

}  // namespace game
