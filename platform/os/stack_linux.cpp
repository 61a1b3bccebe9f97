// Stack capture with glibc's backtrace() and naming with elfutils' libdwfl.
//
// backtrace() unwinds by the call-frame information of each module and steps
// through a signal handler's trampoline, so from inside a handler it reaches
// the interrupted code; the capture keeps the frames from the interrupted
// instruction on. Its first call loads libgcc_s, which a fault handler must
// not do, hence PrepareStackWalk.
//
// Naming reports the process's own modules from /proc/self/maps to libdwfl
// (again on every walk, for libraries loaded since) and reads the symbol
// table and DWARF line table of each module. One libdwfl session serves the
// process; it is not thread-safe, so walks take turns, and a walk that cannot
// get its turn in time (the thread holding it crashed, say) logs addresses only.

#include "platform/os/stack.h"

#include <cxxabi.h>
#include <elfutils/libdwfl.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/os/signal_context_linux.h"

namespace port {
namespace {

// Frames a handler may add above the interrupted one (handler, trampoline,
// the reporting code that called the capture).
constexpr int kHandlerFrameAllowance = 32;
constexpr auto kNamingTurnTimeout = std::chrono::seconds(2);
// Names are cut like the Windows symbol engine's.
constexpr size_t kMaxNameLength = 255;

std::timed_mutex g_namingTurn;
thread_local bool t_holdsNamingTurn = false;
Dwfl* g_dwfl = nullptr;  // guarded by g_namingTurn
char* g_debuginfoPath = nullptr;

// The session for one walk. A thread that faults while it holds the turn
// does not wait for itself.
class NamingTurn {
public:
    NamingTurn() : held_(!t_holdsNamingTurn && g_namingTurn.try_lock_for(kNamingTurnTimeout)) {
        if (held_) t_holdsNamingTurn = true;
    }
    ~NamingTurn() {
        if (!held_) return;
        t_holdsNamingTurn = false;
        g_namingTurn.unlock();
    }
    NamingTurn(const NamingTurn&) = delete;
    NamingTurn& operator=(const NamingTurn&) = delete;
    bool held() const { return held_; }

private:
    bool held_;
};

const Dwfl_Callbacks kProcessCallbacks = {
    .find_elf = dwfl_linux_proc_find_elf,
    .find_debuginfo = dwfl_standard_find_debuginfo,
    .section_address = dwfl_offline_section_address,
    .debuginfo_path = &g_debuginfoPath,
};

// Creates the session on first use and re-reads the module list. Caller
// holds the naming turn. Returns null when libdwfl cannot serve this process.
Dwfl* RefreshedSession() {
    if (!g_dwfl) g_dwfl = dwfl_begin(&kProcessCallbacks);
    if (!g_dwfl) return nullptr;
    dwfl_report_begin(g_dwfl);
    int failed = dwfl_linux_proc_report(g_dwfl, getpid());
    dwfl_report_end(g_dwfl, nullptr, nullptr);
    return failed == 0 ? g_dwfl : nullptr;
}

void CopyName(const char* symbol, char (&out)[kMaxNameLength + 1]) {
    int status = -1;
    char* demangled = abi::__cxa_demangle(symbol, nullptr, nullptr, &status);
    const char* name = status == 0 && demangled ? demangled : symbol;
    std::strncpy(out, name, kMaxNameLength);
    out[kMaxNameLength] = '\0';
    // A versioned C symbol ("__libc_start_main@@GLIBC_2.34") is named
    // without its version; demangled C++ names hold no '@'.
    if (char* version = std::strchr(out, '@')) *version = '\0';
    std::free(demangled);
}

void NameOneFrame(Dwfl* session, std::uintptr_t address, bool isInstruction,
                  NamedFrameVisitor visit, void* context) {
    NamedFrame frame;
    frame.address = address;
    // A return address can already belong to the next function or line (the
    // call may be the last instruction of its function); the call itself
    // sits just before it.
    const Dwarf_Addr lookup = isInstruction || address == 0 ? address : address - 1;
    Dwfl_Module* module = session ? dwfl_addrmodule(session, lookup) : nullptr;

    char name[kMaxNameLength + 1];
    if (module) {
        GElf_Off offset = 0;
        GElf_Sym symbol;
        const char* symbolName =
            dwfl_module_addrinfo(module, lookup, &offset, &symbol, nullptr, nullptr, nullptr);
        const Dwarf_Addr symbolStart = symbolName ? lookup - offset : 0;
        if (symbolName) {
            CopyName(symbolName, name);
            frame.name = name;
            frame.displacement = offset + (address - lookup);
        }
        if (Dwfl_Line* line = dwfl_module_getsrc(module, lookup)) {
            Dwarf_Addr lineStart = 0;
            int lineNumber = 0;
            const char* file = dwfl_lineinfo(line, &lineStart, &lineNumber, nullptr, nullptr, nullptr);
            // Code without line information (start-up files) can inherit the
            // last line of the function before it; such a line starts before
            // the symbol does.
            if (file && lineNumber > 0 && lineStart >= symbolStart) {
                frame.file = file;
                frame.line = static_cast<unsigned long>(lineNumber);
            }
        }
    }
    visit(frame, context);
}

}  // namespace

void PrepareStackWalk() {
    void* frames[2];
    backtrace(frames, 2);
    NamingTurn turn;
    if (turn.held()) RefreshedSession();
}

__attribute__((noinline)) void CaptureCurrentStack(ThreadContext& out, int skipCallers) {
    void* frames[kCapturedFrameCapacity + kHandlerFrameAllowance];
    const int captured = backtrace(frames, static_cast<int>(std::size(frames)));
    // Frames are skipped from the one this function returns to: counting
    // from the top would also count wrappers around backtrace() (a
    // sanitizer's, for one).
    const auto returnAddress = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
    int caller = 0;
    while (caller < captured && reinterpret_cast<std::uintptr_t>(frames[caller]) != returnAddress) ++caller;
    if (caller == captured) caller = 1;
    const int first = std::min(captured, caller + std::max(skipCallers, 0));
    out.frameCount = std::min(captured - first, kCapturedFrameCapacity);
    for (int i = 0; i < out.frameCount; ++i)
        out.frames[i] = reinterpret_cast<std::uintptr_t>(frames[first + i]);
    out.firstFrameIsInstruction = false;
}

void CaptureStackFromRegisters(const void* registers, void* /*thread*/, ThreadContext& out) {
    const std::uintptr_t instruction = registers ? InterruptedInstruction(registers) : 0;
    out.firstFrameIsInstruction = true;
    out.frameCount = 0;
    if (instruction == 0) return;

    void* frames[kCapturedFrameCapacity + kHandlerFrameAllowance];
    const int captured = backtrace(frames, static_cast<int>(std::size(frames)));
    int first = 0;
    while (first < captured && reinterpret_cast<std::uintptr_t>(frames[first]) != instruction) ++first;
    if (first == captured) {
        // The unwinder did not get past the handler: the instruction is all
        // that is known for certain.
        out.frames[0] = instruction;
        out.frameCount = 1;
        return;
    }
    out.frameCount = std::min(captured - first, kCapturedFrameCapacity);
    for (int i = 0; i < out.frameCount; ++i)
        out.frames[i] = reinterpret_cast<std::uintptr_t>(frames[first + i]);
}

void NameFrames(const ThreadContext& stack, int count, NamedFrameVisitor visit, void* context) {
    if (!visit) return;
    count = std::clamp(count, 0, stack.frameCount);
    NamingTurn turn;
    Dwfl* session = turn.held() ? RefreshedSession() : nullptr;
    for (int i = 0; i < count; ++i)
        NameOneFrame(session, stack.frames[i], i == 0 && stack.firstFrameIsInstruction, visit, context);
}

bool WalkingStackOnThisThread() {
    return t_holdsNamingTurn;
}

}  // namespace port
