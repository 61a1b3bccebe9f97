#pragma once
// SDL events as the input device's pending events: keys (repeats ignored),
// mouse motion, buttons 1 to 4 and the wheel, a plain joystick's axes,
// throttle, hat and buttons, and a game controller's sticks, right-y
// throttle, direction pad (as the hat) and buttons. Triggers, other axes,
// hats and buttons, and devices not acquired, give nothing.

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace port::input {

// 8 bytes: device, a spare byte, the offset (the event's kind) and the data.
struct PendingEvent {
    std::uint8_t device;
    std::uint8_t spare;
    std::uint16_t offset;
    std::uint32_t data;
};
static_assert(sizeof(PendingEvent) == 8);

// What the device knows when an event comes.
struct TranslationState {
    bool keyboard = false;  // acquired
    bool mouse = false;
    bool joystick = false;
    bool controllerOpen = false;  // the joystick is a game controller
    SDL_JoystickID joystickId = -1;
};

// Appends the events `event` gives (none, one or two) to `pending`.
void TranslateSdlEvent(const SDL_Event& event, const TranslationState& state, std::vector<PendingEvent>& pending);

// A raw SDL axis value in -1..1: v / 32768 below zero, v / 32767 otherwise.
float AxisPosition(Sint16 value);

}  // namespace port::input
