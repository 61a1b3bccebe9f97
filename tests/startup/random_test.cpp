/*
 * Tests the port's random numbers against a fixed opening sequence and the 0 to 32767 range.
 */
#include "startup/random.h"

#include <gtest/gtest.h>

namespace {

TEST(Random, FirstValuesFromAFreshStart) {
    // Assumes that NextRandom's shared state has not been advanced when this test runs.
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int value : expected) EXPECT_EQ(NextRandom(), value);
}

TEST(Random, StaysWithin15BitsAcrossTheWrap) {
    PortRandom random(0xFFFFFFFFu);
    for (int i = 0; i < 100000; ++i) {
        int value = random.Next();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
    }
}

}  // namespace
