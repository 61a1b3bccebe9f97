// Binding keys from the settings sheet. See settings_text.h.

#include "game/controls/settings_text.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace controls {

std::optional<std::string> SettingText(IVeProperty& settings, const char* key) {
    char buffer[256] = {};
    if (settings.GetStringLength(key) == 0) return std::nullopt;
    settings.GetString(key, buffer, sizeof buffer);  // a longer value is cut
    return std::string(buffer);
}

std::optional<std::int32_t> SettingNumber(IVeProperty& settings, const char* key) {
    const std::optional<std::string> text = SettingText(settings, key);
    if (!text) return std::nullopt;
    const long long value = std::strtoll(text->c_str(), nullptr, 10);
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace controls
