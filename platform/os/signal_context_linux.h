#pragma once
// What a signal handler's saved registers (ucontext_t) say about the
// interrupted code. Shared by the fault hook and the stack capture on Linux.

#include <signal.h>
#include <ucontext.h>

#include <cstdint>

namespace port {

// The instruction the thread was executing when the signal arrived, or 0 on
// a processor this file does not know.
inline std::uintptr_t InterruptedInstruction(const void* registers) {
    const auto* context = static_cast<const ucontext_t*>(registers);
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(context->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
    return static_cast<std::uintptr_t>(context->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
    return static_cast<std::uintptr_t>(context->uc_mcontext.pc);
#else
    (void)context;
    return 0;
#endif
}

// For a page fault: 1 when the faulting access was a write, 0 for a read,
// -1 when this processor's context does not tell.
inline int FaultWasWrite(const void* registers) {
#if defined(__x86_64__) || defined(__i386__)
    // Bit 1 of the page-fault error code the kernel saves is the write bit.
    const auto* context = static_cast<const ucontext_t*>(registers);
    return (context->uc_mcontext.gregs[REG_ERR] & 2) != 0 ? 1 : 0;
#else
    (void)registers;
    return -1;
#endif
}

}  // namespace port
