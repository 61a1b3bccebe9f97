#pragma once
// What a slot does when its class does not provide it.

#include "framework/result.h"

// Logs "<className>: method 0x<4 * slotPosition> (<what>) is not ported" and
// returns kVeFail. `slotPosition` counts from 0 (QueryInterface); `className`
// is the class's version-independent ProgID ("Vesta.COMArray").
VeResult NotPortedSlot(const char* className, unsigned slotPosition,
                       const char* what = "unknown, no known caller");

// For the slots of abstract bases that nothing may reach: logs "pure virtual
// function called" and the calling thread's stack, then aborts the process.
[[noreturn]] void StopOnPureVirtualCall();
