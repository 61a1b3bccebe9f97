// Reading bindings into the control record. See binding_reader.h.

#include "game/controls/binding_reader.h"

#include <cstdlib>
#include <string>

#include "game/controls/binding_sections.h"
#include "game/controls/settings_text.h"

namespace controls {
namespace {

constexpr char kReportUnit[] = "twopgame";

// The messages, worded as the game's error log has always had them, each
// with the line the report names.
struct BindingError {
    // Handed to the report callback together with the message and the section name.
    int line;
    const char* message;
};
constexpr BindingError kNoType = {1106, "Couldn't read in 'type' field Control.ini in section"};
constexpr BindingError kNoAxis = {1121, "Axis undefinded in Control.ini in section"};
constexpr BindingError kNoUpKey = {1135, "Up button in Control.ini in section"};
constexpr BindingError kNoDownKey = {1141, "Down button in Control.ini in section"};
constexpr BindingError kUnsupported = {1170, "Unsupported control type inControl.ini in section"};
constexpr BindingError kNoButton = {1216, "Button undefinded in Control.ini in section"};

// Valid ranges: mouse axes 1-2, joystick axes 1-4, mouse buttons 1-4, joystick buttons 1-32, and
// hat directions -1 to -4.
constexpr int kMouseAxes = 2;
constexpr int kJoystickAxes = 4;  // three stick axes and the throttle
constexpr int kMouseButtons = 4;
constexpr int kJoystickButtons = 32;
constexpr int kHatDirections = 4;

// Each read selects its section and then reads keys from it. A missing section returns an unbound
// (zeroed) control without any report, while a present section with a bad entry is reported and
// also comes back unbound.
class SectionReader {
public:
    SectionReader(IVeProperty& settings, const BindingReadOptions& options) : settings_(settings), options_(options) {}

    AnalogueControl ReadAnalogue(const std::string& section) {
        AnalogueControl control{};
        if (VeFailed(settings_.SelectSection(section.c_str()))) return control;
        const std::optional<std::string> type = SettingText(settings_, kTypeKey);
        if (!type) return Unbound<AnalogueControl>(kNoType, section);
        if (*type == kMouseType) {
            const std::optional<std::int32_t> axis = SettingNumber(settings_, kAxisKey);
            if (!axis || *axis < 1 || *axis > kMouseAxes) return Unbound<AnalogueControl>(kNoAxis, section);
            control = {kMouseAxisControl, *axis, 1, 0, 0};
        } else if (*type == kKeyboardType) {
            const std::optional<std::string> up = SettingText(settings_, kUpKeyKey);
            if (!up) return Unbound<AnalogueControl>(kNoUpKey, section);
            const std::optional<std::string> down = SettingText(settings_, kDownKeyKey);
            if (!down) return Unbound<AnalogueControl>(kNoDownKey, section);
            control = {kKeyboardControl, KeyCodeForName(*up, *options_.layout), KeyCodeForName(*down, *options_.layout), 0, 0};
        } else if (*type == kJoystickType) {
            const std::optional<std::int32_t> axis = SettingNumber(settings_, kAxisKey);
            const std::optional<std::int32_t> up = SettingNumber(settings_, kUpButtonKey);
            const std::optional<std::int32_t> down = SettingNumber(settings_, kDownButtonKey);
            // A stick axis, when given, wins over buttons; an axis outside 1-4 (for example 5) is
            // an error even when valid up and down buttons are present.
            if (axis && *axis >= 1 && *axis <= kJoystickAxes) {
                control = {kJoystickAxisControl, *axis, 2, 0, 0};
            } else if (!axis && up && IsJoystickButton(*up) && (!down || IsJoystickButton(*down))) {
                // The down button is optional and becomes 0 when missing.
                control = {kJoystickButtonPair, *up, down.value_or(0), 0, 0};
            } else {
                return Unbound<AnalogueControl>(kNoAxis, section);
            }
        } else {
            return Unbound<AnalogueControl>(kUnsupported, section);
        }
        // Only successful bindings reach this point; unbound controls keep a zero sensitivity.
        control.sensitivity = Sensitivity();
        return control;
    }

    ButtonControl ReadButton(const std::string& section) {
        if (VeFailed(settings_.SelectSection(section.c_str()))) return {};
        const std::optional<std::string> type = SettingText(settings_, kTypeKey);
        if (!type) return Unbound<ButtonControl>(kNoType, section);
        if (*type == kKeyboardType) {
            const std::optional<std::string> key = SettingText(settings_, kKeyKey);
            if (!key) return Unbound<ButtonControl>(kNoButton, section);
            return {kKeyboardControl, KeyCodeForName(*key, *options_.layout), 0};
        }
        const bool mouse = *type == kMouseType;
        if (!mouse && *type != kJoystickType) return Unbound<ButtonControl>(kUnsupported, section);
        const std::optional<std::int32_t> button = SettingNumber(settings_, kButtonKey);
        // A joystick binding also takes hat directions -1 to -4; 0 and any other value are
        // rejected.
        const bool usable = button && (mouse ? *button >= 1 && *button <= kMouseButtons
                                             : IsJoystickButton(*button) || (*button < 0 && *button >= -kHatDirections));
        if (!usable) return Unbound<ButtonControl>(kNoButton, section);
        return {mouse ? kMouseButtonControl : kJoystickButtonControl, *button, 0};
    }

private:
    static bool IsJoystickButton(std::int32_t button) { return button >= 1 && button <= kJoystickButtons; }

    template <class Control>
    Control Unbound(const BindingError& error, const std::string& section) {
        // The report callback is optional; a value-initialised control is returned either way.
        if (options_.report) options_.report(kReportUnit, error.line, error.message, section.c_str());
        return Control{};
    }

    float Sensitivity() {
        const std::optional<std::string> text = SettingText(settings_, kSensitivityKey);
        if (!text) return 1.0f;
        char* end = nullptr;
        const float value = std::strtof(text->c_str(), &end);
        // Only the leading number counts: "0.5x" gives 0.5, while a missing value or text such as
        // "abc" gives 1.
        return end == text->c_str() ? 1.0f : value;
    }

    IVeProperty& settings_;
    const BindingReadOptions& options_;
};

}  // namespace

bool ReadControlRecord(IVeProperty& settings, int player, const BindingReadOptions& options, ControlRecord* record) {
    *record = ControlRecord{};
    // The player section is selected only to check that it exists; each control read then selects
    // its own section. A control that fails to read does not make the result false.
    if (player < 1 || player > kMostPlayers || VeFailed(settings.SelectSection(PlayerSection(player).c_str())))
        return false;
    SectionReader reader(settings, options);
    for (int i = 0; i < kAnalogueCount; ++i)
        record->analogue[i] = reader.ReadAnalogue(PlayerSection(player, kAnalogueSectionSuffixes[i]));
    for (int i = 0; i < kButtonCount; ++i) {
        // Without boostCheat, the special button is never read and stays unbound.
        if (i == kSpecial && !options.boostCheat) continue;
        record->buttons[i] = reader.ReadButton(PlayerSection(player, kButtonSectionSuffixes[i]));
    }
    return true;
}

}  // namespace controls
