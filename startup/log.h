#pragma once
// The one logging routine of corvus_port. See log.cpp.

#include <cstdarg>

// Writes the formatted text and a newline to standard error and to
// "corvus_port.log" in the current working folder (opened, truncating, on the
// first call). No prefix, time stamp or level is added: the format carries it.
void PortLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PortLogV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// Lets a caller see every logged line (without its newline) as well; one
// observer at a time, null to stop. Used by tests and diagnostics overlays.
using PortLogObserver = void (*)(const char* line, void* context);
void SetPortLogObserver(PortLogObserver observer, void* context);
