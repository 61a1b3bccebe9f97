// The free camera (see free_camera.h).

#include "game/game_object/free_camera.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// Bits of held_, one per action. A press sets its bit and the release clears it, so any mix of
// held actions applies together in one Move.
enum HeldKey : std::uint32_t {
    kHeldForward = 1, kHeldBack = 2, kHeldLeft = 4, kHeldRight = 8, kHeldUp = 16, kHeldDown = 32,
    kHeldShift = 64, kHeldControl = 128, kHeldPitchUp = 256, kHeldPitchDown = 512, kHeldTurnLeft = 1024,
    kHeldTurnRight = 2048,
};

struct HeldKeyCode {
    std::uint32_t code;
    std::uint32_t bit;
};
// Several codes can share one bit (kHeldShift, kHeldControl). Releasing either code clears that
// bit, even while the other code is still down.
constexpr HeldKeyCode kHeldKeys[] = {
    {'w', kHeldForward}, {'s', kHeldBack},        {'a', kHeldLeft},        {'d', kHeldRight},
    {'e', kHeldUp},      {'q', kHeldDown},        {172, kHeldShift},       {173, kHeldShift},
    {174, kHeldControl}, {175, kHeldControl},     {147, kHeldPitchUp},     {148, kHeldPitchDown},
    {149, kHeldTurnLeft}, {150, kHeldTurnRight},
};

}  // namespace

// Yaw and pitch are read back from the camera's at vector so Move rebuilds the same facing. For
// example, at = (1, 0, 0) gives yaw = atan2(1, 0) = pi/2 and pitch = 0. The clamp keeps asin
// defined when at.y drifts just past ±1. Setting lastMove_ to now keeps the first Move's dt near
// zero.
void FreeCamera::Enter(const gfx::Matrix& camera, double nowSeconds) {
    active_ = true;
    kept_ = camera;
    position_ = camera.pos;
    yaw_ = std::atan2(camera.at.x, camera.at.z);
    pitch_ = std::asin(std::clamp(camera.at.y, -1.0f, 1.0f));
    mouseX_ = mouseY_ = 0;
    held_ = 0;
    enteredAt_ = lastMove_ = nowSeconds;
}

void FreeCamera::HandleEvent(const InputEvent& event) {
    using namespace port::input;
    if (event.kind == kKeyPressed || event.kind == kKeyReleased) {
        // Every matching entry is applied, not just the first one.
        for (const HeldKeyCode& key : kHeldKeys) {
            if (key.code != event.data) continue;
            if (event.kind == kKeyPressed) held_ |= key.bit;
            else held_ &= ~key.bit;
        }
    } else if (event.kind == kMouseX) {
        // Mouse deltas are signed and add up between frames; Move consumes them and sets them back
        // to zero.
        mouseX_ += float(std::int32_t(event.data));
    } else if (event.kind == kMouseY) {
        mouseY_ += float(std::int32_t(event.data));
    } else if (event.kind == kMouseWheel) {
        // A wheel value below 1 scales speed by 0.8, any other value by 1.25, and the result stays
        // within 2 to 2000. From 40, one step up gives 50 and one step down gives 32.
        speed_ = std::clamp(std::int32_t(event.data) < 1 ? speed_ * 0.8f : speed_ * 1.25f, 2.0f, 2000.0f);
    }
}

gfx::Matrix FreeCamera::Move(double nowSeconds) {
    // dt is the real time since the last Move, held between 0 and 0.1 s, so a long pause or a
    // clock going backwards cannot make the camera jump.
    const float dt = float(std::min(0.1, std::max(0.0, nowSeconds - lastMove_)));
    lastMove_ = nowSeconds;
    // Turning is 0.003 rad per mouse unit: a move of 100 units to the right lowers yaw by 0.3 rad.
    yaw_ -= mouseX_ * 0.003f;
    pitch_ -= mouseY_ * 0.003f;
    mouseX_ = mouseY_ = 0;
    if (held_ & kHeldTurnLeft) yaw_ += dt * 1.5f;
    if (held_ & kHeldTurnRight) yaw_ -= dt * 1.5f;
    if (held_ & kHeldPitchUp) pitch_ += dt * 1.5f;
    if (held_ & kHeldPitchDown) pitch_ -= dt * 1.5f;
    // Pitch stays inside ±1.5 rad, which is short of ±pi/2. Forward therefore always keeps a
    // horizontal part that yaw turns.
    pitch_ = std::clamp(pitch_, -1.5f, 1.5f);
    float speed = speed_;
    // The two factors multiply when both keys are held: 5 × 0.2 gives the base speed again.
    if (held_ & kHeldShift) speed *= 5.0f;
    if (held_ & kHeldControl) speed *= 0.2f;
    // forward is the inverse of Enter's atan2/asin. right is horizontal and at right angles to
    // forward's horizontal part.
    const gfx::V3d forward{std::sin(yaw_) * std::cos(pitch_), std::sin(pitch_), std::cos(yaw_) * std::cos(pitch_)};
    const gfx::V3d right{std::cos(yaw_), 0, -std::sin(yaw_)};
    const float step = speed * dt;
    const auto along = [&](const gfx::V3d& v, float amount) {
        position_ = {position_.x + v.x * amount, position_.y + v.y * amount, position_.z + v.z * amount};
    };
    // Forward and back follow the pitched view, while up and down always move along world y.
    if (held_ & kHeldForward) along(forward, step);
    if (held_ & kHeldBack) along(forward, -step);
    if (held_ & kHeldRight) along(right, step);
    if (held_ & kHeldLeft) along(right, -step);
    if (held_ & kHeldUp) along({0, 1, 0}, step);
    if (held_ & kHeldDown) along({0, 1, 0}, -step);
    // Starting from the matrix kept at Enter carries over every field that is not set below.
    gfx::Matrix matrix = kept_;
    matrix.at = forward;
    matrix.right = right;
    // up = at x right keeps the frame right-handed the way the camera reads it.
    matrix.up = {forward.y * right.z - forward.z * right.y, forward.z * right.x - forward.x * right.z,
                 forward.x * right.y - forward.y * right.x};
    matrix.pos = position_;
    return matrix;
}

}  // namespace game
