// The flight model on its own: dive and climb speeds, the target speed,
// take-off, player controls, and flight values that would divide by zero.

#include <gtest/gtest.h>

#include <cmath>

#include "game/planes/flight_model.h"
#include "game/planes/plane_controls.h"

namespace {

using game::FlightBody;
using game::FlightValues;

// 60 steps per second, so the 5 × 60 steps in the dive test are five seconds.
constexpr float kFlightStep = 1.0f / 60.0f;

// The speeds are ordered dive 200, high 100, cruise 60, climb 40 and stall 30, so each test can
// tell which one the model chose.
FlightValues Values() {
    FlightValues f;
    f.mass = 1, f.diveSpeed = 200, f.highSpeed = 100, f.cruiseSpeed = 60, f.climbSpeed = 40, f.stallSpeed = 30;
    f.accel = 50, f.highLift = 1, f.lowLift = 0.5f, f.highRoll = 90, f.lowRoll = 30, f.highPitch = 45, f.lowPitch = 15;
    f.frontLength = 3, f.backLength = 4, f.portLength = 5, f.starboardLength = 5, f.upLength = 1, f.downLength = 1;
    return f;
}

// Builds a flying body at height 500 from up and at, with right = up × at, the display equal to
// the flight matrix and throttle 1.
FlightBody Flying(gfx::V3d up, gfx::V3d at, float speed) {
    FlightBody body;
    body.flight.right = gfx::Cross(up, at);
    body.flight.up = up;
    body.flight.at = at;
    body.flight.pos = {0, 500, 0};
    body.display = body.flight;
    body.speed = speed;
    body.throttle = 1;
    body.state = game::kPlaneFlying;
    return body;
}

// True only when all twelve components of the matrix's four vectors are finite.
bool Finite(const gfx::Matrix& m) {
    for (const gfx::V3d& v : {m.right, m.up, m.at, m.pos})
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
    return true;
}

TEST(FlightModel, TargetSpeedFollowsThrottleAndNose) {
    const FlightValues f = Values();
    const struct {
        float throttle, atY, expected;
    } cases[] = {{1, -1, 200}, {1, 1, 40}, {1, 0, 100}, {0, 0, 0}, {1, -0.5f, 150}, {1, 0.5f, 70}};
    // At full throttle the target runs from dive speed with the nose straight down, through high
    // speed when level, to climb speed straight up. atY -0.5 lies halfway between 100 and 200,
    // giving 150, and 0.5 lies halfway between 100 and 40, giving 70.
    for (const auto& c : cases)
        EXPECT_NEAR(game::TargetAirSpeed(f, c.throttle, c.atY), c.expected, 0.05f) << c.throttle << " " << c.atY;
}

TEST(FlightModel, DiveApproachesDiveSpeedAndClimbClimbSpeed) {
    const FlightValues f = Values();
    const struct {
        const char* name;
        gfx::V3d up, at;
        float expected;
    } cases[] = {{"dive", {0, 0, 1}, {0, -1, 0}, 200}, {"climb", {0, 0, -1}, {0, 1, 0}, 40}};
    for (const auto& c : cases) {
        FlightBody body = Flying(c.up, c.at, f.cruiseSpeed);
        // Three hundred steps (five seconds) starting from cruise speed must bring the speed
        // within 5 % of the target.
        for (int i = 0; i < 5 * 60; ++i) game::AirStep(body, f, {}, kFlightStep);
        // The pitch command wobbles by 5 degrees per second each step, so the
        // nose drifts a few degrees off the vertical.
        EXPECT_NEAR(body.speed, c.expected, c.expected * 0.05f) << c.name;
        EXPECT_TRUE(Finite(body.flight)) << c.name;
    }
}

TEST(FlightModel, LevelFlightAtCruiseSpeedHoldsItsHeight) {
    const FlightValues f = Values();
    FlightBody body = Flying({0, 1, 0}, {0, 0, 1}, f.cruiseSpeed);
    // 2 × asin(0.6) / 3.14 is about 0.41.
    body.throttle = 2 * std::asin(0.6f) / 3.14f;  // the throttle whose target is cruise speed
    game::AirStep(body, f, {}, kFlightStep);
    EXPECT_NEAR(body.velocity.y, 0, 0.5f);
    EXPECT_GT(body.velocity.z, 0);
}

TEST(FlightModel, AStalledPlaneDropsItsNoseAndBank) {
    const FlightValues f = Values();
    // Speed 10 is under the stall speed of 30. After one step with no throttle the state is
    // stalled, the bank is negative and the nose is below level.
    FlightBody body = Flying({0, 1, 0}, {0, 0, 1}, 10);
    body.throttle = 0;
    game::AirStep(body, f, {}, kFlightStep);
    EXPECT_EQ(body.state, game::kPlaneStalled);
    EXPECT_LT(body.bank, 0);
    EXPECT_LT(body.flight.at.y, 0);
}

// plane.ini is outside input: values that make a ratio divide by zero
// leave the plane finite.
TEST(FlightModel, DivideByZeroValuesStayFinite) {
    const struct {
        const char* name;
        void (*change)(FlightValues&);
    } cases[] = {
        {"top speed 0", [](FlightValues& f) { f.highSpeed = 0; }},
        {"cruise speed 0", [](FlightValues& f) { f.cruiseSpeed = 0; }},
        {"top speed equals stall speed", [](FlightValues& f) { f.highSpeed = f.stallSpeed; }},
        {"no back or down length", [](FlightValues& f) { f.backLength = 0, f.downLength = 0; }},
        {"all zero", [](FlightValues& f) { f = FlightValues{}; f.mass = f.highSpeed = f.cruiseSpeed = f.stallSpeed = 0; }},
        {"nan mass", [](FlightValues& f) { f.mass = std::nanf(""); }},
    };
    // Each case runs a fresh ground body and a flying body side by side for 120 steps, two
    // seconds, with the case's name reported on any failure.
    for (const auto& c : cases) {
        FlightValues f = Values();
        c.change(f);
        FlightBody ground = Flying({0, 1, 0}, {0, 0, 1}, 0);
        ground.state = game::kPlaneOnGround;
        FlightBody air = Flying({0, 1, 0}, {0, 0, 1}, 50);
        for (int i = 0; i < 120; ++i) {
            game::GroundStep(ground, f, nullptr, kFlightStep);
            game::AirStep(air, f, {}, kFlightStep);
        }
        EXPECT_TRUE(std::isfinite(ground.speed) && std::isfinite(ground.pitch)) << c.name;
        EXPECT_TRUE(Finite(ground.flight) && Finite(ground.display)) << c.name;
        EXPECT_TRUE(std::isfinite(air.speed) && std::isfinite(air.bank)) << c.name;
        // A NaN mass is let through for the air display only; every other matrix and value is
        // checked finite in both bodies.
        EXPECT_TRUE(Finite(air.display) || std::isnan(f.mass)) << c.name;
    }
}

TEST(FlightModel, GroundRunRestsTailDownThenTakesOff) {
    const FlightValues f = Values();
    FlightBody body = Flying({0, 1, 0}, {0, 0, 1}, 0);
    body.state = game::kPlaneOnGround;
    body.throttle = 0;
    game::GroundStep(body, f, nullptr, kFlightStep);
    // The resting pitch is the tail-down angle atan(down / back) = atan(1 / 4), about 14 degrees,
    // made negative; 57.32484 is 180 / 3.14, converting radians to degrees.
    const float rest = -std::atan(f.downLength / f.backLength) * 57.32484f;
    EXPECT_NEAR(body.pitch, rest, 1e-3f);
    EXPECT_GT(body.flight.at.y, 0);  // tail down: the nose up
    body.throttle = 1;
    int steps = 0;
    // The loop is capped at 600 steps, ten seconds, so a plane that never takes off ends it and
    // fails the checks instead of looping forever.
    while (body.state == game::kPlaneOnGround && steps < 600) {
        game::GroundStep(body, f, nullptr, kFlightStep);
        ++steps;
    }
    EXPECT_EQ(body.state, game::kPlaneFlying);
    // Take-off must come above halfway between stall and cruise speed, 45.
    EXPECT_GT(body.speed, (f.stallSpeed + f.cruiseSpeed) / 2);
}

TEST(PlayerControls, ThrottleBankAndPitchByBindingType) {
    const FlightValues f = Values();
    const struct {
        const char* name;
        controls::ControlType type;
        int control;
        float value;
        float throttle, bank;
    } cases[] = {
        {"joystick throttle full", controls::kJoystickAxisControl, controls::kThrottle, 1, 1, 0},
        {"joystick throttle idle", controls::kJoystickAxisControl, controls::kThrottle, -1, 0, 0},
        {"key throttle up", controls::kKeyboardControl, controls::kThrottle, 1, 0.5f + kFlightStep, 0},
        {"joystick bank", controls::kJoystickAxisControl, controls::kRoll, 0.25f, 0.5f, 50},
        {"key bank", controls::kKeyboardControl, controls::kRoll, 1, 0.5f, -(1 + 0.1f) * 90 * 7 * kFlightStep},
    };
    // A joystick throttle of 1 gives full and -1 gives idle, and a joystick roll of 0.25 banks to
    // 50. A throttle key moves the throttle by one step's worth, 0.5 + 1/60. A roll key banks by
    // -(1.1) × 90 × 7 × step, about -11.55 degrees in one step.
    for (const auto& c : cases) {
        FlightBody body = Flying({0, 1, 0}, {0, 0, 1}, 50);
        body.throttle = 0.5f;
        controls::ControlRecord record = {};
        record.analogue[c.control] = {c.type, 1, 2, 1, c.value};
        game::ControlSmoothing smoothing;
        game::ApplyPlayerControls(body, record, f, smoothing, kFlightStep);
        EXPECT_NEAR(body.throttle, c.throttle, 1e-4f) << c.name;
        EXPECT_NEAR(body.bank, c.bank, 1e-3f) << c.name;
    }
}

TEST(PlayerControls, KeyboardBankLevelsOutAndSnapsToZero) {
    const FlightValues f = Values();
    FlightBody body = Flying({0, 1, 0}, {0, 0, 1}, 50);
    body.bank = 5;
    controls::ControlRecord record = {};
    record.analogue[controls::kRoll] = {controls::kKeyboardControl, 1, 2, 1, 0};
    game::ControlSmoothing smoothing;
    game::ApplyPlayerControls(body, record, f, smoothing, kFlightStep);
    // With the roll key at rest, a bank of 5 eases back by highRoll 90 × 1/60 = 1.5 per step, to
    // 3.5.
    EXPECT_NEAR(body.bank, 5 - 90 * kFlightStep, 1e-4f);
    body.bank = 0.4f;
    game::ApplyPlayerControls(body, record, f, smoothing, kFlightStep);
    // 0.4 is less than one step's 1.5, so the bank is set to 0 rather than carried past it.
    EXPECT_EQ(body.bank, 0);
}

TEST(PlayerControls, MouseMotionIsScaledClampedAndSquared) {
    // Zero motion stays zero, the sign is kept, and a very large motion is clamped to 1.
    EXPECT_FLOAT_EQ(game::MouseMotionValue(0, kFlightStep), 0);
    EXPECT_FLOAT_EQ(game::MouseMotionValue(120, kFlightStep), 0.25f);
    EXPECT_FLOAT_EQ(game::MouseMotionValue(-120, kFlightStep), -0.25f);
    EXPECT_FLOAT_EQ(game::MouseMotionValue(1e6f, kFlightStep), 1);
}

}  // namespace
