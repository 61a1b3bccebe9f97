#pragma once
// The symbol table that the Windows build writes beside each program
// (<program>.sym, by cmake/write_symbol_table.sh): function names and source
// lines by address relative to the image base. Crash and hang reports read
// it in place (a mapped file) while the process may be failing, so the
// reader allocates nothing, copies names into the caller's buffers, and
// checks every record it touches: a damaged table answers "not found",
// never reads outside its bytes.
//
// Layout (text in fixed-width records, numbers in hexadecimal):
//   CORVUS-SYMBOLS 1 <build id: 32> <functions: 8> <line rows: 8> <files: 8>\n
//   functions by start:  "<start:8> <size:8> <name offset:8>\n"
//   line rows by start:  "<start:8> <line:6> <file:4>\n"   (line 0: no line)
//   files, one path a line, numbered from 0
//   names, one a line; a name offset counts from the first of them

#include <cstddef>
#include <cstdint>

namespace port {

constexpr std::size_t kSymbolTableIdSize = 16;

struct SymbolTable {
    std::uint8_t buildId[kSymbolTableIdSize] = {};
    const char* functions = nullptr;
    std::uint32_t functionCount = 0;
    const char* lineRows = nullptr;
    std::uint32_t lineRowCount = 0;
    const char* files = nullptr;  // fileCount lines
    std::uint32_t fileCount = 0;
    const char* names = nullptr;  // to the end of the table
    std::size_t namesSize = 0;
};

// Checks the header and that the sections fit in `size` bytes; records are
// checked when they are read.
bool OpenSymbolTable(const char* bytes, std::size_t size, SymbolTable& out);

struct FunctionSymbol {
    std::uint32_t start = 0;  // relative to the image base
    std::uint32_t size = 0;
};

// Finds the function covering `address` (relative to the image base) and
// copies its name into `name` (cut to fit, always terminated).
bool FindFunctionSymbol(const SymbolTable& table, std::uint32_t address, FunctionSymbol& function, char* name,
                        std::size_t nameCapacity);

// Finds the source line of `address` and copies its file's path into `file`
// (cut to fit, always terminated). A row before `notBefore` (the start of
// the function, say) belongs to other code and does not count.
bool FindSourceLine(const SymbolTable& table, std::uint32_t address, std::uint32_t notBefore, char* file,
                    std::size_t fileCapacity, unsigned long& line);

}  // namespace port
