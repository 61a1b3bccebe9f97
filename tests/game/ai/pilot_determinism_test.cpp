// The pilot decides from the game's random source and the planes alone:
// eight planes flown for 3,600 fixed steps in two separate processes end
// with every matrix equal bit for bit, and one step more changes them.

#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/child_process.h"
#include "tests/fixtures/temp_folder.h"

namespace {

std::string Fly(const fixtures::TempFolder& work, int steps, const char* name) {
    fixtures::ChildRun run;
    run.program = PILOT_FLIGHT_CHILD;
    const std::string out = (work.path() / name).string();
    run.arguments = {std::to_string(steps), out};
    run.timeoutSeconds = 300;
    const fixtures::ChildResult result = fixtures::RunChild(run);
    EXPECT_EQ(result.exitCode, 0) << name;
    return fixtures::ReadFile(out);
}

TEST(PilotDeterminism, SameStepsSameMatricesInSeparateProcesses) {
    fixtures::TempFolder work;
    const std::string first = Fly(work, 3600, "first.bin"), second = Fly(work, 3600, "second.bin");
    ASSERT_EQ(first.size(), 8 * sizeof(float) * 12);
    EXPECT_EQ(first, second);
    EXPECT_NE(Fly(work, 3601, "longer.bin"), first);
}

}  // namespace
