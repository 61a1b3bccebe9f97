// A child program for the crash and hang report tests: run in a temporary
// folder with one mode argument, it does one thing wrong (or slow) and leaves
// corvus_port.log behind.
//
//   read-null, write-null, divide-by-zero, abort, stack-overflow
//       install the crash report and fault in a function named DiagChild...
//   deep-stack     log the current stack 150 calls deep
//   hang           start the hang dump from CORVUS_HANG_DUMP and keep the
//                  main thread busy until the dump names it
//   watchdog       start the shutdown watchdog twice and stay busy until its
//                  first report names the main thread

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "startup/crash_report.h"
#include "startup/log.h"
#include "startup/switches.h"

// The faults must happen as written: no sanitizer check may get there first
// and the optimiser must not see a constant null pointer or divisor.
#define DIAG_FAULT_FUNCTION __attribute__((noinline, no_sanitize("address", "undefined")))

int* volatile g_nullPointer = nullptr;
volatile int g_zero = 0;
volatile int g_dividend = 7;
volatile int g_neverReached = -1;
volatile int g_sink = 0;

DIAG_FAULT_FUNCTION int DiagChildReadNull() {
    return *g_nullPointer;
}

DIAG_FAULT_FUNCTION void DiagChildWriteNull() {
    *g_nullPointer = 1;
}

DIAG_FAULT_FUNCTION int DiagChildDivideByZero() {
    return g_dividend / g_zero;
}

__attribute__((noinline)) void DiagChildAbort() {
    std::abort();
}

DIAG_FAULT_FUNCTION int DiagChildOverflow(int depth) {
    volatile char pad[1024];
    pad[depth % sizeof pad] = static_cast<char>(depth);
    if (depth == g_neverReached) return 0;
    return DiagChildOverflow(depth + 1) + pad[depth % sizeof pad];
}

__attribute__((noinline)) int DiagChildRecurse(int depth) {
    if (depth == 0) {
        LogCurrentStack();
        return 0;
    }
    return DiagChildRecurse(depth - 1) + g_sink;
}

// Watches the log for a report header followed by a walk line that names the
// busy function, so the child can end as soon as the report is complete.
struct ReportWatch {
    const char* header;
    std::atomic<bool> headerSeen{false};
    std::atomic<bool> busyFunctionNamed{false};
};

void WatchLine(const char* line, void* context) {
    auto* watch = static_cast<ReportWatch*>(context);
    if (std::strncmp(line, watch->header, std::strlen(watch->header)) == 0) watch->headerSeen = true;
    else if (watch->headerSeen && std::strstr(line, "DiagChildBusy")) watch->busyFunctionNamed = true;
}

// Allocates and formats all the time, so that the reports meet a main thread
// that may hold the heap and stdio locks.
__attribute__((noinline)) void DiagChildBusy(const ReportWatch& watch) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!watch.busyFunctionNamed && std::chrono::steady_clock::now() < giveUp) {
        std::vector<char> text(64 + g_sink % 64);
        std::snprintf(text.data(), text.size(), "busy %d", g_sink);
        g_sink = g_sink + text[0];
    }
}

int RunBusy(const char* header) {
    ReportWatch watch;
    watch.header = header;
    SetPortLogObserver(WatchLine, &watch);
    DiagChildBusy(watch);
    SetPortLogObserver(nullptr, nullptr);
    return watch.busyFunctionNamed ? 0 : 2;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: diag_child <mode>\n");
        return 64;
    }
#ifndef _WIN32
    // The faulting modes end by their signal; no core file is wanted.
    const rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
#endif

    const std::string_view mode = argv[1];
    InstallCrashReport();
    if (mode == "read-null") return DiagChildReadNull();
    if (mode == "write-null") {
        DiagChildWriteNull();
        return 3;
    }
    if (mode == "divide-by-zero") return DiagChildDivideByZero();
    if (mode == "abort") DiagChildAbort();
    if (mode == "stack-overflow") return DiagChildOverflow(0);
    if (mode == "deep-stack") return DiagChildRecurse(150);

    RememberMainThread();
    if (mode == "hang") {
        const char* seconds = SwitchText("CORVUS_HANG_DUMP");
        StartHangDump(seconds ? static_cast<unsigned>(std::strtoul(seconds, nullptr, 10)) : 0u);
        return RunBusy("HANG: main thread stack after");
    }
    if (mode == "watchdog") {
        StartShutdownWatchdog();
        StartShutdownWatchdog();
        return RunBusy("HANG: still running 5 s after the window was closed; main thread:");
    }
    std::fprintf(stderr, "diag_child: unknown mode \"%s\"\n", argv[1]);
    return 64;
}
