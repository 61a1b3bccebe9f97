#pragma once
// The bindings' sections of corvus.ini, for players 1 to 4: "Player<n>",
// which must exist for the player's bindings to be read, and one section
// per control, "Player<n>Roll" ... "Player<n>CamBehind", in the control
// record's order.

#include <string>

#include "game/controls/control_record.h"

namespace controls {

inline constexpr int kMostPlayers = 4;

inline constexpr const char* kAnalogueSectionSuffixes[kAnalogueCount] = {"Roll", "Pitch", "Slide", "Throttle"};
inline constexpr const char* kButtonSectionSuffixes[kButtonCount] = {
    "Fire", "Secondary", "Special", "Camera", "CamAbove", "CamLeft", "CamRight", "CamBehind"};

// "Player<n>" followed by `suffix` (empty for the player's own section).
std::string PlayerSection(int player, const char* suffix = "");

// Binding keys.
inline constexpr char kTypeKey[] = "type";
inline constexpr char kUpKeyKey[] = "upkey";
inline constexpr char kDownKeyKey[] = "downkey";
inline constexpr char kKeyKey[] = "key";
inline constexpr char kButtonKey[] = "button";
inline constexpr char kAxisKey[] = "axis";
inline constexpr char kUpButtonKey[] = "upbutton";
inline constexpr char kDownButtonKey[] = "downbutton";
inline constexpr char kSensitivityKey[] = "sensitivity";

// Values of `type`.
inline constexpr char kKeyboardType[] = "keyboard";
inline constexpr char kMouseType[] = "mouse";
inline constexpr char kJoystickType[] = "joystick";

}  // namespace controls
