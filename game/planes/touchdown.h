#pragma once
// What a belly contact with the ground does to a plane, by the vertical
// speed at which it closes on the ground.

namespace game {

enum class Touchdown { kSitDown, kBounce, kDestroyed };

// `closingSpeed`: the movement along the ground normal per second
// (negative when sinking into the ground).
constexpr Touchdown TouchdownOf(float closingSpeed, float highSpeed, bool spinning) {
    if (spinning || closingSpeed < -10 || closingSpeed > highSpeed) return Touchdown::kDestroyed;
    if (closingSpeed < -5) return Touchdown::kBounce;
    return Touchdown::kSitDown;
}

}  // namespace game
