#pragma once
// A player's control record turned into throttle, bank and pitch commands
// each step, before the flight model. See plane_controls.cpp.

#include "game/controls/control_record.h"
#include "game/planes/flight_model.h"

namespace game {

struct ControlSmoothing {
    float pitch = 0;  // the smoothed pitch value of mouse and joystick pitch
};

// Moves throttle, bank and pitch of the body; consumes mouse motion held in
// the record's mouse-axis values.
void ApplyPlayerControls(FlightBody& body, controls::ControlRecord& record, const FlightValues& values,
                         ControlSmoothing& smoothing, float dt);

// Mouse motion summed over a step, as the controls use it: scaled by
// dt x 0.25, kept within -1 .. 1 and squared with its sign.
float MouseMotionValue(float motion, float dt);

}  // namespace game
