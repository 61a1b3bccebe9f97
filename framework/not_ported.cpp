#include "framework/not_ported.h"

#include <cstdlib>

#include "startup/crash_report.h"
#include "startup/log.h"

VeResult NotPortedSlot(const char* className, unsigned slotPosition, const char* what) {
    PortLog("%s: method 0x%02X (%s) is not ported", className ? className : "?", slotPosition * 4u,
            what ? what : "unknown, no known caller");
    return kVeFail;
}

void StopOnPureVirtualCall() {
    PortLog("pure virtual function called");
    LogCurrentStack();
    std::abort();
}
