#pragma once
// Crash, first-chance, hang and shutdown reports: each prints a symbolic walk
// of a thread's stack into the log. See crash_report.cpp.

namespace port {
struct ThreadContext;  // a saved register context (platform/os/stack.h)
}

// Installs the report for an unhandled fault as the process's last handler.
// Start-up step 1, before anything else.
void InstallCrashReport();

// Installs the first-chance report where the platform has such a hook
// (CORVUS_FIRST_CHANCE). Where it has none, this does nothing.
void InstallFirstChanceReport();

// Remembers the calling thread as the main thread, whose stack the hang dump
// and the shutdown watchdog walk. Until then both do nothing.
void RememberMainThread();

// Starts the one-shot hang dump: after the given number of seconds the main
// thread's stack is logged under "HANG: main thread stack after %u s".
void StartHangDump(unsigned seconds);

// Called when the window is closed or the application is asked to quit:
// logs "window closed: shutting down" and starts the watchdog that reports a
// main thread still running 5, 10 and 15 seconds later. At most once.
void StartShutdownWatchdog();

// Logs the walk of a thread's stack from a saved context, one line a frame,
// at most 100 frames.
void LogStack(const port::ThreadContext& context);

// Logs the walk of the calling thread's stack.
void LogCurrentStack();
