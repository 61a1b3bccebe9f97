#pragma once
// The memory service (class Memory, 37): the process-wide allocator of the
// framework, and its block pools. See memory.cpp.

#include <cstddef>
#include <cstdint>

#include "framework/class_table.h"
#include "framework/unknown.h"

struct IVeMemoryPool : IVeUnknown {
    // A new block of the pool's size, or null.
    virtual void* Alloc() = 0;
    virtual void Free(void* block) = 0;
};

struct IVeMemory : IVeUnknown {
    // A block of `size` bytes (1 when 0 is asked for), or null.
    virtual void* Alloc(std::size_t size) = 0;
    // Frees a block from Alloc or Realloc; null is ignored.
    virtual void Free(void* block) = 0;
    // Resizes a block as the C library's realloc does.
    virtual void* Realloc(void* block, std::size_t size) = 0;
    virtual VeResult NotProvided18() = 0;
    // Makes a pool of blocks of `blockSize` bytes; the second argument has no use.
    virtual VeResult CreatePool(std::size_t blockSize, std::uint32_t unused, IVeMemoryPool** out) = 0;
};

class PortMemory final : public IVeMemory {
public:
    // The one memory service of the process; it lives for the whole run.
    static PortMemory& Instance();

    VeResult QueryInterface(std::uint32_t id, void** out) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    void* Alloc(std::size_t size) override;
    void Free(void* block) override;
    void* Realloc(void* block, std::size_t size) override;
    VeResult NotProvided18() override;
    VeResult CreatePool(std::size_t blockSize, std::uint32_t unused, IVeMemoryPool** out) override;

private:
    PortMemory() = default;

    // Counts the live framework objects (each holds a reference); starts at 1.
    std::uint32_t references_ = 1;
};

// The Memory class's record: its create function hands out the static service.
extern const ClassRecord kMemoryClassRecord;
