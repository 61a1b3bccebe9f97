/*
 * Checks that SwitchText and SwitchOn read the environment at each call, while a CachedFlag keeps
 * the answer it first read until RereadSwitches runs. Each test starts and ends with both
 * variables unset.
 */
#include "startup/switches.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/environment.h"

namespace {

class SwitchesTest : public ::testing::Test {
protected:
    // Clears both variables, then rereads so no cached answer from an earlier test carries over;
    // TearDown repeats the same steps.
    void SetUp() override {
        fixtures::SetVariable("CORVUS_FRAME_LOG", nullptr);
        fixtures::SetVariable("CORVUS_HANG_DUMP", nullptr);
        RereadSwitches();
    }
    void TearDown() override { SetUp(); }
};

TEST_F(SwitchesTest, TextAndFlagsAreReadAsTheyAreNow) {
    EXPECT_EQ(SwitchText("CORVUS_HANG_DUMP"), nullptr);
    EXPECT_FALSE(SwitchOn("CORVUS_FRAME_LOG"));

    fixtures::SetVariable("CORVUS_HANG_DUMP", "12");
    fixtures::SetVariable("CORVUS_FRAME_LOG", "0");  // any value means on
    ASSERT_NE(SwitchText("CORVUS_HANG_DUMP"), nullptr);
    EXPECT_STREQ(SwitchText("CORVUS_HANG_DUMP"), "12");
    EXPECT_TRUE(SwitchOn("CORVUS_FRAME_LOG"));
}

TEST_F(SwitchesTest, CachedFlagKeepsItsFirstAnswerUntilReread) {
    static CachedFlag frameLog{"CORVUS_FRAME_LOG"};
    EXPECT_FALSE(frameLog.On());
    fixtures::SetVariable("CORVUS_FRAME_LOG", "1");
    EXPECT_FALSE(frameLog.On());
    RereadSwitches();
    EXPECT_TRUE(frameLog.On());
    fixtures::SetVariable("CORVUS_FRAME_LOG", nullptr);
    EXPECT_TRUE(frameLog.On());
    RereadSwitches();
    EXPECT_FALSE(frameLog.On());
}

}  // namespace
