#pragma once
// A copy of a suspended thread's stack, so that its walk can run after the
// thread is resumed.
//
// The walk loads symbols and module lists on first use, and those allocate;
// a suspended main thread may hold the heap lock, so nothing that allocates
// may run while it is stopped. Only the copy does: VirtualQuery and memcpy
// into a buffer the caller owns. The walk then reads the stack from the copy
// and everything else (code, unwind tables) from the live process, which
// does not change while the thread runs on.

#include <cstddef>
#include <cstdint>

#include "platform/os/stack.h"

namespace port {

struct StackSnapshot {
    std::uintptr_t low = 0;  // the thread's address of bytes[0]
    std::size_t size = 0;
    const unsigned char* bytes = nullptr;
};

// Copies the committed stack from `stackPointer` up to its top into `buffer`,
// at most `capacity` bytes. Allocates nothing. An empty snapshot when the
// pointer does not lie in readable, committed memory.
StackSnapshot CopyThreadStack(std::uintptr_t stackPointer, unsigned char* buffer, std::size_t capacity);

// CaptureStackFromRegisters for a thread that has run on since `registers`
// were read: stack reads inside the snapshot come from it.
void CaptureStackFromSnapshot(const void* registers, void* thread, const StackSnapshot& snapshot,
                              ThreadContext& out);

}  // namespace port
