// The memory service and its pools.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "framework/memory.h"
#include "tests/fixtures/log_capture.h"

namespace {

TEST(MemoryTest, AnswersEveryInterfaceId) {
    PortMemory& memory = PortMemory::Instance();
    void* out = nullptr;
    // Id 200 still yields the memory interface. The query adds a reference, which is given back at
    // the end of the test.
    ASSERT_EQ(memory.QueryInterface(200, &out), kVeOk);
    EXPECT_EQ(out, static_cast<IVeMemory*>(&memory));
    std::uint32_t count = memory.AddRef();
    // Release returns the new count, one below what AddRef returned.
    EXPECT_EQ(memory.Release(), count - 1);
    memory.Release();  // the query's reference
}

TEST(MemoryTest, ReleaseStopsAtOneAndTheServiceStaysUsable) {
    PortMemory& memory = PortMemory::Instance();
    // Drains the singleton's references. At the floor Release keeps reporting 0 and the next
    // AddRef returns 2, so the stored count never goes below one and allocation still works
    // afterwards.
    while (memory.Release() != 0) {
    }
    EXPECT_EQ(memory.Release(), 0u);
    EXPECT_EQ(memory.AddRef(), 2u);
    EXPECT_EQ(memory.Release(), 1u);
    void* block = memory.Alloc(16);
    ASSERT_NE(block, nullptr);
    memory.Free(block);
}

TEST(MemoryTest, BlocksAllocateResizeAndFree) {
    PortMemory& memory = PortMemory::Instance();
    auto* one = static_cast<unsigned char*>(memory.Alloc(0));
    ASSERT_NE(one, nullptr);
    one[0] = 0x5A;  // a zero-byte request still gives one byte to write
    memory.Free(one);

    auto* text = static_cast<char*>(memory.Alloc(6));
    ASSERT_NE(text, nullptr);
    std::memcpy(text, "hello", 6);
    // Growing keeps the first bytes, and writing byte 4095 shows the whole new size is usable.
    text = static_cast<char*>(memory.Realloc(text, 4096));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "hello");
    text[4095] = 'x';
    memory.Free(text);
}

TEST(MemoryTest, UnprovidedSlotFails) {
    LogCapture log;
    // An unported slot returns kVeFail and logs exactly one line naming its slot.
    EXPECT_EQ(PortMemory::Instance().NotProvided18(), kVeFail);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Vesta.Memory: method 0x18 (unknown, no known caller) is not ported"}));
}

TEST(MemoryPoolTest, HandsOutBlocksOfItsSizeAndAnswersNoInterface) {
    IVeMemoryPool* pool = nullptr;
    ASSERT_EQ(PortMemory::Instance().CreatePool(48, 0, &pool), kVeOk);
    ASSERT_NE(pool, nullptr);

    // out starts pointing at itself, so the test can see the failing query overwrite it with null.
    void* out = &out;
    EXPECT_EQ(pool->QueryInterface(kIidUnknown, &out), kVeNoInterface);
    EXPECT_EQ(out, nullptr);

    auto* a = static_cast<unsigned char*>(pool->Alloc());
    auto* b = static_cast<unsigned char*>(pool->Alloc());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    std::memset(a, 1, 48);
    std::memset(b, 2, 48);
    pool->Free(a);
    pool->Free(b);

    // The pool starts with the one reference the test owns, so two Releases bring it to 0.
    EXPECT_EQ(pool->AddRef(), 2u);
    EXPECT_EQ(pool->Release(), 1u);
    EXPECT_EQ(pool->Release(), 0u);  // freed: the leak checker would see it otherwise
}

}  // namespace
