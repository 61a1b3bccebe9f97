// Symbol tables from anywhere (a damaged or foreign <program>.sym beside a
// Windows program): opening and looking up must read nothing outside the
// table's bytes, and what comes back is terminated and fits its buffer.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/os/symbol_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly the input's size, so any read past it is caught.
    const std::vector<char> bytes(data, data + size);
    port::SymbolTable table;
    if (!port::OpenSymbolTable(bytes.data(), bytes.size(), table)) return 0;
    // Addresses around each function's start, and a few fixed ones.
    std::vector<std::uint32_t> addresses = {0, 1, 0x1000, 0x7fffffff, 0xffffffff};
    for (std::uint32_t i = 0; i < table.functionCount && i < 64; ++i) {
        std::uint32_t start = 0;
        for (int digit = 0; digit < 8; ++digit)
            start = start << 4 | static_cast<std::uint32_t>(table.functions[i * 27 + digit] & 0xf);
        addresses.push_back(start);
        addresses.push_back(start + 1);
    }
    for (std::uint32_t address : addresses) {
        char name[16], file[16];
        port::FunctionSymbol function;
        if (port::FindFunctionSymbol(table, address, function, name, sizeof name) &&
            std::strlen(name) >= sizeof name)
            std::abort();
        unsigned long line = 0;
        if (port::FindSourceLine(table, address, 0, file, sizeof file, line) &&
            (std::strlen(file) >= sizeof file || line == 0))
            std::abort();
    }
    return 0;
}
