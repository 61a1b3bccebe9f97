// Start-up and diagnostics: the log.
//
// Every diagnostic line of corvus_port goes through PortLog, which writes it
// to standard error and to "corvus_port.log". The file is opened on the first
// call in whatever the working folder is then; the start-up makes the data
// folder current before its first line, so a normal run logs there and a run
// that fails the data check logs where it was started. The file is never
// closed: crash and hang reports (crash_report.cpp) write through the same
// routine up to the last moment of the process.
//
// PortLog takes no lock. Each call writes its text and newline with one write
// per stream, so lines from several threads may interleave but never split.

#include "startup/log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

std::once_flag g_logOpenOnce;
FILE* g_logFile = nullptr;

std::atomic<PortLogObserver> g_observer{nullptr};
std::atomic<void*> g_observerContext{nullptr};

FILE* LogFile() {
    std::call_once(g_logOpenOnce, [] { g_logFile = std::fopen("corvus_port.log", "w"); });
    return g_logFile;
}

}  // namespace

void PortLogV(const char* format, va_list args) {
    if (!format) return;
    char small[1024];
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(small, sizeof small - 1, format, copy);
    va_end(copy);
    if (length < 0) return;

    std::vector<char> large;
    char* text = small;
    if (static_cast<size_t>(length) >= sizeof small - 1) {
        large.resize(static_cast<size_t>(length) + 2);
        std::vsnprintf(large.data(), large.size() - 1, format, args);
        text = large.data();
    }
    text[length] = '\n';

    std::fwrite(text, 1, static_cast<size_t>(length) + 1, stderr);
    if (FILE* file = LogFile()) {
        std::fwrite(text, 1, static_cast<size_t>(length) + 1, file);
        std::fflush(file);
    }
    if (PortLogObserver observer = g_observer.load(std::memory_order_acquire)) {
        text[length] = '\0';
        observer(text, g_observerContext.load(std::memory_order_acquire));
    }
}

void PortLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    PortLogV(format, args);
    va_end(args);
}

void SetPortLogObserver(PortLogObserver observer, void* context) {
    // The function is cleared first so that no call pairs a new context with
    // the old function.
    g_observer.store(nullptr, std::memory_order_release);
    g_observerContext.store(context, std::memory_order_release);
    g_observer.store(observer, std::memory_order_release);
}
