/*
 * Reads a text symbol table in place, keeping only pointers into the caller's bytes.
 * OpenSymbolTable checks the header (magic, 32-hex-digit build id, three 8-digit counts), checks
 * that the fixed-size function and line-row sections fit, and steps over the file paths to find
 * where names begin. FindFunctionSymbol and FindSourceLine binary-search a section by its start
 * field, parse the one record found, and copy a name or path line into the caller's buffer. Every
 * record and string is checked against the table's end when it is read, so damaged bytes yield
 * false.
 */
#include "platform/os/symbol_table.h"

#include <cstring>

namespace port {
namespace {

constexpr char kSymbolTableMagic[] = "CORVUS-SYMBOLS 1 ";
// sizeof counts the terminating null; the minus one keeps only the magic's own bytes, trailing
// space included.
constexpr std::size_t kSymbolTableMagicSize = sizeof kSymbolTableMagic - 1;
// Magic, build id, three counts, each count after a space, and the newline.
constexpr std::size_t kSymbolTableHeaderSize = kSymbolTableMagicSize + 2 * kSymbolTableIdSize + 3 * 9 + 1;
// Three 8-digit fields, two spaces and a newline: 8 * 3 + 3 = 27.
constexpr std::size_t kFunctionRecordSize = 27;  // "%08x %08x %08x\n"
// 8 + 6 + 4 digits, two spaces and a newline = 21.
constexpr std::size_t kLineRowSize = 21;         // "%08x %06x %04x\n"

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// `digits` hexadecimal digits at `text`, no sign or prefix.
bool ParseHexField(const char* text, int digits, std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < digits; ++i) {
        const int digit = HexDigitValue(text[i]);
        if (digit < 0) return false;
        // Eight digits fill the 32 bits exactly; "0000001f" gives 31.
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return true;
}

// Fields of `widths` digits, one space between them and a newline after the
// last: the records of both address sections.
template <int N>
bool ParseRecord(const char* record, const int (&widths)[N], std::uint32_t (&values)[N]) {
    const char* at = record;
    for (int i = 0; i < N; ++i) {
        if (!ParseHexField(at, widths[i], values[i])) return false;
        at += widths[i];
        // A field that is too wide or too narrow fails here, because the separator falls on a
        // digit.
        if (*at != (i + 1 < N ? ' ' : '\n')) return false;
        ++at;
    }
    return true;
}

constexpr int kFunctionFields[] = {8, 8, 8};
constexpr int kLineRowFields[] = {8, 6, 4};

// Copies the line starting at `text` (up to its newline or `end`) into
// `out`, cut to fit. False when it is empty or no newline ends it before
// `end`.
bool CopyLine(const char* text, const char* end, char* out, std::size_t capacity) {
    // text >= end also rejects a name offset that points at the very end of the names.
    if (!out || capacity == 0 || text >= end) return false;
    const auto* newline = static_cast<const char*>(std::memchr(text, '\n', static_cast<std::size_t>(end - text)));
    if (!newline) return false;
    std::size_t length = static_cast<std::size_t>(newline - text);
    if (length == 0) return false;
    // One byte is kept for the terminator: with capacity 4, "abcdef" becomes "abc".
    if (length >= capacity) length = capacity - 1;
    std::memcpy(out, text, length);
    out[length] = '\0';
    return true;
}

// The last record whose start is at or below `address` (records sorted by
// start; a table that is not still ends the search), or -1.
long LastRecordAtOrBelow(const char* records, std::uint32_t count, std::size_t recordSize, std::uint32_t address) {
    // A count of 0 gives high = -1, so the loop never runs and -1 is returned.
    long low = 0, high = static_cast<long>(count) - 1, found = -1;
    while (low <= high) {
        const long middle = low + (high - low) / 2;
        std::uint32_t start = 0;
        // Only the start field is parsed during the search. With starts 0x10, 0x40 and 0x90,
        // address 0x50 ends at index 1.
        if (!ParseHexField(records + static_cast<std::size_t>(middle) * recordSize, 8, start)) return -1;
        if (start <= address) {
            found = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return found;
}

}  // namespace

bool OpenSymbolTable(const char* bytes, std::size_t size, SymbolTable& out) {
    // Reset first, so every failure leaves an empty table in `out`.
    out = SymbolTable{};
    // This size check covers every header byte read below.
    if (!bytes || size < kSymbolTableHeaderSize) return false;
    if (std::memcmp(bytes, kSymbolTableMagic, kSymbolTableMagicSize) != 0) return false;
    const char* at = bytes + kSymbolTableMagicSize;
    SymbolTable table;
    for (std::size_t i = 0; i < kSymbolTableIdSize; ++i, at += 2) {
        const int high = HexDigitValue(at[0]), low = HexDigitValue(at[1]);
        if (high < 0 || low < 0) return false;
        table.buildId[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    std::uint32_t counts[3] = {};
    for (std::uint32_t& count : counts) {
        if (*at != ' ' || !ParseHexField(at + 1, 8, count)) return false;
        at += 9;
    }
    if (*at != '\n') return false;
    ++at;

    const char* end = bytes + size;
    std::size_t left = static_cast<std::size_t>(end - at);
    const std::size_t functionBytes = std::size_t{counts[0]} * kFunctionRecordSize;
    // Each section size is compared with the bytes left before `at` moves, so `at` never passes
    // `end`.
    if (functionBytes > left) return false;
    table.functions = at;
    table.functionCount = counts[0];
    at += functionBytes;
    left -= functionBytes;
    const std::size_t lineBytes = std::size_t{counts[1]} * kLineRowSize;
    if (lineBytes > left) return false;
    table.lineRows = at;
    table.lineRowCount = counts[1];
    at += lineBytes;

    table.files = at;
    table.fileCount = counts[2];
    // Each path must end in a newline before `end`; names begin after the last one.
    for (std::uint32_t i = 0; i < counts[2]; ++i) {
        const auto* newline = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        if (!newline) return false;
        at = newline + 1;
    }
    table.names = at;
    // Names are not checked here; CopyLine checks each one when it is read.
    table.namesSize = static_cast<std::size_t>(end - at);
    out = table;
    return true;
}

bool FindFunctionSymbol(const SymbolTable& table, std::uint32_t address, FunctionSymbol& function, char* name,
                        std::size_t nameCapacity) {
    const long index = LastRecordAtOrBelow(table.functions, table.functionCount, kFunctionRecordSize, address);
    if (index < 0) return false;
    std::uint32_t fields[3] = {};
    if (!ParseRecord(table.functions + static_cast<std::size_t>(index) * kFunctionRecordSize, kFunctionFields,
                     fields))
        return false;
    const std::uint32_t start = fields[0], size = fields[1], nameOffset = fields[2];
    // The search already gives start <= address, so the subtraction cannot wrap. With start 0x1000
    // and size 0x20, address 0x1020 lies past the function and is rejected.
    if (address - start >= size || nameOffset >= table.namesSize) return false;
    if (!CopyLine(table.names + nameOffset, table.names + table.namesSize, name, nameCapacity)) return false;
    function.start = start;
    function.size = size;
    return true;
}

bool FindSourceLine(const SymbolTable& table, std::uint32_t address, std::uint32_t notBefore, char* file,
                    std::size_t fileCapacity, unsigned long& line) {
    const long index = LastRecordAtOrBelow(table.lineRows, table.lineRowCount, kLineRowSize, address);
    if (index < 0) return false;
    std::uint32_t fields[3] = {};
    if (!ParseRecord(table.lineRows + static_cast<std::size_t>(index) * kLineRowSize, kLineRowFields, fields))
        return false;
    const std::uint32_t start = fields[0], rowLine = fields[1], fileIndex = fields[2];
    if (start < notBefore || rowLine == 0 || fileIndex >= table.fileCount) return false;
    const char* path = table.files;
    const char* end = table.names;
    // Paths vary in length, so the fileIndex-th path is found by counting newlines.
    // OpenSymbolTable checked that fileCount newlines end before names.
    for (std::uint32_t i = 0; i < fileIndex; ++i) {
        const auto* newline = static_cast<const char*>(std::memchr(path, '\n', static_cast<std::size_t>(end - path)));
        if (!newline) return false;
        path = newline + 1;
    }
    if (!CopyLine(path, end, file, fileCapacity)) return false;
    line = rowLine;
    return true;
}

}  // namespace port
