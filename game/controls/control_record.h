#pragma once
// The player's controls. Each human player flies with bindings kept in
// corvus.ini, one section per control (binding_sections.h): four analogue
// controls and eight buttons that name keys, mouse axes and buttons,
// joystick axes, buttons and hat directions (key names: key_names.h).
//
// - The game object reads them at mission start into the control record
//   below (binding_reader.h), which each player plane keeps as its
//   property 25; errors go to the game's error log through a seam
//   (error_report.h) that the menus' TwError log fills.
// - Each plane applies every input event to its record
//   (event_application.h).
// - The options pages capture new bindings (capture.h: a unit fed with
//   input events, and the loop the menu runs while Menus\tim.html shows,
//   with the page redraw as its seam) and describe the bindings for their
//   markers (description.h, control_markers.h).
//
// The control record of a player's plane: four analogue controls and
// eight buttons, 44 words, filled from the bindings at mission start and
// moved by input events.

#include <cstdint>

namespace controls {

enum ControlType : std::int32_t {
    kUnbound = 0,
    kKeyboardControl = 1,      // a key pair (analogue) or a key (button)
    kMouseAxisControl = 2,     // first code: 1 horizontal, 2 vertical
    kMouseButtonControl = 3,   // code: 1 left, 2 right, 3 middle, 4 fourth
    kJoystickAxisControl = 5,  // first code: 1 to 3 the stick, 4 the throttle
    kJoystickButtonControl = 6,  // code: button from 1, or -1 to -4 a hat direction
    kJoystickButtonPair = 7,   // first and second code: the up and down buttons
};

struct AnalogueControl {
    std::int32_t type;
    std::int32_t first;   // up key, axis or up button
    std::int32_t second;  // down key, 1 (mouse axis), 2 (joystick axis) or down button
    float sensitivity;
    float value;
};

struct ButtonControl {
    std::int32_t type;
    std::int32_t code;
    float value;  // 0 or 1
};

enum AnalogueIndex { kRoll, kPitch, kSlide, kThrottle, kAnalogueCount };
enum ButtonIndex {
    kFire,
    kSecondary,
    kSpecial,
    kCamera,
    kCamAbove,
    kCamLeft,
    kCamRight,
    kCamBehind,
    kButtonCount,
};

struct ControlRecord {
    AnalogueControl analogue[kAnalogueCount];
    ButtonControl buttons[kButtonCount];
};
static_assert(sizeof(ControlRecord) == 44 * 4);

}  // namespace controls
