// Start-up and diagnostics: the crash, first-chance, hang and shutdown reports.
//
// Four reports print a symbolic walk of a thread's stack into the log
// (PortLog, log.cpp):
//   - the CRASH report, for a fault nothing else handles, on the faulting
//     thread; the process then ends as the fault would have ended it;
//   - the FIRST CHANCE report (CORVUS_FIRST_CHANCE), for every exception
//     before any handler sees it, where the system has such a hook;
//   - the hang dump (CORVUS_HANG_DUMP=N), once, N seconds after start-up;
//   - the shutdown watchdog, started when the window is closed, which reports
//     a main thread still running 5, 10 and 15 seconds later and otherwise
//     leaves the process alone.
// The process entry installs and starts them (entry.cpp); the OS component
// starts the watchdog; the pure-virtual-call stop and the OpenGL debug output
// use LogCurrentStack.
//
// A walk is captured by the OS layer (platform/os/stack.h, platform/os/crash.h)
// while the walked thread stands still, and named and logged here, one line a
// frame: "  name+0xDISP  file:line", or "  name+0xDISP  (address)" without
// line information, at most 100 lines. The hang reports let the main thread
// run again before they name its frames, because the main thread may hold
// the very locks (heap, stdio) that naming and logging need.

#include "startup/crash_report.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <thread>
#include <utility>

#include "platform/os/crash.h"
#include "platform/os/stack.h"
#include "startup/log.h"

namespace {

constexpr int kMaxLoggedFrames = 100;
constexpr int kWatchdogRounds = 3;
constexpr int kWatchdogRoundSeconds = 5;

std::atomic<bool> g_watchdogStarted{false};

void LogNamedFrame(const port::NamedFrame& frame, void*) {
    if (frame.file)
        PortLog("  %s+0x%llX  %s:%lu", frame.name, frame.displacement, frame.file, frame.line);
    else
        PortLog("  %s+0x%llX  (%p)", frame.name, frame.displacement, reinterpret_cast<void*>(frame.address));
}

void ReportUnhandledFault(const port::FaultReport& report) {
    PortLog("CRASH: exception 0x%08lX at %p", static_cast<unsigned long>(report.code), report.instruction);
    if (report.code == 0xC0000005 && report.access != port::FaultAccess::Unknown)
        PortLog("CRASH: %s address %p", report.access == port::FaultAccess::Writing ? "writing" : "reading",
                report.accessedAddress);
    if (report.stack) LogStack(*report.stack);
}

void ReportFirstChance(const port::FaultReport& report) {
    PortLog("FIRST CHANCE: exception 0x%08lX at %p", static_cast<unsigned long>(report.code), report.instruction);
    if (report.stack) LogStack(*report.stack);
}

template <typename Body>
void StartDiagnosticThread(const char* what, Body body) {
    try {
        std::thread(std::move(body)).detach();
    } catch (const std::exception& error) {
        PortLog("diag: the %s thread could not start: %s", what, error.what());
    }
}

}  // namespace

void InstallCrashReport() {
    port::InstallFatalFaultHook(ReportUnhandledFault);
}

void InstallFirstChanceReport() {
    // Where the system has no first-chance hook (Linux) this does nothing.
    port::InstallFirstChanceHook(ReportFirstChance);
}

void RememberMainThread() {
    port::RememberCurrentThreadAsMain();
}

void StartHangDump(unsigned seconds) {
    StartDiagnosticThread("hang dump", [seconds] {
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        port::ThreadContext stack;
        if (port::CaptureMainThreadStack(stack) != port::MainThreadCapture::Captured) return;
        PortLog("HANG: main thread stack after %u s", seconds);
        LogStack(stack);
    });
}

void StartShutdownWatchdog() {
    if (!port::MainThreadKnown()) return;
    if (g_watchdogStarted.exchange(true)) return;
    PortLog("window closed: shutting down");
    StartDiagnosticThread("shutdown watchdog", [] {
        for (int round = 1; round <= kWatchdogRounds; ++round) {
            std::this_thread::sleep_for(std::chrono::seconds(kWatchdogRoundSeconds));
            port::ThreadContext stack;
            const port::MainThreadCapture capture = port::CaptureMainThreadStack(stack);
            if (capture == port::MainThreadCapture::SuspendFailed) return;
            if (capture != port::MainThreadCapture::Captured) continue;
            PortLog("HANG: still running %d s after the window was closed; main thread:",
                    round * kWatchdogRoundSeconds);
            LogStack(stack);
        }
    });
}

void LogStack(const port::ThreadContext& context) {
    const int limit = std::min(context.frameCount, kMaxLoggedFrames);
    int count = 0;
    while (count < limit && context.frames[count] != 0) ++count;
    port::NameFrames(context, count, LogNamedFrame, nullptr);
}

__attribute__((noinline)) void LogCurrentStack() {
    port::ThreadContext stack;
    port::CaptureCurrentStack(stack, 1);
    LogStack(stack);
}
