#pragma once
// Fault hooks and the main-thread stack capture of the crash and hang reports.
//
// Faults are described in the Windows vocabulary on every system: the
// exception code (0xC0000005 access violation, ...) and, for an access
// violation, whether memory was read or written and at which address.

#include <cstdint>

#include "platform/os/stack.h"

namespace port {

enum class FaultAccess { Unknown, Reading, Writing };

struct FaultReport {
    std::uint32_t code = 0;                 // Windows exception code
    const void* instruction = nullptr;      // where the fault happened
    FaultAccess access = FaultAccess::Unknown;  // access violations only
    const void* accessedAddress = nullptr;  // access violations only
    const ThreadContext* stack = nullptr;   // the faulting thread, from the fault
};

using FaultReporter = void (*)(const FaultReport& report);

// Calls `reporter` for a fault that nothing else handles, on the faulting
// thread; afterwards the process ends as the fault would have ended it.
void InstallFatalFaultHook(FaultReporter reporter);

// Calls `reporter` for every exception before any handler sees it, never
// handling it. Returns false where the system has no such hook.
bool InstallFirstChanceHook(FaultReporter reporter);

// Marks the calling thread as the main thread for CaptureMainThreadStack.
void RememberCurrentThreadAsMain();
bool MainThreadKnown();

enum class MainThreadCapture {
    SuspendFailed,  // not stopped (unknown, gone or not answering)
    ContextFailed,  // stopped and resumed, but its registers were unreadable
    Captured,
};

// Stops the main thread, captures its stack and lets it run again before
// returning; the capture is named afterwards, so the main thread is never
// held while symbols are read (it may own the locks that reading needs).
// Safe to call from several threads; captures are taken one at a time.
MainThreadCapture CaptureMainThreadStack(ThreadContext& out);

}  // namespace port
