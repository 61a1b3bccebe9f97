// The crash, hang and watchdog reports, seen from outside: diag_child runs
// in a temporary folder, does one thing wrong or slow, and its
// corvus_port.log is read back.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fixtures/child_process.h"
#include "tests/fixtures/temp_folder.h"

namespace {

// How a null pointer prints with %p, and how a fault shows in the way the
// process ended: by its signal, or (Windows) by the exception code as exit code.
#ifdef _WIN32
constexpr const char* kNullText = "0000000000000000";
#define SIGNAL_OR_CODE(signal, code) static_cast<int>(code)
#else
constexpr const char* kNullText = "(nil)";
#define SIGNAL_OR_CODE(signal, code) signal
#endif

struct ChildLog {
    fixtures::ChildResult result;
    std::vector<std::string> lines;
};

// Runs `program` (the build's diag_child unless given) in `folder` and reads
// back its log.
ChildLog RunDiagChildIn(const fixtures::TempFolder& folder, const std::string& program, const std::string& mode,
                        std::optional<std::string> hangDump = std::nullopt) {
    fixtures::ChildRun run;
    run.program = program;
    run.arguments = {mode};
    run.workingFolder = folder.str();
    run.environment["CORVUS_HANG_DUMP"] = hangDump;
    ChildLog log;
    log.result = fixtures::RunChild(run);
    std::istringstream text(fixtures::ReadFile(folder.path() / "corvus_port.log"));
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();  // Windows writes the log in text mode
        log.lines.push_back(line);
    }
    return log;
}

ChildLog RunDiagChild(const std::string& mode, std::optional<std::string> hangDump = std::nullopt) {
    fixtures::TempFolder folder;
    return RunDiagChildIn(folder, CORVUS_DIAG_CHILD, mode, hangDump);
}

int CountLines(const ChildLog& log, const std::string& text) {
    int count = 0;
    for (const std::string& line : log.lines) count += line == text;
    return count;
}

bool AllOf(std::string_view text, std::string_view allowed) {
    return !text.empty() && text.find_first_not_of(allowed) == std::string_view::npos;
}

// "  name+0xDISP  file:line" or "  name+0xDISP  (address)", the address as
// %p prints it ("0x7f..." here, "00007FF..." on Windows).
bool IsFrameLine(std::string_view line) {
    if (line.substr(0, 2) != "  ") return false;
    const size_t gap = line.find("  ", 2);
    if (gap == std::string_view::npos) return false;
    const std::string_view symbol = line.substr(2, gap - 2), where = line.substr(gap + 2);
    const size_t plus = symbol.rfind("+0x");
    if (plus == 0 || plus == std::string_view::npos || !AllOf(symbol.substr(plus + 3), "0123456789ABCDEF"))
        return false;
    if (where.size() > 2 && where.front() == '(' && where.back() == ')') {
        std::string_view address = where.substr(1, where.size() - 2);
        if (address.substr(0, 2) == "0x") address.remove_prefix(2);
        return AllOf(address, "0123456789abcdefABCDEF");
    }
    const size_t colon = where.rfind(':');
    return colon != 0 && colon != std::string_view::npos && AllOf(where.substr(colon + 1), "0123456789");
}

// The walk printed after the first line that begins with `header`: every
// following line that begins with two spaces. Each must have one of the two
// frame formats.
std::vector<std::string> WalkAfter(const ChildLog& log, const std::string& header) {
    std::vector<std::string> walk;
    size_t i = 0;
    while (i < log.lines.size() && log.lines[i].rfind(header, 0) != 0) ++i;
    for (++i; i < log.lines.size() && log.lines[i].rfind("  ", 0) == 0; ++i) {
        EXPECT_TRUE(IsFrameLine(log.lines[i])) << log.lines[i];
        walk.push_back(log.lines[i]);
    }
    return walk;
}

bool AnyNames(const std::vector<std::string>& walk, const std::string& function) {
    for (const std::string& line : walk)
        if (line.find(function) != std::string::npos) return true;
    return false;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST(CrashReport, FaultsAreReportedFromTheFaultingInstructionAndEndTheProcessByTheirSignal) {
    struct Case {
        const char* mode;
        const char* codeLine;      // up to the address
        const char* access;        // "reading"/"writing" a null pointer, null when no access line is
                                   // logged, "" when either kind may be
        const char* function;      // must be named by the walk
        bool faultsInFunction;     // the first walk line is that function, in the child's source
        int ending;                // signal, or exit code on Windows
    };
    const Case cases[] = {
        {"read-null", "CRASH: exception 0xC0000005 at ", "reading", "DiagChildReadNull", true,
         SIGNAL_OR_CODE(SIGSEGV, 0xC0000005u)},
        {"write-null", "CRASH: exception 0xC0000005 at ", "writing", "DiagChildWriteNull", true,
         SIGNAL_OR_CODE(SIGSEGV, 0xC0000005u)},
        {"divide-by-zero", "CRASH: exception 0xC0000094 at ", nullptr, "DiagChildDivideByZero", true,
         SIGNAL_OR_CODE(SIGFPE, 0xC0000094u)},
#ifndef _WIN32
        // Windows' abort() ends the process without an exception, and a
        // stack overflow leaves its filter no stack to report on.
        {"abort", "CRASH: exception 0x40000015 at ", nullptr, "DiagChildAbort", false, SIGABRT},
        // On the alternate signal stack: an overflow is reported too.
        {"stack-overflow", "CRASH: exception 0xC0000005 at ", "", "DiagChildOverflow", true, SIGSEGV},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ChildLog log = RunDiagChild(c.mode);
#ifdef _WIN32
        EXPECT_EQ(log.result.exitCode, c.ending);
#else
        EXPECT_EQ(log.result.signal, c.ending);
#endif
        ASSERT_GE(log.lines.size(), 2u) << Joined(log.lines);
        EXPECT_EQ(log.lines[0].rfind(c.codeLine, 0), 0u) << log.lines[0];

        std::string walkHeader = log.lines[0];
        if (c.access && *c.access) {
            EXPECT_EQ(log.lines[1], std::string("CRASH: ") + c.access + " address " + kNullText);
            walkHeader = log.lines[1];
        } else if (c.access) {
            EXPECT_EQ(log.lines[1].rfind("CRASH: ", 0), 0u) << log.lines[1];
            walkHeader = log.lines[1];
        }
        std::vector<std::string> walk = WalkAfter(log, walkHeader);
        ASSERT_FALSE(walk.empty()) << Joined(log.lines);
        EXPECT_TRUE(AnyNames(walk, c.function)) << Joined(walk);
        if (c.faultsInFunction) {
            EXPECT_NE(walk[0].find(c.function), std::string::npos) << walk[0];
            EXPECT_NE(walk[0].find("diag_child.cpp:"), std::string::npos) << walk[0];
        }
    }
}

TEST(CrashReport, ACurrentStackDeeperThan100FramesIsCutAt100Lines) {
    ChildLog log = RunDiagChild("deep-stack");
    EXPECT_EQ(log.result.exitCode, 0);
    ASSERT_EQ(log.lines.size(), 100u) << Joined(log.lines);
    // The walk starts at the caller of LogCurrentStack.
    EXPECT_NE(log.lines[0].find("DiagChildRecurse"), std::string::npos) << log.lines[0];
    for (const std::string& line : log.lines) EXPECT_TRUE(IsFrameLine(line)) << line;
}

TEST(HangDump, NamesWhatTheMainThreadIsDoingAndLetsItRunOn) {
    ChildLog log = RunDiagChild("hang", "1");
    // Exit code 0: the main thread ran on and saw its own function named.
    EXPECT_EQ(log.result.exitCode, 0) << Joined(log.lines);
    EXPECT_EQ(CountLines(log, "HANG: main thread stack after 1 s"), 1) << Joined(log.lines);
    EXPECT_TRUE(AnyNames(WalkAfter(log, "HANG: main thread stack after 1 s"), "DiagChildBusy")) << Joined(log.lines);
}

TEST(ShutdownWatchdog, StartsOnceAndReportsAMainThreadStillRunning) {
    ChildLog log = RunDiagChild("watchdog");
    EXPECT_EQ(log.result.exitCode, 0) << Joined(log.lines);
    EXPECT_EQ(CountLines(log, "window closed: shutting down"), 1) << Joined(log.lines);
    const std::string header = "HANG: still running 5 s after the window was closed; main thread:";
    EXPECT_EQ(CountLines(log, header), 1) << Joined(log.lines);
    EXPECT_TRUE(AnyNames(WalkAfter(log, header), "DiagChildBusy")) << Joined(log.lines);
}

#ifdef _WIN32
// The package's diag_child (no DWARF, no COFF symbols) copied into a folder
// of its own, with its symbol table beside it as shipped, missing or
// damaged. Whatever names its reports show come from that table: wine's
// debug-help library finds nothing else to read.
enum class ShippedTable { Beside, Missing, OfAnotherBuild, CutShort, Empty };

std::string PackagedDiagChild(const fixtures::TempFolder& folder, ShippedTable table) {
    const std::filesystem::path program = folder.path() / "diag_child.exe";
    std::filesystem::copy_file(CORVUS_PACKAGED_DIAG_CHILD, program);
    std::string text = fixtures::ReadFile(CORVUS_DIAG_CHILD_TABLE);
    EXPECT_GT(text.size(), 100u) << CORVUS_DIAG_CHILD_TABLE;
    switch (table) {
    case ShippedTable::Beside: break;
    case ShippedTable::Missing: return program.string();
    case ShippedTable::OfAnotherBuild: text[17] = text[17] == '0' ? '1' : '0'; break;  // the build id's first digit
    case ShippedTable::CutShort: text.resize(text.size() / 2); break;
    case ShippedTable::Empty: text.clear(); break;
    }
    folder.Write("diag_child.sym", text);
    return program.string();
}

TEST(CrashReportFromThePackage, NamesTheFaultingFunctionAndLineOnlyFromTheTableShippedBesideIt) {
    struct Case {
        const char* what;
        ShippedTable table;
        bool named;
    };
    const Case cases[] = {
        {"table beside it", ShippedTable::Beside, true},
        {"no table", ShippedTable::Missing, false},
        {"another build's table", ShippedTable::OfAnotherBuild, false},
        {"table cut short", ShippedTable::CutShort, false},
        {"empty table", ShippedTable::Empty, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::TempFolder folder;
        ChildLog log = RunDiagChildIn(folder, PackagedDiagChild(folder, c.table), "read-null");
        EXPECT_EQ(log.result.exitCode, static_cast<int>(0xC0000005u));
        ASSERT_GE(log.lines.size(), 2u) << Joined(log.lines);
        EXPECT_EQ(log.lines[0].rfind("CRASH: exception 0xC0000005 at ", 0), 0u) << log.lines[0];
        EXPECT_EQ(log.lines[1], std::string("CRASH: reading address ") + kNullText);
        // The walk goes on to the program's entry either way: a table that
        // cannot be used never faults the report.
        const std::vector<std::string> walk = WalkAfter(log, log.lines[1]);
        ASSERT_GE(walk.size(), 3u) << Joined(log.lines);
        if (c.named) {
            EXPECT_EQ(walk[0].rfind("  DiagChildReadNull+0x", 0), 0u) << walk[0];
            EXPECT_NE(walk[0].find("diag_child.cpp:"), std::string::npos) << walk[0];
        } else {
            EXPECT_EQ(walk[0].rfind("  ?+0x0  (", 0), 0u) << walk[0];
            EXPECT_FALSE(AnyNames(walk, "DiagChild")) << Joined(walk);
        }
    }
}

TEST(HangDumpFromThePackage, NamesTheMainThreadsWaitingFunctionFromTheTable) {
    fixtures::TempFolder folder;
    ChildLog log = RunDiagChildIn(folder, PackagedDiagChild(folder, ShippedTable::Beside), "hang", "1");
    EXPECT_EQ(log.result.exitCode, 0) << Joined(log.lines);
    EXPECT_TRUE(AnyNames(WalkAfter(log, "HANG: main thread stack after 1 s"), "DiagChildBusy")) << Joined(log.lines);
}
#endif

}  // namespace
