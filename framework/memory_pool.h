#pragma once
// A pool of equal-sized blocks handed out by the memory service.

#include <cstddef>
#include <cstdint>

#include "framework/memory.h"

// Each block is allocated on its own from the memory service; the pool only
// remembers the size. It answers no interface id: its users hold the pointer
// CreatePool gave them.
class PortPool final : public IVeMemoryPool {
public:
    explicit PortPool(std::size_t blockSize) : blockSize_(blockSize) {}

    VeResult QueryInterface(std::uint32_t id, void** out) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    void* Alloc() override;
    void Free(void* block) override;

    std::size_t BlockSize() const { return blockSize_; }

private:
    std::size_t blockSize_;
    std::uint32_t references_ = 1;
};
