// An option's widget on the options page: a check box for a toggle, the
// labels of a choice, or a slider of at most nine positions. Each link
// sets the option through "command:packopt:NAME:VALUE".

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

#include "packs/mods_state.h"
#include "startup/log.h"

namespace packs {

namespace {

constexpr int kMostSliderPositions = 9;
constexpr double kChoiceTolerance = 0.0001;
constexpr std::string_view kWidgetBullet = "\x95" "&nbsp;";

std::string FormatValue(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The browser keeps 127 bytes of a token: the quoted link
// "command:packopt:NAME:VALUE" with the longest "%g" value (13 bytes).
constexpr size_t kLongestLinkedName = 127 - 17 - 1 - 13 - 1;

// A name that would end the attribute, form a ^marker^ or an entity, hold
// the ":" that ends the name inside the command, or hold one of the bytes
// the browser spaces out even between quotes cannot be linked.
bool LinkableName(std::string_view name) {
    if (name.empty() || name.size() > kLongestLinkedName) return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte == 0x7f || std::string_view("\"^<>&:!#=[]{}").find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

std::string ToggleWidget(const PackOption& option, const std::string& command) {
    const bool on = option.value != 0;
    return "<a href=\"" + command + (on ? "0" : "1") + "\"><img src=\"Menus\\" + (on ? "checkon" : "checkoff") +
           ".jpg\" rolloversrc=\"Menus\\" + (on ? "checkonroll" : "checkoffroll") + ".jpg\"></a>";
}

std::string ChoiceWidget(const PackOption& option, const std::string& command) {
    std::string widget;
    for (size_t i = 0; i < option.values.size(); ++i) {
        if (i > 0) widget += "&nbsp;&nbsp;";
        const std::string label =
            std::string(kWidgetBullet) + PageText(i < option.labels.size() ? option.labels[i] : std::string());
        if (std::fabs(option.values[i] - option.value) <= kChoiceTolerance)
            widget += "<font color=#ffd060>" + label + "</font>\n";
        else
            widget += "<a href=\"" + command + FormatValue(option.values[i]) + "\">" + label + "</a>\n";
    }
    return widget;
}

// Positions in single precision. Bounds that are not finite, or whose
// difference is not, give nine positions; the position count is worked
// out in floating point so that a huge quotient is never made an int.
int SliderPositionCount(float min, float max, float step) {
    const float range = max - min;
    if (!std::isfinite(min) || !std::isfinite(max) || !std::isfinite(range) || !(step > 0)) return kMostSliderPositions;
    const float n = std::floor(range / step + 0.5f);
    if (!(n >= 1)) return 2;
    return n + 1 >= float(kMostSliderPositions) ? kMostSliderPositions : int(n) + 1;
}

float SliderValue(float min, float max, float step, int position, int count) {
    const float v = min + (max - min) * float(position) / float(count - 1);
    if (!(step > 0)) return v;
    const float snapped = std::floor((v - min) / step + 0.5f) * step + min;
    return std::isfinite(snapped) ? snapped : v;
}

// The first position nearest to `value`; a later one wins only when
// strictly nearer.
int NearestPosition(const float* values, int count, float value) {
    int nearest = 0;
    for (int k = 1; k < count; ++k)
        if (std::fabs(values[k] - value) < std::fabs(values[nearest] - value)) nearest = k;
    return nearest;
}

// Past float's range a double becomes an infinity here, not undefined
// behaviour.
float SinglePrecision(double value) {
    if (value > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (value < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    return float(value);
}

std::string SliderWidget(const PackOption& option, const std::string& command) {
    const float min = SinglePrecision(option.min), max = SinglePrecision(option.max);
    const float step = SinglePrecision(option.step);
    const int count = SliderPositionCount(min, max, step);
    float values[kMostSliderPositions];
    for (int k = 0; k < count; ++k) values[k] = SliderValue(min, max, step, k, count);
    const int current = NearestPosition(values, count, SinglePrecision(option.value));
    const int fallback = NearestPosition(values, count, SinglePrecision(option.defaultValue));
    std::string widget = "<img src=\"Menus\\barleft.jpg\">\n";
    for (int k = 0; k < count; ++k) {
        if (k == current) widget += "<img src=\"Menus\\slidearrow.jpg\">\n";
        else
            widget += "<a href=\"" + command + FormatValue(values[k]) + "\"><img src=\"Menus\\" +
                      (k == fallback ? "slidedefault" : "slidebar") + ".jpg\"></a>\n";
    }
    return widget + "<img src=\"Menus\\barright.jpg\">";
}

}  // namespace

std::string OptionWidget(const PackOption& option) {
    if (!LinkableName(option.name)) {
        if (Mods().unlinkableLogged.insert(option.name).second)
            PortLog("Menus: option \"%s\" cannot be named in a link; shown without links", option.name.c_str());
        return EscapePackText(FormatValue(option.value));
    }
    const std::string command = "command:packopt:" + option.name + ":";
    switch (option.type) {
    case OptionType::Toggle: return ToggleWidget(option, command);
    case OptionType::Choice: return ChoiceWidget(option, command);
    case OptionType::Slider: break;
    }
    return SliderWidget(option, command);
}

}  // namespace packs
