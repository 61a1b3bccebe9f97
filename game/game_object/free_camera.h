#pragma once
// The free camera (F5): the first player's camera flown by keys and mouse
// while the simulation stands still.

#include <cstdint>

#include "gfx/core/matrix.h"
#include "platform/input/input_event.h"

namespace game {

class FreeCamera {
public:
    // Starts from the camera's matrix (kept for Leave).
    void Enter(const gfx::Matrix& camera, double nowSeconds);
    const gfx::Matrix& Leave() {
        active_ = false;
        return kept_;
    }
    bool Active() const { return active_; }
    double EnteredAt() const { return enteredAt_; }
    void HandleEvent(const InputEvent& event);
    // One rendered frame's move; the new camera matrix.
    gfx::Matrix Move(double nowSeconds);
    float Speed() const { return speed_; }

private:
    bool active_ = false;
    gfx::Matrix kept_{};
    gfx::V3d position_{};
    float yaw_ = 0, pitch_ = 0;
    float speed_ = 40.0f;
    float mouseX_ = 0, mouseY_ = 0;
    std::uint32_t held_ = 0;
    double enteredAt_ = 0, lastMove_ = 0;
};

}  // namespace game
