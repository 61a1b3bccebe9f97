#pragma once
// Capturing a thread's stack and naming its frames.
//
// A walk has two halves. Capturing turns a thread's registers into a list of
// code addresses; it must happen while the thread stands still (on Linux only
// the thread itself can unwind its stack, so captures run in that thread's
// signal handler). Naming the addresses (function, displacement, source line)
// can happen later, on any thread, once the captured thread runs again.

#include <cstdint>

namespace port {

// Frames kept by one capture; callers log fewer.
constexpr int kCapturedFrameCapacity = 128;

// A thread's stack at one moment, reduced to what the walk needs.
struct ThreadContext {
    std::uintptr_t frames[kCapturedFrameCapacity] = {};
    int frameCount = 0;
    // frames[0] is the instruction that was executing (a fault, an
    // interrupted thread). Otherwise every frame is a return address, whose
    // call instruction lies just before it.
    bool firstFrameIsInstruction = false;
};

// Loads and initialises what capturing and naming need, so that a capture in
// a fault or signal handler never has to load a library.
void PrepareStackWalk();

// Captures the calling thread's stack, starting at the caller of the
// function that calls this one when `skipCallers` is 1, and so on.
void CaptureCurrentStack(ThreadContext& out, int skipCallers);

// Captures a stack from saved registers. Linux: `registers` is the
// ucontext_t of a signal handler running on that thread, `thread` unused.
// Windows: a CONTEXT and the HANDLE of the thread it belongs to (which must
// not run meanwhile).
void CaptureStackFromRegisters(const void* registers, void* thread, ThreadContext& out);

// One frame, named.
struct NamedFrame {
    std::uintptr_t address = 0;
    const char* name = "?";              // "?" when no symbol covers it
    unsigned long long displacement = 0;  // address minus the symbol's start
    const char* file = nullptr;          // null without line information
    unsigned long line = 0;
};

using NamedFrameVisitor = void (*)(const NamedFrame& frame, void* context);

// Names the first `count` frames of a capture, in order, and hands each to
// `visit`. A frame that cannot be named is still visited ("?", no file).
void NameFrames(const ThreadContext& stack, int count, NamedFrameVisitor visit, void* context);

// True while the calling thread is capturing or naming a stack: an exception
// raised then comes from the walk itself (the symbol engine probes memory).
bool WalkingStackOnThisThread();

}  // namespace port
