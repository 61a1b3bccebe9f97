#pragma once
// A ring of input event records: N slots, a write position starting at 1
// and a read position starting at 0 (the slot read last). Empty when the
// write position is one past the read position, full when they are equal,
// so N - 1 records fit; a push into a full ring fails. Queued records keep
// their own copy of a payload (payloads.h).

#include <cstdint>
#include <memory>

#include "framework/result.h"
#include "platform/input/input_event.h"

namespace port::input {

class EventQueue {
public:
    EventQueue() = default;
    ~EventQueue();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    // Makes `capacity` empty slots (at least 2); false when memory ran out,
    // leaving a queue that takes nothing.
    bool Make(std::uint32_t capacity);
    std::uint32_t Capacity() const { return capacity_; }

    // false (the record dropped) when full or without slots, or when the
    // payload behind a sized record cannot be copied.
    bool Push(const InputEvent& event);
    // The oldest record, with a fresh copy of its payload: kVeFail when
    // empty, kVeOutOfMemory when the payload could not be copied.
    VeResult Pop(InputEvent* event);
    // The record Pop would give, left in place (its queued payload handle).
    bool Peek(InputEvent* event) const;
    // Drops every queued record.
    void Flush();
    bool Empty() const;

private:
    std::uint32_t Next(std::uint32_t position) const { return position + 1 == capacity_ ? 0 : position + 1; }
    void FreeQueuedPayloads();

    std::unique_ptr<InputEvent[]> slots_;
    std::uint32_t capacity_ = 0;
    std::uint32_t write_ = 1;
    std::uint32_t read_ = 0;
};

}  // namespace port::input
