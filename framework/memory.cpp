// The memory service (class Memory, 37): the framework's allocator.
//
// One static PortMemory serves the whole process: framework-style objects are
// placed in its blocks and hold a reference to it while they live, so its
// count tells how many are alive; it is never freed, and its Release stops at
// 1. Blocks come from the C library; a debugging run can set CORVUS_FILLMEM to
// a hexadecimal byte to fill every new block with it and expose reads of
// memory that was never written.

#include "framework/memory.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include "framework/memory_pool.h"
#include "framework/not_ported.h"
#include "startup/switches.h"

namespace {

// The fill byte from CORVUS_FILLMEM, or -1 when it is not set.
int FillByteFromEnvironment() {
    const char* text = SwitchText("CORVUS_FILLMEM");
    if (!text) return -1;
    return static_cast<int>(std::strtoul(text, nullptr, 16) & 0xFFu);
}

VeResult CreateMemory(IVeUnknown* outer, IVeUnknown** out) {
    if (!out) return kVeFail;
    *out = nullptr;
    if (outer) return kVeNoAggregation;
    PortMemory& memory = PortMemory::Instance();
    memory.AddRef();
    *out = &memory;
    return kVeOk;
}

}  // namespace

constexpr ClassRecord kMemoryClassRecord = {
    kClassMemory, "Memory - Port", "Vesta.Memory.1", "Vesta.Memory", CreateMemory, nullptr, kCategoryNone,
};

PortMemory& PortMemory::Instance() {
    // Never destroyed, so static destructors of other objects may still free.
    static_assert(std::is_trivially_destructible_v<PortMemory>);
    static PortMemory memory;
    return memory;
}

VeResult PortMemory::QueryInterface(std::uint32_t, void** out) {
    if (!out) return kVeFail;
    *out = static_cast<IVeMemory*>(this);
    ++references_;
    return kVeOk;
}

std::uint32_t PortMemory::AddRef() { return ++references_; }

std::uint32_t PortMemory::Release() {
    if (references_ <= 1) return 0;
    return --references_;
}

void* PortMemory::Alloc(std::size_t size) {
    static const int fillByte = FillByteFromEnvironment();
    void* block = std::malloc(size ? size : 1);
    if (block && fillByte >= 0) std::memset(block, fillByte, size);
    return block;
}

void PortMemory::Free(void* block) { std::free(block); }

void* PortMemory::Realloc(void* block, std::size_t size) { return std::realloc(block, size); }

VeResult PortMemory::NotProvided18() { return SlotNotPorted("Vesta.Memory", 6, kVeFail, NotPortedLine::kMethod); }

VeResult PortMemory::CreatePool(std::size_t blockSize, std::uint32_t, IVeMemoryPool** out) {
    if (!out) return kVeFail;
    *out = new (std::nothrow) PortPool(blockSize);
    return *out ? kVeOk : kVeOutOfMemory;
}
