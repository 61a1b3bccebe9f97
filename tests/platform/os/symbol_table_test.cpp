// The reader of the Windows programs' symbol tables, on tables written here
// in the layout of cmake/write_symbol_table.sh: lookups by address, and
// damaged tables that must answer "not found" without reading past their
// bytes (each table lives in a buffer of exactly its size).

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/os/symbol_table.h"

namespace {

// A function row: its start address, its size in bytes and its name.
struct FunctionRow {
    unsigned start, size;
    std::string name;
};
// A line row: its start address, its source line and an index into the file list.
struct LineRow {
    unsigned start, line, file;
};

// Sixteen bytes written as 32 hex digits; the tests read the first and last bytes back.
const std::string kBuildId = "00112233445566778899aabbccddeeff";

// %0*x pads to `digits` hex digits, so digits 1 gives the shortest form, for example 0x1040 as
// "1040".
std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*x", digits, value);
    return text;
}

// The header holds the magic and version, the build id, and the function, line-row and file counts
// as 8 hex digits. Function rows give start, size and the name's byte offset in the name block.
// Line rows give start, a 6-digit line and a 4-digit file index. Then come the file names, and
// last the names, each ending in a newline.
std::string WriteTable(const std::vector<FunctionRow>& functions, const std::vector<LineRow>& lines,
                       const std::vector<std::string>& files) {
    std::string table = "CORVUS-SYMBOLS 1 " + kBuildId + " " + Hex(functions.size(), 8) + " " +
                        Hex(lines.size(), 8) + " " + Hex(files.size(), 8) + "\n";
    std::string names;
    for (const FunctionRow& f : functions) {
        // The offset is taken before this name is appended. "First" then gets offset 0 and
        // "ns::Second" gets 6.
        table += Hex(f.start, 8) + " " + Hex(f.size, 8) + " " + Hex(names.size(), 8) + "\n";
        names += f.name + "\n";
    }
    for (const LineRow& l : lines) table += Hex(l.start, 8) + " " + Hex(l.line, 6) + " " + Hex(l.file, 4) + "\n";
    for (const std::string& file : files) table += file + "\n";
    return table + names;
}

// Functions at 0x1000 (0x20 bytes), 0x1040 (0x10, after a gap) and 0x1050;
// lines for the first two, the second's sequence ending at 0x1048.
std::string SampleTable() {
    return WriteTable({{0x1000, 0x20, "First"}, {0x1040, 0x10, "ns::Second"}, {0x1050, 0x8, "Third"}},
                      {{0x1000, 10, 0}, {0x1010, 12, 0}, {0x1040, 300, 1}, {0x1048, 0, 1}},
                      {"src/first.cpp", "include/second.h"});
}

// Opens `text` from a buffer of exactly its size.
struct OpenTable {
    // Declared first, so the bytes exist before OpenSymbolTable runs in opened's initializer. The
    // table reads from this buffer, which must outlive it.
    std::vector<char> bytes;
    port::SymbolTable table;
    bool opened;
    explicit OpenTable(const std::string& text)
        : bytes(text.begin(), text.end()), opened(port::OpenSymbolTable(bytes.data(), bytes.size(), table)) {}
};

// The buffer is filled with 'x' first, so a missing terminator would show as extra characters. The
// result is "-" when nothing is found, or else name@start.
std::string FunctionAt(const port::SymbolTable& table, unsigned address, std::size_t capacity = 256) {
    std::vector<char> name(capacity, 'x');
    port::FunctionSymbol function;
    if (!port::FindFunctionSymbol(table, address, function, name.data(), name.size())) return "-";
    return std::string(name.data()) + "@" + Hex(function.start, 1);
}

// Rows starting before notBefore are not used. Callers pass the function's start, so another
// function's row is not taken, as at 0x1050.
std::string LineAt(const port::SymbolTable& table, unsigned address, unsigned notBefore) {
    char file[64];
    unsigned long line = 0;
    if (!port::FindSourceLine(table, address, notBefore, file, sizeof file, line)) return "-";
    return std::string(file) + ":" + std::to_string(line);
}

TEST(SymbolTable, FindsTheFunctionCoveringAnAddressAndItsSourceLine) {
    OpenTable open(SampleTable());
    ASSERT_TRUE(open.opened);
    // The build id's hex pairs are read back as bytes.
    EXPECT_EQ(open.table.buildId[0], 0x00);
    EXPECT_EQ(open.table.buildId[15], 0xff);
    struct Case {
        unsigned address;
        const char* function;  // name@start, "-" for none
        const char* line;      // file:line within that function, "-" for none
    };
    const Case cases[] = {
        {0x0fff, "-", "-"},                              // before the first function
        {0x1000, "First@1000", "src/first.cpp:10"},      // its first byte
        {0x100f, "First@1000", "src/first.cpp:10"},
        {0x1010, "First@1000", "src/first.cpp:12"},      // the next row
        {0x101f, "First@1000", "src/first.cpp:12"},      // its last byte
        {0x1020, "-", "-"},                              // the gap after it
        {0x1044, "ns::Second@1040", "include/second.h:300"},
        {0x1048, "ns::Second@1040", "-"},                // after its sequence ended
        {0x1050, "Third@1050", "-"},                     // no row of its own: the row before is another function's
        {0x1058, "-", "-"},
        {0xffffffff, "-", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.address, 8));
        EXPECT_EQ(FunctionAt(open.table, c.address), c.function);
        // Lines are looked up within the function found, as the walk does.
        port::FunctionSymbol function;
        char name[64];
        const bool found = port::FindFunctionSymbol(open.table, c.address, function, name, sizeof name);
        // A line is only asked for where a function was found, matching the "-" pairs in the
        // cases.
        EXPECT_EQ(found ? LineAt(open.table, c.address, function.start) : "-", c.line);
    }
}

TEST(SymbolTable, CutsNamesToTheBufferAndAlwaysTerminatesThem) {
    OpenTable open(SampleTable());
    ASSERT_TRUE(open.opened);
    // Capacity 5 holds four characters and the terminating zero: "ns::".
    EXPECT_EQ(FunctionAt(open.table, 0x1040, 5), "ns::@1040");
    // Capacity 1 holds only the zero: an empty name, but still a match.
    EXPECT_EQ(FunctionAt(open.table, 0x1040, 1), "@1040");
    // Capacity 0 cannot hold the zero, so the lookup fails.
    EXPECT_EQ(FunctionAt(open.table, 0x1040, 0), "-");
}

TEST(SymbolTable, ATableWithoutLinesStillNamesFunctions) {
    OpenTable open(WriteTable({{0x2000, 0x100, "Only"}}, {}, {}));
    ASSERT_TRUE(open.opened);
    EXPECT_EQ(FunctionAt(open.table, 0x2080), "Only@2000");
    // With no line rows, every line lookup answers not found.
    EXPECT_EQ(LineAt(open.table, 0x2080, 0x2000), "-");
}

// Only the first occurrence is replaced, so the header's fields are hit before any row's. The
// EXPECT_NE flags a pattern that is absent, which would otherwise test the good table.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(SymbolTable, DamagedTablesAreRefusedOrNameNothing) {
    const std::string good = SampleTable();
    enum Outcome { kRefused, kFunctionUnnamed, kLineUnknown };
    struct Case {
        const char* what;
        std::string table;
        Outcome outcome;  // at `probe`, when the header and sections still fit
        unsigned probe;
    };
    // The header is 77 bytes and each function row 27, so a cut at 100 ends inside the first
    // function row.
    const Case cases[] = {
        {"empty", "", kRefused, 0},
        {"another format", Replaced(good, "CORVUS-SYMBOLS 1", "CORVUS-SYMBOLS 2"), kRefused, 0},
        {"build id not hexadecimal", Replaced(good, kBuildId, "0011223344556677889900aabbccddez"), kRefused, 0},
        {"more functions than bytes", Replaced(good, " 00000003 ", " 00100003 "), kRefused, 0},
        {"more line rows than bytes", Replaced(good, " 00000004 ", " 00100004 "), kRefused, 0},
        {"more files than lines", Replaced(good, " 00000002\n", " 00000009\n"), kRefused, 0},
        {"header without its newline", Replaced(good, " 00000002\n", " 00000002 "), kRefused, 0},
        {"cut inside the functions", good.substr(0, 100), kRefused, 0},
        {"function record with a bad digit", Replaced(good, "00001000 00000020", "00001000 0000002g"),
         kFunctionUnnamed, 0x1004},
        {"name offset past the names", Replaced(good, "00001000 00000020 00000000", "00001000 00000020 00000100"),
         kFunctionUnnamed, 0x1004},
        {"empty name", Replaced(good, "\nFirst\n", "\n\n"), kFunctionUnnamed, 0x1004},
        {"last name without its newline", good.substr(0, good.size() - 1), kFunctionUnnamed, 0x1050},
        {"line row with a bad digit", Replaced(good, "00001000 00000a 0000", "00001000 00000a 000z"), kLineUnknown,
         0x1004},
        {"line row naming a file not listed", Replaced(good, "00001000 00000a 0000", "00001000 00000a 0007"),
         kLineUnknown, 0x1004},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenTable open(c.table);
        // Only the header and the section sizes decide whether the table opens; damage inside a
        // row shows up only in lookups.
        EXPECT_EQ(open.opened, c.outcome != kRefused);
        if (!open.opened) continue;
        // With kFunctionUnnamed the damaged function is not found at all. With kLineUnknown the
        // function is still found but its line is not.
        if (c.outcome == kFunctionUnnamed) {
            EXPECT_EQ(FunctionAt(open.table, c.probe), "-");
        } else {
            EXPECT_EQ(FunctionAt(open.table, c.probe), "First@1000");
            EXPECT_EQ(LineAt(open.table, c.probe, 0x1000), "-");
        }
    }
}

// Each prefix of the table is either refused or must answer lookups without reading past its end.
// The results are not checked, only that the calls run. The probes cover addresses before, inside
// and past all three functions.
TEST(SymbolTable, EveryCutOfATableIsReadSafely) {
    const std::string good = SampleTable();
    for (size_t size = 0; size < good.size(); ++size) {
        OpenTable open(good.substr(0, size));
        if (!open.opened) continue;
        for (unsigned address = 0x0ff0; address < 0x1060; address += 4) {
            FunctionAt(open.table, address);
            LineAt(open.table, address, 0);
        }
    }
}

}  // namespace
