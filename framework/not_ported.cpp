/*
 * Writes one log line per unported slot in either of two forms and hands back the caller's chosen
 * result.
 */
#include "framework/not_ported.h"

#include <cstdlib>

#include "startup/crash_report.h"
#include "startup/log.h"

VeResult SlotNotPorted(const char* prefix, unsigned slotPosition, VeResult result, NotPortedLine line,
                       const char* what) {
    const char* owner = prefix ? prefix : "?";
    // Slots are four bytes apart, so the position times four is the offset that is logged.
    const unsigned offset = slotPosition * 4u;
    switch (line) {
        case NotPortedLine::kSlot:
            PortLog("%s slot 0x%02X not ported", owner, offset);
            break;
        case NotPortedLine::kMethod:
            PortLog("%s: method 0x%02X (%s) is not ported", owner, offset, what ? what : "unknown, no known caller");
            break;
    }
    return result;
}

void StopOnPureVirtualCall() {
    PortLog("pure virtual function called");
    LogCurrentStack();
    // std::abort ends the process without running exit handlers or static destructors.
    std::abort();
}
