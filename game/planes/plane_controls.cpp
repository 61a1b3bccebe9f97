/*
 * Turns a player's control record into throttle, bank and pitch changes on the flight body for one
 * step, in that order. Joystick axes mostly set a value straight from the axis position; keyboard
 * keys change it at a rate per second; mouse axes add the step's motion and then zero the record's
 * value, so each motion is used only once. The sign `s` (is the plane's up pointing up?) and the
 * pitch sign `t` (do the display and flight up vectors agree?) flip the commands when the plane is
 * upside down.
 */
#include "game/planes/plane_controls.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

using controls::kJoystickAxisControl;
using controls::kKeyboardControl;
using controls::kMouseAxisControl;

// A keyboard bank smaller than this, in either direction, is set to exactly zero once the key is
// released.
constexpr float kBankSnap = 0.5f;

// A joystick axis maps -1 .. 1 onto 0 .. 1: with sensitivity 1, a value of -1 gives 0 and 0 gives
// 0.5. Every other control type adds value x sensitivity per second. The clamp keeps the throttle
// within 0 .. 1 either way.
void ApplyThrottle(FlightBody& body, const controls::AnalogueControl& throttle, float dt) {
    if (throttle.type == kJoystickAxisControl)
        body.throttle = (throttle.sensitivity * throttle.value + 1) * 0.5f;
    else
        body.throttle += dt * throttle.value * throttle.sensitivity;
    body.throttle = std::clamp(body.throttle, 0.0f, 1.0f);
}

void ApplyBank(FlightBody& body, controls::AnalogueControl& roll, const FlightValues& values, float s, float dt) {
    switch (roll.type) {
    case kKeyboardControl:
        if (roll.value != 0) {
            body.bank -= (roll.sensitivity + 0.1f) * values.highRoll * 7 * dt * roll.value * s;
        } else {
            const float level = std::abs(values.highRoll * dt);
            // With no key held, the bank moves back toward zero by at most highRoll x dt, and the
            // min keeps it from overshooting past zero.
            body.bank += body.bank > 0 ? -std::min(level, body.bank) : std::min(level, -body.bank);
            if (std::abs(body.bank) < kBankSnap) body.bank = 0;
        }
        break;
    case kMouseAxisControl:
        body.bank += dt * values.highRoll * MouseMotionValue(roll.value, dt) * s * (roll.sensitivity * 0.25f + 0.025f);
        roll.value = 0;
        break;
    case kJoystickAxisControl:
        // A stalled plane's joystick bank changes only at a rate. Otherwise the axis position sets
        // the bank directly.
        if (body.state == kPlaneStalled)
            body.bank += s * roll.value * roll.sensitivity * 50 * dt;
        else
            body.bank = s * roll.value * roll.sensitivity * 200;
        break;
    default: break;
    }
}

void ApplyPitch(FlightBody& body, controls::ControlRecord& record, const FlightValues& values,
                ControlSmoothing& smoothing, float dt) {
    // t is -1 while the display and flight up vectors point the same way, and +1 when they don't.
    const float t = gfx::Dot(body.display.up, body.flight.up) >= 0 ? -1.0f : 1.0f;
    // The keyboard branch is chosen by the roll control's type, not by the pitch control's type.
    if (record.analogue[controls::kRoll].type == kKeyboardControl) {
        const controls::AnalogueControl& pitch = record.analogue[controls::kPitch];
        if (pitch.value != 0) {
            body.pitch -= (pitch.sensitivity + 0.1f) * values.highPitch * 100 * dt * t * pitch.value;
        } else {
            const bool upright = body.flight.up.y > 0;
            body.pitch = upright && body.flight.at.y != 0 ? 1.0f : -1.0f;
        }
        return;
    }
    controls::AnalogueControl& pitch = record.analogue[controls::kPitch];
    const bool mouse = pitch.type == kMouseAxisControl;
    const float value = mouse ? MouseMotionValue(pitch.value, dt) : pitch.value;
    // A decaying average: with a previous value of 1, dt 0.02 and no input, it becomes 0.48.
    smoothing.pitch = (0.5f - dt) * smoothing.pitch + value * dt;
    if (mouse) {
        body.pitch += dt * values.highPitch * t * value * (pitch.sensitivity * 2.5f + 0.25f);
        pitch.value = 0;
    } else if (pitch.type == kJoystickAxisControl) {
        body.pitch = dt * values.highPitch * t * value * pitch.sensitivity * (body.state == kPlaneStalled ? 20 : 300);
    }
}

}  // namespace

// For example, motion 40 with dt 0.05 scales to 0.5 and returns 0.25. Motion -200 clamps to -1 and
// returns -1.
float MouseMotionValue(float motion, float dt) {
    const float scaled = std::clamp(motion * dt * 0.25f, -1.0f, 1.0f);
    return scaled * std::abs(scaled);
}

void ApplyPlayerControls(FlightBody& body, controls::ControlRecord& record, const FlightValues& values,
                         ControlSmoothing& smoothing, float dt) {
    ApplyThrottle(body, record.analogue[controls::kThrottle], dt);
    const float s = body.flight.up.y >= 0 ? 1.0f : -1.0f;
    ApplyBank(body, record.analogue[controls::kRoll], values, s, dt);
    ApplyPitch(body, record, values, smoothing, dt);
}

}  // namespace game
