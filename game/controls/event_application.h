#pragma once
// Input events moving a control record's current values: each player
// plane applies every event the game hands it. Analogue values persist
// between steps; buttons move only while the game runs.

#include <cstdint>

#include "game/controls/control_record.h"
#include "platform/input/input_event.h"

namespace controls {

// The plane's running totals of mouse motion.
struct MouseSums {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Applies one event. Only events of the input devices count (a device's
// kinds from that device: a notice or a joystick axis never moves a key's
// control). `gameRunning`: the step length is not 0.
void ApplyControlEvent(ControlRecord& record, const InputEvent& event, bool gameRunning, MouseSums* sums);

// A joystick button binding's number n (from 1) is the event kind 191 + n.
inline constexpr std::int32_t kJoystickButtonKindBase = 191;

// The hat direction a joystick button code names: -1 up, -2 right, -3 down,
// -4 left, from hundredths of a degree (0 to 35999).
constexpr std::int32_t HatDirectionCode(std::uint32_t hundredths) { return -1 - static_cast<std::int32_t>(hundredths / 9000); }

}  // namespace controls
