// Fault hooks and main-thread capture on Windows, with structured exceptions.
//
// The fatal hook is the process's unhandled-exception filter: it reports and
// returns "execute handler", so the process ends after the report. The
// first-chance hook is a vectored handler placed first in the chain; it skips
// the debugger-print and thread-naming notifications, reports everything else
// and always lets the search go on. Both walk the faulting thread from the
// exception's context.
//
// The main thread's handle is duplicated at start-up; a capture suspends it,
// reads its full context, copies its stack and resumes it; the walk and the
// naming run afterwards on the copy. Both allocate (dbghelp loads symbols on
// first use), and the main thread may be stopped holding the heap lock.

#include "platform/os/crash.h"

#include "platform/os/stack_snapshot_windows.h"

#include <windows.h>

#include <atomic>
#include <mutex>

namespace port {
namespace {

constexpr DWORD kIgnoredFirstChanceCodes[] = {
    0x40010006,  // DBG_PRINTEXCEPTION_C
    0x4001000A,  // DBG_PRINTEXCEPTION_WIDE_C
    0x406D1388,  // a debugger naming a thread
};

std::atomic<FaultReporter> g_fatalReporter{nullptr};
std::atomic<FaultReporter> g_firstChanceReporter{nullptr};
std::atomic<HANDLE> g_mainThread{nullptr};
std::atomic<DWORD> g_mainThreadId{0};
std::mutex g_oneCaptureAtATime;
// The main thread's stack as it was when suspended; guarded by
// g_oneCaptureAtATime. Static, so a capture allocates nothing. A deeper stack
// is walked from the copy as far as it goes, then from live memory.
constexpr std::size_t kStackCopyCapacity = 1u << 20;
unsigned char g_stackCopy[kStackCopyCapacity];

void Report(FaultReporter reporter, EXCEPTION_POINTERS* exception) {
    if (!reporter || !exception || !exception->ExceptionRecord) return;
    const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    ThreadContext stack;
    CaptureStackFromRegisters(exception->ContextRecord, GetCurrentThread(), stack);

    FaultReport report;
    report.code = record.ExceptionCode;
    report.instruction = record.ExceptionAddress;
    if (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record.NumberParameters >= 2) {
        report.access = record.ExceptionInformation[0] != 0 ? FaultAccess::Writing : FaultAccess::Reading;
        report.accessedAddress = reinterpret_cast<const void*>(record.ExceptionInformation[1]);
    }
    report.stack = &stack;
    reporter(report);
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* exception) {
    Report(g_fatalReporter.load(), exception);
    return EXCEPTION_EXECUTE_HANDLER;
}

LONG CALLBACK OnFirstChanceException(EXCEPTION_POINTERS* exception) {
    // dbghelp probes memory under its own handlers while it walks; those
    // exceptions are the walk's, not the program's.
    if (WalkingStackOnThisThread()) return EXCEPTION_CONTINUE_SEARCH;
    if (exception && exception->ExceptionRecord) {
        const DWORD code = exception->ExceptionRecord->ExceptionCode;
        for (DWORD ignored : kIgnoredFirstChanceCodes)
            if (code == ignored) return EXCEPTION_CONTINUE_SEARCH;
    }
    Report(g_firstChanceReporter.load(), exception);
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void InstallFatalFaultHook(FaultReporter reporter) {
    PrepareStackWalk();
    g_fatalReporter.store(reporter);
    SetUnhandledExceptionFilter(OnUnhandledException);
}

bool InstallFirstChanceHook(FaultReporter reporter) {
    g_firstChanceReporter.store(reporter);
    return AddVectoredExceptionHandler(1, OnFirstChanceException) != nullptr;
}

void RememberCurrentThreadAsMain() {
    HANDLE duplicate = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &duplicate, 0, FALSE,
                         DUPLICATE_SAME_ACCESS))
        return;
    g_mainThreadId.store(GetCurrentThreadId());
    if (HANDLE previous = g_mainThread.exchange(duplicate)) CloseHandle(previous);
}

bool MainThreadKnown() {
    return g_mainThread.load() != nullptr;
}

MainThreadCapture CaptureMainThreadStack(ThreadContext& out) {
    HANDLE thread = g_mainThread.load();
    if (!thread) return MainThreadCapture::SuspendFailed;
    if (GetCurrentThreadId() == g_mainThreadId.load()) {
        // A thread cannot suspend itself and walk on.
        CaptureCurrentStack(out, 1);
        return MainThreadCapture::Captured;
    }

    std::lock_guard one(g_oneCaptureAtATime);
    if (SuspendThread(thread) == static_cast<DWORD>(-1)) return MainThreadCapture::SuspendFailed;
    CONTEXT context = {};
    context.ContextFlags = CONTEXT_FULL;
    if (!GetThreadContext(thread, &context)) {
        ResumeThread(thread);
        return MainThreadCapture::ContextFailed;
    }
    const StackSnapshot snapshot = CopyThreadStack(static_cast<std::uintptr_t>(context.Rsp), g_stackCopy,
                                                   kStackCopyCapacity);
    ResumeThread(thread);
    CaptureStackFromSnapshot(&context, thread, snapshot, out);
    return MainThreadCapture::Captured;
}

}  // namespace port
