/*
 * Logs an unprovided sound slot at its byte offset (slot 12 prints 0x30) and reports success.
 */
#include "platform/sound/slots.h"

#include "startup/log.h"

VeResult AudioSlotNotPorted(const char* interfaceName, unsigned slotPosition) {
    PortLog("Audio: %s slot 0x%02X not ported", interfaceName ? interfaceName : "?", slotPosition * 4u);
    return kVeOk;
}
