/*
 * Runs the GL debug child in a temporary folder with CORVUS_GL_DEBUG set, then reads the log files
 * it leaves there. With "1", the checks cover the installed callback, the per-key limit of three
 * lines, and standard error going to a file. With "0", no debug line appears and no stderr file is
 * made.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/fixtures/child_process.h"
#include "tests/fixtures/temp_folder.h"

namespace {

// Strips a trailing carriage return so files with CRLF endings compare the same.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

int CountContaining(const std::vector<std::string>& lines, const std::string& part) {
    int count = 0;
    // Counts lines containing the text, not occurrences; a line holding it twice counts once.
    for (const std::string& line : lines) count += line.find(part) != std::string::npos;
    return count;
}

// The child program is named by GL_DEBUG_CHILD. Running it in the temporary folder makes its log
// files appear there.
fixtures::ChildResult RunWithDebug(const fixtures::TempFolder& folder, const char* value) {
    fixtures::ChildRun run;
    run.program = GL_DEBUG_CHILD;
    run.workingFolder = folder.str();
    run.environment["CORVUS_GL_DEBUG"] = value;
    return fixtures::RunChild(run);
}

TEST(GLDebugRun, DriverErrorsAreLoggedWithinTheBudget) {
    fixtures::TempFolder folder;
    fixtures::ChildResult result = RunWithDebug(folder, "1");
    ASSERT_EQ(result.exitCode, 0);

    std::vector<std::string> log = Lines(fixtures::ReadFile(folder.path() / "corvus_port.log"));
    EXPECT_EQ(CountContaining(log, "GL debug: message callback installed"), 1);
    EXPECT_EQ(CountContaining(log, "| debug context yes"), 1);
    // Six errors of one key, three lines; another type is a key of its own.
    EXPECT_EQ(CountContaining(log, "glBindTexture"), 3);
    // Five glBindTexture errors and one glEnable error share a key. Only the first three of those
    // six arrive within the limit, so the glEnable one is never logged.
    EXPECT_EQ(CountContaining(log, "glEnable"), 0);
    // Matches only the message lines themselves, three in all.
    EXPECT_EQ(CountContaining(log, "GL ERROR [API, high, id "), 3);
    EXPECT_EQ(CountContaining(log, "GL performance [application, medium, id 42]: inserted"), 1);

    // Standard error went to the file: the log lines are there too.
    std::vector<std::string> stderrLines = Lines(fixtures::ReadFile(folder.path() / "corvus_stderr.log"));
    EXPECT_EQ(CountContaining(stderrLines, "child: done"), 1);
}

TEST(GLDebugRun, ZeroLeavesTheModeOff) {
    fixtures::TempFolder folder;
    ASSERT_EQ(RunWithDebug(folder, "0").exitCode, 0);
    std::vector<std::string> log = Lines(fixtures::ReadFile(folder.path() / "corvus_port.log"));
    EXPECT_EQ(CountContaining(log, "GL debug:"), 0);
    EXPECT_EQ(CountContaining(log, "child: done"), 1);
    // With the mode off, standard error is not redirected to a file.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "corvus_stderr.log"));
}

}  // namespace
