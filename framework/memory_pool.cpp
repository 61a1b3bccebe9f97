/*
 * Counts references on a pool that sends each Alloc and Free to the process-wide memory service
 * with its stored block size.
 */
#include "framework/memory_pool.h"

VeResult PortPool::QueryInterface(std::uint32_t, void** out) {
    if (out) *out = nullptr;
    return kVeNoInterface;
}

std::uint32_t PortPool::AddRef() { return ++references_; }

std::uint32_t PortPool::Release() {
    // The count starts at 1, so the creator's single Release deletes the pool.
    if (--references_ > 0) return references_;
    delete this;
    return 0;
}

void* PortPool::Alloc() { return PortMemory::Instance().Alloc(blockSize_); }

void PortPool::Free(void* block) { PortMemory::Instance().Free(block); }
