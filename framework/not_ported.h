#pragma once
// What a slot does when its class does not provide it.

#include "framework/result.h"

// How the line reads around its prefix and offset. The components' slots:
// "<prefix> slot 0x0C not ported"; the framework's classes, which also say
// what the slot was for: "<prefix>: method 0x0C (<what>) is not ported".
enum class NotPortedLine { kSlot, kMethod };

// Logs one line, ending in "not ported", that names the slot by four times
// its zero-based position in hexadecimal (position 3, the first after
// QueryInterface, AddRef and Release, is "0x0C"), and returns `result`: the
// owner's failure code, or kVeOk where the owner's callers expect success.
// `prefix` names the owner ("Audio: IVeSound", "Image: factory", or a
// framework class's ProgID such as "Vesta.COMArray"); `what` is read by
// kMethod lines only, and an unknown purpose reads "unknown, no known caller".
VeResult SlotNotPorted(const char* prefix, unsigned slotPosition, VeResult result,
                       NotPortedLine line = NotPortedLine::kSlot, const char* what = nullptr);

// For the slots of abstract bases that nothing may reach: logs "pure virtual
// function called" and the calling thread's stack, then aborts the process.
[[noreturn]] void StopOnPureVirtualCall();
