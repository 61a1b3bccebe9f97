// SDL events as pending input events. See sdl_translation.h.

#include "platform/input/sdl_translation.h"

#include <bit>
#include <iterator>

#include "platform/input/input_event.h"
#include "platform/input/key_codes.h"

namespace port::input {
namespace {

// Indexed by SDL button number minus 1; buttons 0 and 5 up fall outside it and are dropped.
constexpr std::uint16_t kMouseButtonOffsets[] = {kMouseLeft, kMouseMiddle, kMouseRight, kMouseFourth};  // SDL 1..4

struct HatDirection {
    Uint8 hat;
    std::uint32_t hundredths;
};

// Directions in hundredths of a degree clockwise from up, so right is 9000; only these exact SDL
// hat values match.
constexpr HatDirection kHatDirections[] = {
    {SDL_HAT_UP, 0},           {SDL_HAT_RIGHTUP, 4500},    {SDL_HAT_RIGHT, 9000},
    {SDL_HAT_RIGHTDOWN, 13500}, {SDL_HAT_DOWN, 18000},      {SDL_HAT_LEFTDOWN, 22500},
    {SDL_HAT_LEFT, 27000},     {SDL_HAT_LEFTUP, 31500},
};

struct PadDirection {
    Uint8 button;
    std::uint32_t hundredths;
};

// Each pad button gives one hat direction; holding two reports only the latest, and releasing any
// of them centres the hat.
constexpr PadDirection kPadDirections[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, 0},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 18000},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 27000},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 9000},
};

// The stick axes 0 to 2, then the throttle; both joysticks and controllers
// number them so.
constexpr int kStickAxes = 3;
constexpr int kThrottleAxis = 3;

void Queue(std::vector<PendingEvent>& pending, Device device, std::uint16_t offset, std::uint32_t data) {
    // The spare byte is always 0.
    pending.push_back({device, 0, offset, data});
}

void QueueAxis(std::vector<PendingEvent>& pending, int axis, Sint16 value) {
    const float position = AxisPosition(value);
    // Axes 0 to 2 map onto kJoystickAxisX and its successors, 3 is the throttle, and higher axes
    // give nothing; floats travel in data as their bit pattern.
    if (axis < kStickAxes)
        Queue(pending, kJoystick, static_cast<std::uint16_t>(kJoystickAxisX + axis), std::bit_cast<std::uint32_t>(position));
    else if (axis == kThrottleAxis)
        Queue(pending, kJoystick, kJoystickThrottle, std::bit_cast<std::uint32_t>((1.0f - position) / 2.0f));
}

void QueueButton(std::vector<PendingEvent>& pending, Uint8 button, bool pressed) {
    // Buttons at or past kJoystickButtons have no offset and are dropped.
    if (button >= kJoystickButtons) return;
    Queue(pending, kJoystick, static_cast<std::uint16_t>(kJoystickButton0 + button),
          pressed ? kButtonPressed : kButtonReleased);
}

std::uint32_t HatHundredths(Uint8 value) {
    for (const HatDirection& direction : kHatDirections)
        if (direction.hat == value) return direction.hundredths;
    // SDL_HAT_CENTERED and any value not in the table give kHatCentred.
    return kHatCentred;
}

void TranslateKey(const SDL_KeyboardEvent& key, std::vector<PendingEvent>& pending) {
    // Key repeats are dropped, so only real presses and releases are sent.
    if (key.repeat != 0) return;
    const std::optional<std::uint32_t> code = KeyCodeOf(key.keysym.scancode);
    // Keys with no set-1 code are dropped, while keys that give kNoKeyCode are still sent.
    if (!code) return;
    Queue(pending, kKeyboard, key.type == SDL_KEYDOWN ? kKeyPressed : kKeyReleased, *code);
}

void TranslateMouseButton(const SDL_MouseButtonEvent& button, std::vector<PendingEvent>& pending) {
    if (button.button < 1 || button.button > std::size(kMouseButtonOffsets)) return;
    Queue(pending, kMouse, kMouseButtonOffsets[button.button - 1],
          button.type == SDL_MOUSEBUTTONDOWN ? kMousePressed : kMouseReleased);
}

void TranslateControllerButton(const SDL_ControllerButtonEvent& button, std::vector<PendingEvent>& pending) {
    const bool pressed = button.type == SDL_CONTROLLERBUTTONDOWN;
    for (const PadDirection& direction : kPadDirections) {
        if (direction.button == button.button) {
            Queue(pending, kJoystick, kJoystickHat, pressed ? direction.hundredths : kHatCentred);
            return;
        }
    }
    // Controller buttons other than the direction pad use their SDL controller button numbers as
    // joystick button numbers.
    QueueButton(pending, button.button, pressed);
}

}  // namespace

float AxisPosition(Sint16 value) {
    // The two divisors make both extremes exact: -32768 gives -1 and 32767 gives 1.
    return value < 0 ? static_cast<float>(value) / 32768.0f : static_cast<float>(value) / 32767.0f;
}

void TranslateSdlEvent(const SDL_Event& event, const TranslationState& state, std::vector<PendingEvent>& pending) {
    // Plain-joystick events count only while no controller is open (SDL
    // sends both kinds for a controller).
    const bool plainJoystick = state.joystick && !state.controllerOpen;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (state.keyboard) TranslateKey(event.key, pending);
        break;
    case SDL_MOUSEMOTION:
        if (!state.mouse) break;
        // Motion is relative; a negative delta goes into data as its two's complement, and an axis
        // that did not move gives no event, so a purely horizontal move gives one event.
        if (event.motion.xrel != 0) Queue(pending, kMouse, kMouseX, static_cast<std::uint32_t>(event.motion.xrel));
        if (event.motion.yrel != 0) Queue(pending, kMouse, kMouseY, static_cast<std::uint32_t>(event.motion.yrel));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (state.mouse) TranslateMouseButton(event.button, pending);
        break;
    case SDL_MOUSEWHEEL:
        if (state.mouse && event.wheel.y != 0)
            // In unsigned arithmetic: a wild notch count wraps instead of overflowing.
            Queue(pending, kMouse, kMouseWheel,
                  static_cast<std::uint32_t>(event.wheel.y) * static_cast<std::uint32_t>(kMouseWheelNotch));
        break;
    case SDL_JOYAXISMOTION:
        // Comparing instance ids ignores events from any other joystick.
        if (plainJoystick && event.jaxis.which == state.joystickId) QueueAxis(pending, event.jaxis.axis, event.jaxis.value);
        break;
    case SDL_JOYHATMOTION:
        // Only the first hat is read.
        if (plainJoystick && event.jhat.which == state.joystickId && event.jhat.hat == 0)
            Queue(pending, kJoystick, kJoystickHat, HatHundredths(event.jhat.value));
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        if (plainJoystick && event.jbutton.which == state.joystickId)
            QueueButton(pending, event.jbutton.button, event.type == SDL_JOYBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION:
        // Controller axes reach QueueAxis under SDL's controller numbering: the sticks at 0 to 3,
        // with right-y as the throttle, while the triggers at 4 and 5 give nothing.
        if (state.joystick && state.controllerOpen && event.caxis.which == state.joystickId)
            QueueAxis(pending, event.caxis.axis, event.caxis.value);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (state.joystick && state.controllerOpen && event.cbutton.which == state.joystickId)
            TranslateControllerButton(event.cbutton, pending);
        break;
    default:
        break;
    }
}

}  // namespace port::input
