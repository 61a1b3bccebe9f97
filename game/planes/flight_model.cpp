// The flight model. Angles in degrees throughout, as plane.ini gives its
// rates; rotations follow the right-hand rule about the rendering layer's
// axes, so a positive pitch about the right vector lowers the nose.
//
// plane.ini is outside input: a top speed, cruise speed or back length of
// 0 (or a top speed equal to the stall speed) would divide by zero. Every
// such ratio goes through SafeRatio, which answers 0, so a badly written
// plane stands still instead of filling its matrix with NaN.

#include "game/planes/flight_model.h"

#include <algorithm>
#include <cmath>

#include "game/landscape/itw_landscape.h"

namespace game {
namespace {

constexpr float kDegreesPerRadian = 57.32484f;  // the game's 180 / 3.14
constexpr float kRadiansPerDegree = 3.14159265f / 180.0f;
constexpr float kThrottleAngle = 1.57f;
constexpr float kGravity = 10.0f;
// The ray runs from 800 down to -100, so ground outside that height range is not found.
constexpr float kRayTop = 800.0f, kRayBottom = -100.0f;

// A zero denominator, or a quotient that comes out infinite or NaN, answers 0.
float SafeRatio(float numerator, float denominator) {
    if (denominator == 0) return 0;
    const float ratio = numerator / denominator;
    return std::isfinite(ratio) ? ratio : 0;
}

gfx::V3d Normalised(gfx::V3d v) {
    gfx::V3d out;
    gfx::NormalizeVector(&out, &v);
    return out;
}

// The axis-angle rotation of v about unit axis k, given the angle's cosine and sine.
gfx::V3d Turned(gfx::V3d v, gfx::V3d k, float cosine, float sine) {
    return gfx::Add(gfx::Add(gfx::Scale(v, cosine), gfx::Scale(gfx::Cross(k, v), sine)),
                    gfx::Scale(k, gfx::Dot(k, v) * (1 - cosine)));
}

float PitchRate(const FlightValues& values, float speed) {
    return RateAtSpeed(values.lowPitch, values.highPitch, speed, values.highSpeed);
}
float RollRate(const FlightValues& values, float speed) {
    return RateAtSpeed(values.lowRoll, values.highRoll, speed, values.highSpeed);
}

void KeepSane(FlightBody& body) {
    if (!std::isfinite(body.speed)) body.speed = 0;
    if (!std::isfinite(body.bank)) body.bank = 0;
    if (!std::isfinite(body.pitch)) body.pitch = 0;
}

}  // namespace

bool GroundHeightBelow(ITwLandscape* landscape, float x, float z, float* height) {
    if (!landscape) return false;
    const gfx::Line ray = {{x, kRayTop, z}, {x, kRayBottom, z}};
    TwGroundHit hit;
    if (VeFailed(landscape->RayTest(&ray, &hit)) || !hit.hit) return false;
    *height = hit.point.y;
    return true;
}

float RateAtSpeed(float low, float high, float speed, float highSpeed) {
    // Linear in speed and not clamped: low 30, high 60 and half of highSpeed give 45, twice
    // highSpeed gives 90.
    return low + (high - low) * SafeRatio(speed, highSpeed);
}

void TurnMatrix(gfx::Matrix& matrix, gfx::V3d axis, float degrees) {
    const float angle = degrees * kRadiansPerDegree;
    const float c = std::cos(angle), s = std::sin(angle);
    matrix.right = Turned(matrix.right, axis, c, s);
    matrix.up = Turned(matrix.up, axis, c, s);
    matrix.at = Turned(matrix.at, axis, c, s);
    gfx::MarkMatrixUpdated(&matrix);
}

gfx::Matrix RolledMatrix(const gfx::Matrix& flight, float bankDegrees) {
    gfx::Matrix display = flight;
    TurnMatrix(display, Normalised(flight.at), bankDegrees);
    return display;
}

void LevelRightVector(gfx::Matrix& matrix) {
    gfx::V3d right = {matrix.right.x, 0, matrix.right.z};
    if (right.x == 0 && right.z == 0) right = gfx::Cross(matrix.up, matrix.at);  // nose straight up or down
    right.y = 0;
    right = Normalised(right);
    if (right.x == 0 && right.z == 0) right = {1, 0, 0};
    matrix.right = right;
    // Rebuilding up, then at, from the level right vector removes any part of at along right and
    // leaves three orthonormal vectors.
    matrix.up = Normalised(gfx::Cross(matrix.at, right));
    matrix.at = Normalised(gfx::Cross(right, matrix.up));
    gfx::MarkMatrixUpdated(&matrix);
}

float TargetAirSpeed(const FlightValues& values, float throttle, float atY) {
    // Example: highSpeed 100 and throttle 1 give about 100; nose down with atY -0.5 and diveSpeed
    // 160 give 100 + 60 * 0.5 = 130. An atY of -1 reaches diveSpeed, +1 climbSpeed.
    float target = std::sin(throttle * kThrottleAngle) * values.highSpeed;
    if (atY < 0)
        target -= (values.diveSpeed - target) * atY;
    else
        target -= (target - values.climbSpeed) * atY;
    return target;
}

void GroundStep(FlightBody& body, const FlightValues& values, ITwLandscape* landscape, float dt) {
    gfx::Matrix& m = body.flight;
    // Ground acceleration is twice accel, and the min cuts speed at once to the throttle's top
    // speed when the throttle drops.
    body.speed = std::min(body.speed + 2 * values.accel * dt, std::sin(body.throttle * kThrottleAngle) * values.highSpeed);
    KeepSane(body);

    // Ground run per second is 0.9 * speed * speed / highSpeed: 90 at full speed when highSpeed is
    // 100.
    const float run = SafeRatio(body.speed * body.speed * 0.9f, values.highSpeed) * dt;
    m.pos = gfx::Add(m.pos, gfx::Scale(m.at, run));
    float ground = 0;
    if (GroundHeightBelow(landscape, m.pos.x, m.pos.z, &ground)) m.pos.y = ground + values.downLength;

    // The tail-down rest attitude in degrees: downLength 1 and backLength 1 give about -45.
    const float rest = -std::atan(SafeRatio(values.downLength, values.backLength)) * kDegreesPerRadian;
    body.pitch -= body.pitch * dt;
    float limit = rest;
    // Above stall the lowest attitude shrinks linearly from rest to 0 at highSpeed: stall 40, high
    // 100 and speed 70 give half of rest; below stall the attitude is rest itself.
    if (body.speed >= values.stallSpeed)
        limit = rest * (1 - SafeRatio(body.speed - values.stallSpeed, values.highSpeed - values.stallSpeed));
    if (body.speed < values.stallSpeed)
        body.pitch = rest;
    else
        body.pitch = std::max(body.pitch, limit);
    body.pitch = std::max(body.pitch, -PitchRate(values, body.speed));

    // Level the flight matrix, then raise the nose by the attitude.
    const gfx::V3d flatAt = {m.at.x, 0, m.at.z};
    m.at = (flatAt.x == 0 && flatAt.z == 0) ? gfx::V3d{0, 0, 1} : Normalised(flatAt);
    m.up = {0, 1, 0};
    m.right = Normalised(gfx::Cross(m.up, m.at));
    gfx::MarkMatrixUpdated(&m);
    TurnMatrix(m, m.right, body.pitch);

    // Bank allowed on the ground grows with speed: 3 degrees either way at speed 100.
    const float bankLimit = std::abs(body.speed * 0.03f);
    body.bank = std::clamp(body.bank, -bankLimit, bankLimit);
    body.display = RolledMatrix(m, body.bank);

    const float upSign = m.up.y < 0 ? -1.0f : 1.0f;
    // Taxi turning follows how far the rolled up vector leans along right, scaled by roll rate and
    // speed; the display is rebuilt after the turn.
    const float turn = gfx::Dot(body.display.up, m.right) * dt * RollRate(values, body.speed) * upSign * body.speed * 0.07f;
    if (std::isfinite(turn) && turn != 0) {
        TurnMatrix(m, {0, 1, 0}, turn);
        body.display = RolledMatrix(m, body.bank);
    }
    // Takes off above the midpoint of stall and cruise speed: 40 and 80 give 60.
    if (body.speed > (values.stallSpeed + values.cruiseSpeed) / 2) body.state = kPlaneFlying;
}

void AirStep(FlightBody& body, const FlightValues& values, const AirStepInput& input, float dt) {
    gfx::Matrix& m = body.flight;
    float target = TargetAirSpeed(values, body.throttle, m.at.y);
    float forwardFactor = 1;
    if (body.boost) {
        target *= 1.2f;
        forwardFactor = 2;
    }
    if (body.altitudeAhead > 400) target -= (body.altitudeAhead - 400) * 0.5f;
    body.speed = std::min(body.speed + values.accel * dt, target);
    if (body.speed < 0) body.speed = values.highSpeed;
    KeepSane(body);

    const bool falling = body.state == kPlaneSpinning || body.state == kPlaneDestroyed;
    // A stall drops the bank 150 degrees per second and adds up.y * 100 to the pitch rate;
    // spinning and destroyed planes never enter it.
    if (body.speed < values.stallSpeed && !falling) {
        body.bank -= 150 * dt;
        body.state = kPlaneStalled;
        body.pitch += m.up.y * 100;
    } else if (body.state == kPlaneStalled) {
        body.state = kPlaneFlying;
    }

    const float pitchRate = std::abs(PitchRate(values, body.speed));
    // Each step with nonzero dt moves the pitch rate 5 toward zero, not scaled by dt, before the
    // clamp to plus or minus the speed's pitch rate.
    if (dt != 0) body.pitch += body.pitch > 0 ? -5.0f : 5.0f;
    body.pitch = std::clamp(body.pitch, -pitchRate, pitchRate);
    TurnMatrix(m, Normalised(m.right), body.pitch * dt);

    const float weight = kGravity * values.mass;
    gfx::V3d velocity = gfx::Scale(m.at, SafeRatio(body.speed * body.speed, values.highSpeed) * forwardFactor);
    if (body.state != kPlaneStalled) {
        // Lift equals the weight at cruise speed: speed * speed * weight / (cruise * cruise). A
        // stalled plane gets none.
        const float lift = body.speed * body.speed * SafeRatio(weight, values.cruiseSpeed * values.cruiseSpeed);
        velocity = gfx::Add(velocity, gfx::Scale(body.display.up, lift));
    }
    velocity.y -= weight;
    velocity = gfx::Add(velocity, input.separation);
    body.velocity = velocity;
    m.pos = gfx::Add(m.pos, gfx::Scale(velocity, dt));

    LevelRightVector(m);
    m.pos = gfx::Add(m.pos, gfx::Scale(body.display.right, body.slide * dt));

    const bool upright = m.up.y > 0;
    if (upright) {
        body.bank = std::clamp(body.bank, -90.0f, 90.0f);
    } else if (std::abs(body.bank) > 90) {
        body.bank += body.bank > 0 ? -180.0f : 180.0f;
        m.right = gfx::Scale(m.right, -1);
        m.up = gfx::Scale(m.up, -1);
        gfx::MarkMatrixUpdated(&m);
    }
    if (body.state == kPlaneSpinning) {
        // A spin adds 200 degrees of bank per second and pitches by up.y * 100 degrees per second.
        body.bank += 200 * dt;
        TurnMatrix(m, Normalised(m.right), dt * m.up.y * 100);
    }

    // Yaw about world up: bank 30 gives sin 0.5, half the roll rate per second, sign flipped when
    // inverted, minus 1.5 times the slide.
    const float turn = std::sin(body.bank * kRadiansPerDegree) * dt * RollRate(values, body.speed) *
                           (m.up.y > 0 ? -1.0f : 1.0f) -
                       dt * body.slide * 1.5f;
    if (std::isfinite(turn) && turn != 0) TurnMatrix(m, {0, 1, 0}, turn);
    body.display = RolledMatrix(m, body.bank);
}

}  // namespace game
