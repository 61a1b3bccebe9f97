#pragma once
// Reading binding keys from the settings sheet's current section.

#include <cstdint>
#include <optional>
#include <string>

#include "framework/ive_property.h"

namespace controls {

// The key's value (at most 255 characters), or nothing when absent.
std::optional<std::string> SettingText(IVeProperty& settings, const char* key);
// The key as a whole number (as atoi reads it, clamped to 32 bits), or
// nothing when absent.
std::optional<std::int32_t> SettingNumber(IVeProperty& settings, const char* key);

}  // namespace controls
