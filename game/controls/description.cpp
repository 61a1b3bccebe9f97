// Binding descriptions for the options pages. See description.h.

#include "game/controls/description.h"

#include <array>
#include <optional>

#include "game/controls/binding_sections.h"
#include "game/controls/settings_text.h"

namespace controls {
namespace {

// DescribeBinding selects the section and reads its type, then a Describer takes the first present
// key among axis, button, key, the direction's key and the direction's button, and builds a plain
// text and a quoted one, localized through the strings dictionary with the key itself as fallback.
// Hat buttons -1 to -4 index these names.
constexpr std::array<const char*, 4> kHatDirectionNames = {"up", "right", "down", "left"};  // buttons -1 to -4
// Mouse buttons 1 to 3; a fourth shows as a numbered button.
constexpr std::array<const char*, 3> kMouseButtonNames = {"leftmousebutton", "rightmousebutton", "middlemousebutton"};

struct BindingTexts {
    std::string value;
    std::string quoted;
};

class Describer {
public:
    Describer(IVeProperty& settings, IVeObjHash& strings, int direction)
        : settings_(settings), strings_(strings), up_(direction == 1) {}

    // The first key found wins, so a section holding both axis and upkey shows its axis; with
    // none, both texts are empty.
    BindingTexts Describe(const std::string& type) {
        if (const std::optional<std::string> axis = SettingText(settings_, kAxisKey)) return Axis(type, *axis);
        if (const std::optional<std::string> button = SettingText(settings_, kButtonKey)) return Button(type, *button);
        if (const std::optional<std::string> key = SettingText(settings_, kKeyKey)) return Named(*key);
        if (const std::optional<std::string> key = SettingText(settings_, up_ ? kUpKeyKey : kDownKeyKey)) return Named(*key);
        if (const std::optional<std::string> button = SettingText(settings_, up_ ? kUpButtonKey : kDownButtonKey))
            return NumberedButton(type, *button);
        return {};
    }

    std::string Localized(const std::string& key) { return strings_.GetString(key.c_str(), key.c_str()); }

private:
    // Axis 1 reads left or right, others up or down. Example, joystick, up: "2" gives "axis 2" and
    // "'axis 2 up'"; "3" gives "'joystick axis 3 up'".
    BindingTexts Axis(const std::string& type, const std::string& number) {
        const std::string value = Localized("axis") + " " + number;
        const std::string direction = Localized(number == "1" ? (up_ ? "left" : "right") : (up_ ? "up" : "down"));
        if (number == "3") return {value, "'" + Localized(type) + " axis " + number + " " + direction + "'"};
        return {value, "'" + value + " " + direction + "'"};
    }

    // Example: "-3" gives "POV down" and a mouse "2" gives "rightmousebutton"; anything else,
    // including text strtol reads as 0, takes the numbered form.
    BindingTexts Button(const std::string& type, const std::string& number) {
        const long button = std::strtol(number.c_str(), nullptr, 10);
        if (button < 0 && button >= -static_cast<long>(kHatDirectionNames.size()))
            return Quoted("POV " + Localized(kHatDirectionNames[static_cast<std::size_t>(-button - 1)]));
        if (type == kMouseType && button >= 1 && button <= static_cast<long>(kMouseButtonNames.size()))
            return Quoted(Localized(kMouseButtonNames[static_cast<std::size_t>(button - 1)]));
        return NumberedButton(type, number);
    }

    // Example: joystick "5" gives "button 5" and "'joystick button 5'".
    BindingTexts NumberedButton(const std::string& type, const std::string& number) {
        const std::string button = Localized("button");
        return {button + " " + number, "'" + Localized(type) + " " + button + " " + number + "'"};
    }

    BindingTexts Named(const std::string& name) { return Quoted(Localized(name)); }

    static BindingTexts Quoted(const std::string& value) { return {value, "'" + value + "'"}; }

    IVeProperty& settings_;
    IVeObjHash& strings_;
    bool up_;
};

}  // namespace

// With prefix "fire1" the keys are "fire1type", "fire1value", "controlfire1" and "fire1"; the type
// text's trailing blank makes the last read "joystick button 5". A missing section leaves earlier
// values in place.
void DescribeBinding(IVeProperty& settings, const std::string& section, int direction, const std::string& prefix,
                     IVeObjHash& strings, IVeObjHash& values) {
    if (VeFailed(settings.SelectSection(section.c_str()))) return;
    Describer describer(settings, strings, direction);
    const std::string type = SettingText(settings, kTypeKey).value_or("");
    const std::string typeText = type.empty() ? std::string() : describer.Localized(type) + " ";
    const BindingTexts texts = describer.Describe(type);
    values.SetString((prefix + "type").c_str(), typeText.c_str());
    values.SetString((prefix + "value").c_str(), texts.value.c_str());
    values.SetString(("control" + prefix).c_str(), texts.quoted.c_str());
    values.SetString(prefix.c_str(), (typeText + texts.value).c_str());
}

}  // namespace controls
