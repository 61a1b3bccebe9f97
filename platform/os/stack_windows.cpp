// Stack capture and naming with the Windows debug-help library (dbghelp).
//
// The symbol handler is set up once, on the first walk, for the current
// process with automatic module enumeration, undecorated names, deferred
// loading and line information. A capture runs StackWalk64 (x64, flat
// addressing) from a CONTEXT, with dbghelp's function-table and module-base
// callbacks, and keeps the program-counter addresses. Naming asks the
// program's own symbol table first (program_symbols_windows.h: dbghelp reads
// no DWARF, and the shipped program has none), then SymFromAddr and
// SymGetLineFromAddr64. dbghelp is single-threaded, so its calls take turns;
// a walk that cannot get its turn in time (its holder crashed, say) keeps the
// first address only, or names frames from the table alone. A walk of a
// thread that was suspended and resumed reads its stack from a snapshot
// (stack_snapshot_windows.h).

#include "platform/os/stack.h"

#include "platform/os/program_symbols_windows.h"
#include "platform/os/stack_snapshot_windows.h"

#include <windows.h>
#include <dbghelp.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>

namespace port {
namespace {

constexpr DWORD kSymbolOptions = SYMOPT_UNDNAME | SYMOPT_DEFERRED_LOADS | SYMOPT_LOAD_LINES;  // 0x16
constexpr ULONG kMaxNameLength = 255;
constexpr auto kDbghelpTurnTimeout = std::chrono::seconds(2);

std::timed_mutex g_dbghelpTurn;
thread_local bool t_holdsDbghelpTurn = false;
bool g_symbolsReady = false;  // guarded by g_dbghelpTurn

// One thread in dbghelp at a time. A thread that faults while it holds the
// turn (or whose first-chance report runs inside it) does not wait for itself.
class DbghelpTurn {
public:
    DbghelpTurn() : held_(!t_holdsDbghelpTurn && g_dbghelpTurn.try_lock_for(kDbghelpTurnTimeout)) {
        if (held_) t_holdsDbghelpTurn = true;
    }
    ~DbghelpTurn() {
        if (!held_) return;
        t_holdsDbghelpTurn = false;
        g_dbghelpTurn.unlock();
    }
    DbghelpTurn(const DbghelpTurn&) = delete;
    DbghelpTurn& operator=(const DbghelpTurn&) = delete;
    bool held() const { return held_; }

private:
    bool held_;
};

// Caller holds the dbghelp turn.
void EnsureSymbolHandler() {
    if (g_symbolsReady) return;
    SymSetOptions(kSymbolOptions);
    g_symbolsReady = SymInitialize(GetCurrentProcess(), nullptr, TRUE) != FALSE;
}

// The stack copy the current walk reads from, if any. StackWalk64's memory
// callback has no context argument; the dbghelp turn guards this.
const StackSnapshot* g_walkSnapshot = nullptr;

BOOL CALLBACK ReadWalkMemory(HANDLE process, DWORD64 address, PVOID buffer, DWORD size, LPDWORD read) {
    const StackSnapshot* snapshot = g_walkSnapshot;
    if (snapshot && address >= snapshot->low && address - snapshot->low <= snapshot->size &&
        size <= snapshot->size - (address - snapshot->low)) {
        std::memcpy(buffer, snapshot->bytes + (address - snapshot->low), size);
        if (read) *read = size;
        return TRUE;
    }
    SIZE_T copied = 0;
    const BOOL ok = ReadProcessMemory(process, reinterpret_cast<LPCVOID>(address), buffer, size, &copied);
    if (read) *read = static_cast<DWORD>(copied);
    return ok;
}

// Walks from `registers` (copied: StackWalk64 updates the context it is
// given), dropping the first `skip` frames. Caller holds the dbghelp turn.
void Walk(const CONTEXT& registers, HANDLE thread, int skip, ThreadContext& out) {
    CONTEXT context = registers;
    STACKFRAME64 frame = {};
    frame.AddrPC.Offset = context.Rip;
    frame.AddrPC.Mode = AddrModeFlat;
    frame.AddrFrame.Offset = context.Rbp;
    frame.AddrFrame.Mode = AddrModeFlat;
    frame.AddrStack.Offset = context.Rsp;
    frame.AddrStack.Mode = AddrModeFlat;

    out.frameCount = 0;
    while (out.frameCount < kCapturedFrameCapacity) {
        if (!StackWalk64(IMAGE_FILE_MACHINE_AMD64, GetCurrentProcess(), thread, &frame, &context, ReadWalkMemory,
                         SymFunctionTableAccess64, SymGetModuleBase64, nullptr))
            break;
        if (frame.AddrPC.Offset == 0) break;
        if (skip > 0) {
            --skip;
            continue;
        }
        out.frames[out.frameCount++] = static_cast<std::uintptr_t>(frame.AddrPC.Offset);
    }
}

constexpr std::size_t kMaxPathLength = 1024;

void NameOneFrame(HANDLE process, bool symbolsReady, const ProgramSymbols& table, std::uintptr_t address,
                  bool isInstruction, NamedFrameVisitor visit, void* context) {
    NamedFrame frame;
    frame.address = address;
    // A return address can already belong to the next function or line; the
    // call itself sits just before it.
    const DWORD64 lookup = isInstruction || address == 0 ? address : address - 1;

    char tableName[kMaxNameLength + 1];
    char tableFile[kMaxPathLength];
    std::uintptr_t functionStart = 0;
    unsigned long tableLine = 0;
    const bool tableNamed = table.Lookup(static_cast<std::uintptr_t>(lookup), tableName, sizeof tableName,
                                         functionStart, tableFile, sizeof tableFile, tableLine);
    if (tableNamed) {
        frame.name = tableName;
        frame.displacement = address - functionStart;
        if (tableLine != 0) {
            frame.file = tableFile;
            frame.line = tableLine;
        }
    }

    alignas(SYMBOL_INFO) char symbolBuffer[sizeof(SYMBOL_INFO) + kMaxNameLength + 1] = {};
    auto* symbol = reinterpret_cast<SYMBOL_INFO*>(symbolBuffer);
    symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
    symbol->MaxNameLen = kMaxNameLength;
    DWORD64 displacement = 0;
    if (!tableNamed && symbolsReady && SymFromAddr(process, lookup, &displacement, symbol)) {
        frame.name = symbol->Name;
        frame.displacement = displacement + (address - lookup);
    }

    IMAGEHLP_LINE64 line = {};
    line.SizeOfStruct = sizeof line;
    DWORD lineDisplacement = 0;
    if (!frame.file && symbolsReady && SymGetLineFromAddr64(process, lookup, &lineDisplacement, &line) &&
        line.FileName) {
        frame.file = line.FileName;
        frame.line = line.LineNumber;
    }
    visit(frame, context);
}

}  // namespace

void PrepareStackWalk() {
    // dbghelp is loaded with the program; its symbol handler starts on the
    // first walk. The program's table is mapped now, so that a report only
    // reads memory.
    MapProgramSymbolTable();
}

__declspec(noinline) void CaptureCurrentStack(ThreadContext& out, int skipCallers) {
    CONTEXT registers = {};
    RtlCaptureContext(&registers);
    out.firstFrameIsInstruction = false;
    out.frameCount = 0;
    DbghelpTurn turn;
    if (!turn.held()) return;
    EnsureSymbolHandler();
    // The first frame lies in this function.
    Walk(registers, GetCurrentThread(), 1 + std::max(skipCallers, 0), out);
}

void CaptureStackFromRegisters(const void* registers, void* thread, ThreadContext& out) {
    CaptureStackFromSnapshot(registers, thread ? thread : GetCurrentThread(), StackSnapshot{}, out);
}

StackSnapshot CopyThreadStack(std::uintptr_t stackPointer, unsigned char* buffer, std::size_t capacity) {
    StackSnapshot snapshot;
    MEMORY_BASIC_INFORMATION region = {};
    if (!buffer || VirtualQuery(reinterpret_cast<LPCVOID>(stackPointer), &region, sizeof region) == 0) return snapshot;
    constexpr DWORD kReadable = PAGE_READWRITE | PAGE_READONLY | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE;
    if (region.State != MEM_COMMIT || (region.Protect & kReadable) == 0 || (region.Protect & PAGE_GUARD) != 0)
        return snapshot;
    const auto top = reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
    snapshot.low = stackPointer;
    snapshot.size = std::min<std::size_t>(top - stackPointer, capacity);
    std::memcpy(buffer, reinterpret_cast<const void*>(stackPointer), snapshot.size);
    snapshot.bytes = buffer;
    return snapshot;
}

void CaptureStackFromSnapshot(const void* registers, void* thread, const StackSnapshot& snapshot,
                              ThreadContext& out) {
    out.firstFrameIsInstruction = true;
    out.frameCount = 0;
    if (!registers) return;
    const auto& context = *static_cast<const CONTEXT*>(registers);
    DbghelpTurn turn;
    if (!turn.held()) {
        out.frames[0] = static_cast<std::uintptr_t>(context.Rip);
        out.frameCount = context.Rip != 0 ? 1 : 0;
        return;
    }
    EnsureSymbolHandler();
    g_walkSnapshot = snapshot.size > 0 ? &snapshot : nullptr;
    Walk(context, static_cast<HANDLE>(thread), 0, out);
    g_walkSnapshot = nullptr;
}

void NameFrames(const ThreadContext& stack, int count, NamedFrameVisitor visit, void* context) {
    if (!visit) return;
    count = std::clamp(count, 0, stack.frameCount);
    DbghelpTurn turn;
    if (turn.held()) EnsureSymbolHandler();
    const bool symbolsReady = turn.held() && g_symbolsReady;
    const ProgramSymbols table = ProgramSymbols::Open();
    for (int i = 0; i < count; ++i)
        NameOneFrame(GetCurrentProcess(), symbolsReady, table, stack.frames[i],
                     i == 0 && stack.firstFrameIsInstruction, visit, context);
}

bool WalkingStackOnThisThread() {
    return t_holdsDbghelpTurn;
}

}  // namespace port
