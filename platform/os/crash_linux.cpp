// Fault hooks and main-thread capture on Linux, with signals.
//
// Fatal faults arrive as SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT. Their
// handler runs on an alternate signal stack (so a stack overflow is reported
// too), translates the signal into the Windows exception code the reports
// speak, captures the faulting thread's stack from the signal context, calls
// the reporter, then restores the default action and raises the signal again,
// so the process ends exactly as it would have without the report.
//
// Linux has no first-chance hook: a signal reaches one handler only, and
// faults that a program handles itself are rare here.
//
// Only a thread can unwind its own stack, so "suspending" the main thread
// means sending it a real-time signal whose handler captures the stack into a
// shared record and posts a semaphore. The handler then returns at once: the
// capture is named and logged afterwards, while the main thread runs on. A
// main thread that does not answer within a few seconds (blocked signals,
// gone) counts as not suspended.

#include "platform/os/crash.h"

#include <semaphore.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <ctime>
#include <mutex>

#include "platform/os/signal_context_linux.h"

namespace port {
namespace {

// ---------------------------------------------------------------- faults

constexpr int kAnySiCode = INT_MIN;

struct SignalCode {
    int signal;
    int siCode;  // kAnySiCode: every code not listed above it
    std::uint32_t exceptionCode;
};

// First match wins.
constexpr SignalCode kSignalCodes[] = {
    {SIGSEGV, kAnySiCode, 0xC0000005},  // access violation
    {SIGFPE, FPE_INTDIV, 0xC0000094},   // integer divide by zero
    {SIGFPE, FPE_INTOVF, 0xC0000095},   // integer overflow
    {SIGFPE, FPE_FLTDIV, 0xC000008E},   // float divide by zero
    {SIGFPE, FPE_FLTRES, 0xC000008F},   // float inexact result
    {SIGFPE, FPE_FLTINV, 0xC0000090},   // float invalid operation
    {SIGFPE, FPE_FLTOVF, 0xC0000091},   // float overflow
    {SIGFPE, FPE_FLTUND, 0xC0000093},   // float underflow
    {SIGFPE, FPE_FLTSUB, 0xC000008C},   // array bounds exceeded
    {SIGFPE, kAnySiCode, 0xC0000090},
    {SIGILL, ILL_PRVOPC, 0xC0000096},   // privileged instruction
    {SIGILL, ILL_PRVREG, 0xC0000096},
    {SIGILL, kAnySiCode, 0xC000001D},   // illegal instruction
    {SIGBUS, BUS_ADRALN, 0x80000002},   // datatype misalignment
    {SIGBUS, kAnySiCode, 0xC0000006},   // in-page error
    {SIGABRT, kAnySiCode, 0x40000015},  // fatal application exit
};

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Generous: the handler names symbols (libdwfl, the demangler) on this stack.
constexpr size_t kAlternateStackSize = 1 << 20;
alignas(16) char g_alternateStack[kAlternateStackSize];

std::atomic<FaultReporter> g_fatalReporter{nullptr};

std::uint32_t ExceptionCodeFor(int signal, int siCode) {
    for (const SignalCode& row : kSignalCodes)
        if (row.signal == signal && (row.siCode == siCode || row.siCode == kAnySiCode))
            return row.exceptionCode;
    return 0;
}

void OnFatalSignal(int signal, siginfo_t* info, void* registers) {
    ThreadContext stack;
    CaptureStackFromRegisters(registers, nullptr, stack);

    FaultReport report;
    report.code = ExceptionCodeFor(signal, info->si_code);
    report.instruction = reinterpret_cast<const void*>(InterruptedInstruction(registers));
    // si_addr is only an address when the kernel raised the fault (si_code
    // > 0); a signal sent by kill() carries a sender there instead.
    if (signal == SIGSEGV && info->si_code > 0) {
        const int write = FaultWasWrite(registers);
        if (write >= 0) {
            report.access = write ? FaultAccess::Writing : FaultAccess::Reading;
            report.accessedAddress = info->si_addr;
        }
    }
    report.stack = &stack;
    if (FaultReporter reporter = g_fatalReporter.load()) reporter(report);

    // The signal stays blocked until this handler returns; then the raised
    // copy ends the process with the default action (core dump included).
    // A fault that recurs after the return would do the same.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

void InstallAlternateStack() {
    stack_t alternate = {};
    alternate.ss_sp = g_alternateStack;
    alternate.ss_size = sizeof g_alternateStack;
    sigaltstack(&alternate, nullptr);
}

// --------------------------------------------------- main-thread capture

enum CaptureState : int { kIdle, kRequested, kCapturing, kCaptured };

constexpr int kCaptureAnswerSeconds = 3;

std::atomic<pid_t> g_mainThreadId{0};
std::atomic<int> g_captureState{kIdle};
ThreadContext g_mainThreadStack;  // written by the handler, read after g_captureDone
sem_t g_captureDone;
std::mutex g_oneCaptureAtATime;
std::once_flag g_captureSetUp;

int CaptureSignal() {
    // glibc keeps the lowest real-time signals for itself; SIGRTMIN is past them.
    return SIGRTMIN + 4;
}

void OnCaptureSignal(int, siginfo_t*, void* registers) {
    const int savedErrno = errno;
    int expected = kRequested;
    // A late signal of a request that was given up, or a stray one, finds
    // the state elsewhere and is ignored.
    if (g_captureState.compare_exchange_strong(expected, kCapturing)) {
        CaptureStackFromRegisters(registers, nullptr, g_mainThreadStack);
        g_captureState.store(kCaptured);
        sem_post(&g_captureDone);
    }
    errno = savedErrno;
}

void SetUpCapture() {
    sem_init(&g_captureDone, 0, 0);
    struct sigaction action = {};
    action.sa_sigaction = OnCaptureSignal;
    // SA_RESTART: the main thread's blocking calls carry on after the capture.
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(CaptureSignal(), &action, nullptr);
}

// Waits for g_captureDone until the deadline (or forever without one).
bool WaitForCapture(const timespec* deadline) {
    for (;;) {
        const int result = deadline ? sem_timedwait(&g_captureDone, deadline) : sem_wait(&g_captureDone);
        if (result == 0) return true;
        if (errno != EINTR) return false;
    }
}

}  // namespace

void InstallFatalFaultHook(FaultReporter reporter) {
    PrepareStackWalk();
    g_fatalReporter.store(reporter);
    InstallAlternateStack();

    struct sigaction action = {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // A second fatal signal inside the report ends the process at once.
    sigemptyset(&action.sa_mask);
    for (int signal : kFatalSignals) sigaddset(&action.sa_mask, signal);
    for (int signal : kFatalSignals) sigaction(signal, &action, nullptr);
}

bool InstallFirstChanceHook(FaultReporter) {
    return false;
}

void RememberCurrentThreadAsMain() {
    PrepareStackWalk();
    std::call_once(g_captureSetUp, SetUpCapture);
    g_mainThreadId.store(static_cast<pid_t>(syscall(SYS_gettid)));
}

bool MainThreadKnown() {
    return g_mainThreadId.load() != 0;
}

MainThreadCapture CaptureMainThreadStack(ThreadContext& out) {
    const pid_t mainThread = g_mainThreadId.load();
    if (mainThread == 0) return MainThreadCapture::SuspendFailed;

    std::lock_guard one(g_oneCaptureAtATime);
    g_captureState.store(kRequested);
    if (syscall(SYS_tgkill, getpid(), mainThread, CaptureSignal()) != 0) {
        g_captureState.store(kIdle);
        return MainThreadCapture::SuspendFailed;
    }
    timespec deadline = {};
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += kCaptureAnswerSeconds;
    if (!WaitForCapture(&deadline)) {
        int expected = kRequested;
        if (g_captureState.compare_exchange_strong(expected, kIdle)) return MainThreadCapture::SuspendFailed;
        // The handler started just now; it finishes quickly.
        WaitForCapture(nullptr);
    }
    out = g_mainThreadStack;
    g_captureState.store(kIdle);
    return MainThreadCapture::Captured;
}

}  // namespace port
