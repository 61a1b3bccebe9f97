// CORVUS_FILLMEM is read once, at the first allocation, so this test has an
// executable of its own and sets the variable before anything allocates.

#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/memory.h"

namespace {

TEST(FillMemoryTest, NewBlocksCarryTheFillByte) {
#ifdef _WIN32
    ASSERT_EQ(_putenv_s("CORVUS_FILLMEM", "cd"), 0);
#else
    ASSERT_EQ(setenv("CORVUS_FILLMEM", "cd", 1), 0);
#endif
    PortMemory& memory = PortMemory::Instance();
    auto* block = static_cast<unsigned char*>(memory.Alloc(100));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(block[i], 0xCD) << "byte " << i;
    memory.Free(block);
}

}  // namespace
