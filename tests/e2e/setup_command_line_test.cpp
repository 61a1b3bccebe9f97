/*
 * Checks that corvus_setup ends with exit code 2 when asked for help with either --help or -h.
 */
#include "tests/fixtures/child_process.h"

#include <gtest/gtest.h>

namespace {

TEST(SetupCommandLine, HelpEndsWithCode2) {
    for (const char* argument : {"--help", "-h"}) {
        fixtures::ChildRun run;
        run.program = CORVUS_SETUP_PROGRAM;
        run.arguments = {argument};
        EXPECT_EQ(fixtures::RunChild(run).exitCode, 2) << argument;
    }
}

}  // namespace
