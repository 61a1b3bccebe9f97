#pragma once
// What a sound or music slot does when its class does not provide it.

#include <cstdint>

#include "framework/result.h"

// Logs "Audio: <interfaceName> slot 0x<4 * slotPosition> not ported" (two
// upper-case hex digits; slot 3 is "0C") and returns 0.
VeResult AudioSlotNotPorted(const char* interfaceName, unsigned slotPosition);
