/*
 * Reads settings as text into a 64-byte buffer and scans it as a number; ReadFlag builds on
 * ReadIntSetting, and SelectOrAddSection makes a section current for later reads.
 */
#include "game/settings/setting_values.h"

#include <cstdio>

namespace game {
namespace {

// Longer values are not numbers a player wrote; they count as unreadable.
constexpr std::uint32_t kNumberTextSize = 64;

bool ReadNumberText(IVeProperty* sheet, const char* key, char (&text)[kNumberTextSize]) {
    // A null sheet or key counts as a failed read.
    return sheet && key && !VeFailed(sheet->GetString(key, text, kNumberTextSize));
}

}  // namespace

bool ReadIntSetting(IVeProperty* sheet, const char* key, int* value) {
    char text[kNumberTextSize];
    int read = 0;
    // A failed scan returns before the write, so the caller's default stays.
    if (!ReadNumberText(sheet, key, text) || std::sscanf(text, "%d", &read) != 1) return false;
    *value = read;
    return true;
}

bool ReadFloatSetting(IVeProperty* sheet, const char* key, float* value) {
    char text[kNumberTextSize];
    float read = 0;
    if (!ReadNumberText(sheet, key, text) || std::sscanf(text, "%f", &read) != 1) return false;
    *value = read;
    return true;
}

bool ReadFlag(IVeProperty* sheet, const char* key) {
    int value = 0;
    return ReadIntSetting(sheet, key, &value) && value != 0;
}

bool SelectOrAddSection(IVeProperty* sheet, const char* section) {
    if (!sheet) return false;
    // Selecting first keeps an existing section from being added twice.
    if (!VeFailed(sheet->SelectSection(section))) return true;
    return !VeFailed(sheet->AddSection(section));
}

}  // namespace game
