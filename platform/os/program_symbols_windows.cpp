/*
 * Maps the program's .sym file read-only once per process, and on each Open checks that the
 * table's build id matches the CodeView record of the running image. MapProgramSymbolTable moves a
 * shared state from not mapped through mapping to mapped, and sets the view's address and size
 * before its release store; Open reads them after an acquire load. Lookup turns an address into an
 * offset within the image and asks the table for the covering function and, when one is present,
 * its source line.
 */
#include "platform/os/program_symbols_windows.h"

#include <windows.h>

#include <atomic>
#include <cstring>

namespace port {
namespace {

// A table larger than this is not one of ours.
constexpr LONGLONG kLargestSymbolTable = 256LL << 20;
// Wide path buffer for GetModuleFileNameW; a longer path leaves the table unmapped.
constexpr DWORD kModulePathCapacity = 4096;

// A caller that finds the state past kNotMapped returns at once, so a second thread arriving while
// the file is being mapped sees kMapping, and its Open treats the table as absent.
enum MappingState : int { kNotMapped, kMapping, kMapped };
std::atomic<int> g_mappingState{kNotMapped};
// Written once before g_mappingState turns kMapped, read only after.
const char* g_tableBytes = nullptr;
std::size_t g_tableSize = 0;

// <program path without extension>.sym, or false when the path does not fit.
bool SymbolTablePath(wchar_t* path, DWORD capacity) {
    const DWORD length = GetModuleFileNameW(nullptr, path, capacity);
    if (length == 0 || length >= capacity) return false;
    // stem starts at the end, so a name without an extension keeps its full length; the backward
    // scan stops at the first separator, so a dot in a folder name is ignored. For example,
    // C:\g\game.exe has length 13, gives stem 9 and becomes C:\g\game.sym.
    DWORD stem = length;
    for (DWORD i = length; i > 0; --i) {
        if (path[i - 1] == L'\\' || path[i - 1] == L'/') break;
        if (path[i - 1] == L'.') {
            stem = i - 1;
            break;
        }
    }
    static constexpr wchar_t kExtension[] = L".sym";
    // The element count of kExtension includes its terminating zero, so 5 characters must fit
    // after stem, and the copy writes ".sym" and the zero.
    if (stem + sizeof kExtension / sizeof kExtension[0] > capacity) return false;
    std::memcpy(path + stem, kExtension, sizeof kExtension);
    return true;
}

void MapTableFile() {
    wchar_t path[kModulePathCapacity];
    if (!SymbolTablePath(path, kModulePathCapacity)) return;
    // FILE_SHARE_DELETE lets the file be deleted or renamed by others while it is open.
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    LARGE_INTEGER size = {};
    // An empty file cannot be mapped; a huge one is not a table.
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart <= kLargestSymbolTable) {
        // Zero sizes map the whole file.
        HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        if (mapping) {
            // The view keeps the mapping alive for the rest of the process.
            g_tableBytes = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
            if (g_tableBytes) g_tableSize = static_cast<std::size_t>(size.QuadPart);
            CloseHandle(mapping);
        }
    }
    CloseHandle(file);
}

// The running program's image: where it starts, how large it is, and the
// build id of its CodeView record (the 16-byte signature after "RSDS").
bool ReadRunningImage(std::uintptr_t& base, std::uintptr_t& size, std::uint8_t (&buildId)[kSymbolTableIdSize]) {
    const auto* image = reinterpret_cast<const unsigned char*>(GetModuleHandleW(nullptr));
    if (!image) return false;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
    // e_lfanew is limited to the first 4096 bytes before the NT headers are read through it.
    if (dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew <= 0 || dos->e_lfanew > 4096) return false;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(image + dos->e_lfanew);
    // Only 64-bit images are read.
    if (nt->Signature != IMAGE_NT_SIGNATURE || nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC) return false;
    const IMAGE_OPTIONAL_HEADER64& header = nt->OptionalHeader;
    // An image with too few data directories has no debug entry.
    if (header.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_DEBUG) return false;
    const IMAGE_DATA_DIRECTORY& debug = header.DataDirectory[IMAGE_DIRECTORY_ENTRY_DEBUG];
    // The whole debug directory must lie inside the image before its entries are read.
    if (debug.VirtualAddress == 0 || debug.VirtualAddress >= header.SizeOfImage ||
        debug.Size > header.SizeOfImage - debug.VirtualAddress)
        return false;
    const auto* entries = reinterpret_cast<const IMAGE_DEBUG_DIRECTORY*>(image + debug.VirtualAddress);
    constexpr DWORD kRecordSize = 4 + kSymbolTableIdSize;  // "RSDS" and the signature
    // The first CodeView entry whose record fits inside the image and starts with the RSDS tag
    // gives the build id: the kSymbolTableIdSize bytes after the tag.
    for (DWORD i = 0; i < debug.Size / sizeof(IMAGE_DEBUG_DIRECTORY); ++i) {
        const IMAGE_DEBUG_DIRECTORY& entry = entries[i];
        if (entry.Type != IMAGE_DEBUG_TYPE_CODEVIEW || entry.SizeOfData < kRecordSize ||
            entry.AddressOfRawData == 0 || entry.AddressOfRawData >= header.SizeOfImage ||
            header.SizeOfImage - entry.AddressOfRawData < kRecordSize)
            continue;
        const unsigned char* record = image + entry.AddressOfRawData;
        if (std::memcmp(record, "RSDS", 4) != 0) continue;
        std::memcpy(buildId, record + 4, kSymbolTableIdSize);
        base = reinterpret_cast<std::uintptr_t>(image);
        size = header.SizeOfImage;
        return true;
    }
    return false;
}

}  // namespace

void MapProgramSymbolTable() {
    int expected = kNotMapped;
    // Only the thread that moves the state from kNotMapped to kMapping maps the file; every later
    // call returns here, even after a failed mapping, so a failure is never retried.
    if (!g_mappingState.compare_exchange_strong(expected, kMapping)) return;
    MapTableFile();
    // The release store publishes g_tableBytes and g_tableSize to readers that load the state with
    // acquire.
    g_mappingState.store(kMapped, std::memory_order_release);
}

ProgramSymbols ProgramSymbols::Open() {
    MapProgramSymbolTable();
    ProgramSymbols symbols;
    // Each early return below leaves usable_ false, so Lookup names nothing.
    if (g_mappingState.load(std::memory_order_acquire) != kMapped || !g_tableBytes) return symbols;
    std::uint8_t buildId[kSymbolTableIdSize] = {};
    if (!ReadRunningImage(symbols.imageBase_, symbols.imageSize_, buildId)) return symbols;
    if (!OpenSymbolTable(g_tableBytes, g_tableSize, symbols.table_)) return symbols;
    // The table names frames only when its build id equals the running image's, so a .sym file
    // from another build is ignored.
    symbols.usable_ = std::memcmp(buildId, symbols.table_.buildId, kSymbolTableIdSize) == 0;
    return symbols;
}

bool ProgramSymbols::Lookup(std::uintptr_t address, char* name, std::size_t nameCapacity,
                            std::uintptr_t& functionStart, char* file, std::size_t fileCapacity,
                            unsigned long& line) const {
    line = 0;
    // Addresses outside [imageBase_, imageBase_ + imageSize_) are refused; the subtraction is done
    // only after address >= imageBase_ has been checked.
    if (!usable_ || address < imageBase_ || address - imageBase_ >= imageSize_) return false;
    // SizeOfImage is a 32-bit field, so any offset that passes the check fits: for example, base
    // 0x140000000 and address 0x140001234 give offset 0x1234.
    const auto offset = static_cast<std::uint32_t>(address - imageBase_);
    FunctionSymbol function;
    if (!FindFunctionSymbol(table_, offset, function, name, nameCapacity)) return false;
    functionStart = imageBase_ + function.start;
    if (!FindSourceLine(table_, offset, function.start, file, fileCapacity, line)) line = 0;
    return true;
}

}  // namespace port
