#pragma once
// Reading values of the current section of a settings sheet. See
// setting_values.cpp.

#include "framework/ive_property.h"

namespace game {

// The key's value read as "%d" / "%f"; false (value untouched) when the key
// is absent, too long for a number or not a number.
bool ReadIntSetting(IVeProperty* sheet, const char* key, int* value);
bool ReadFloatSetting(IVeProperty* sheet, const char* key, float* value);
// The key's value read as a decimal number: true when non-zero, false when
// zero, absent or unreadable.
bool ReadFlag(IVeProperty* sheet, const char* key);
// Makes the section current, adding it when missing; false only when it can
// be neither found nor added.
bool SelectOrAddSection(IVeProperty* sheet, const char* section);

}  // namespace game
