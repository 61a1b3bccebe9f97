// Input events on the control record. See event_application.h.

#include "game/controls/event_application.h"

#include <bit>
#include <cstdint>

namespace controls {
namespace {

using namespace port::input;

// The bit of a mouse button binding (1 left, 2 right, 3 middle, 4 fourth)
// in its event kind, 64 + bit.
constexpr std::int64_t kMouseButtonBits[] = {0, 1, 2, 4, 8};
// Moves a control record from raw input: ApplyControlEvent filters device events through Classify,
// hands each to every analogue control and, while the game runs, every button, and adds mouse
// motion to the plane's sums. Each control's type picks the device, kind and data it answers;
// values persist between events. Mouse button bindings answer kinds 65, 66, 68 and 72.
constexpr std::int64_t kMouseButtonKindBase = 64;
// Mouse axis 1 answers kind 48, axis 2 kind 49.
constexpr std::int64_t kMouseAxisKindBase = 47;        // + axis 1 or 2
constexpr std::int32_t kThrottleAxis = 4;
constexpr std::int64_t kThrottleKindOffset = 60;       // axis 4 + 60 = kind 64

struct DeviceEvent {
    std::uint8_t device;  // 0: not a device event
    std::int64_t kind;
    std::uint32_t data;
};

// Device 0 marks every other event, which ApplyControlEvent drops.
DeviceEvent Classify(const InputEvent& event) {
    // Device events carry driver x 256 + device; sources 0 to 255 are the
    // Input component's own records and notices.
    if (event.source < 0x100 || event.size != 0) return {0, 0, 0};
    return {static_cast<std::uint8_t>(event.source & 0xFF), event.kind, event.data};
}

float FloatOf(std::uint32_t data) { return std::bit_cast<float>(data); }

// The first key drives +1, the second -1, and the latest press wins. Example: hold up, press down:
// -1; releasing up then leaves -1, since the value is no longer +1.
void ApplyKeyPair(AnalogueControl& control, const DeviceEvent& event) {
    if (event.device != kKeyboard) return;
    const auto key = static_cast<std::int64_t>(event.data);
    if (event.kind == kKeyPressed) {
        if (key == control.first) control.value = 1.0f;
        else if (key == control.second) control.value = -1.0f;
    } else if (event.kind == kKeyReleased) {
        // A release clears only its own direction.
        if ((key == control.first && control.value == 1.0f) || (key == control.second && control.value == -1.0f))
            control.value = 0.0f;
    }
}

void ApplyAnalogue(AnalogueControl& control, const DeviceEvent& event) {
    switch (control.type) {
    case kKeyboardControl:
        ApplyKeyPair(control, event);
        break;
    case kMouseAxisControl:
        // Mouse motion adds up in the value; nothing here resets it.
        if (event.device == kMouse && event.kind == kMouseAxisKindBase + control.first)
            control.value += static_cast<float>(static_cast<std::int32_t>(event.data));
        break;
    case kJoystickAxisControl: {
        const std::int64_t kind =
            control.first == kThrottleAxis ? control.first + kThrottleKindOffset : std::int64_t{control.first} - 1;
        if (event.device == kJoystick && event.kind == kind) control.value = FloatOf(event.data);
        break;
    }
    case kJoystickButtonPair:
        if (event.device != kJoystick) break;
        if (event.kind == kJoystickButtonKindBase + control.first || event.kind == kJoystickButtonKindBase + control.second) {
            const bool up = event.kind == kJoystickButtonKindBase + control.first;
            // A release of either button clears the value, even while the other is still held.
            if (event.data == kButtonPressed) control.value = up ? 1.0f : -1.0f;
            else if (event.data == kButtonReleased) control.value = 0.0f;
        }
        break;
    default:
        break;
    }
}

void ApplyJoystickButton(ButtonControl& control, const DeviceEvent& event) {
    if (event.device != kJoystick) return;
    // Negative codes are hat directions, positive ones button kinds 191 + code.
    if (control.code < 0) {
        if (event.kind != kJoystickHat) return;
        // Any other direction lets go, as centring does: a hat pointing
        // right does not hold its "up" button.
        control.value = event.data != kHatCentred && HatDirectionCode(event.data) == control.code ? 1.0f : 0.0f;
        return;
    }
    if (event.kind != kJoystickButtonKindBase + control.code) return;
    if (event.data == kButtonPressed) control.value = 1.0f;
    else if (event.data == kButtonReleased) control.value = 0.0f;
}

void ApplyButton(ButtonControl& control, const DeviceEvent& event) {
    switch (control.type) {
    case kKeyboardControl:
        if (event.device != kKeyboard || static_cast<std::int64_t>(event.data) != control.code) break;
        if (event.kind == kKeyPressed) control.value = 1.0f;
        else if (event.kind == kKeyReleased) control.value = 0.0f;
        break;
    case kMouseButtonControl:
        // Codes outside 1 to 4 are dropped before indexing kMouseButtonBits; example: code 3
        // answers kind 68.
        if (event.device != kMouse || control.code < 1 || control.code > 4 ||
            event.kind != kMouseButtonKindBase + kMouseButtonBits[control.code])
            break;
        if (event.data == kMousePressed) control.value = 1.0f;
        else if (event.data == kMouseReleased) control.value = 0.0f;
        break;
    case kJoystickButtonControl:
        ApplyJoystickButton(control, event);
        break;
    default:
        break;
    }
}

}  // namespace

void ApplyControlEvent(ControlRecord& record, const InputEvent& event, bool gameRunning, MouseSums* sums) {
    const DeviceEvent device = Classify(event);
    if (device.device == 0) return;
    for (AnalogueControl& control : record.analogue) ApplyAnalogue(control, device);
    // While the game is not running, buttons keep whatever value they held.
    if (gameRunning)
        for (ButtonControl& control : record.buttons) ApplyButton(control, device);
    // Sums are optional; null skips them.
    if (sums && device.device == kMouse) {
        // Wrapping sums: a flood of motion must not overflow into undefined
        // behaviour.
        if (device.kind == kMouseX) sums->x = static_cast<std::int32_t>(static_cast<std::uint32_t>(sums->x) + device.data);
        else if (device.kind == kMouseY) sums->y = static_cast<std::int32_t>(static_cast<std::uint32_t>(sums->y) + device.data);
    }
}

}  // namespace controls
