// The input event ring. See event_queue.h.

#include "platform/input/event_queue.h"

#include <algorithm>
#include <new>

#include "platform/input/payloads.h"

namespace port::input {

EventQueue::~EventQueue() { FreeQueuedPayloads(); }

// Any payloads still queued are freed before the old slots go. The positions are reset to the
// empty ring (write one past read) before allocating, so a failed allocation leaves capacity 0,
// which Push and Empty treat as a queue that takes nothing.
bool EventQueue::Make(std::uint32_t capacity) {
    FreeQueuedPayloads();
    slots_.reset();
    capacity_ = 0;
    write_ = 1;
    read_ = 0;
    // Fewer than two slots could hold nothing and would break the ring's
    // arithmetic.
    capacity = std::max<std::uint32_t>(capacity, 2);
    slots_.reset(new (std::nothrow) InputEvent[capacity]);
    if (!slots_) return false;
    capacity_ = capacity;
    return true;
}

bool EventQueue::Empty() const { return capacity_ == 0 || write_ == Next(read_); }

bool EventQueue::Push(const InputEvent& event) {
    // Equal positions mean full. With capacity 4, read 0 and write 1, three pushes move write to
    // 2, 3 and then wraps it to 0, which equals read, so 3 records fit.
    if (capacity_ == 0 || write_ == read_) return false;
    InputEvent& slot = slots_[write_];
    slot = event;
    if (event.size != 0) {
        slot.data = CopyPayload(event.data);
        // When the copy fails, write_ stays put, so the overwritten slot remains outside the live
        // range.
        if (slot.data == 0) return false;
    }
    write_ = Next(write_);
    return true;
}

VeResult EventQueue::Pop(InputEvent* event) {
    if (Empty()) return kVeFail;
    // read_ names the slot read last, so it advances first and the oldest record is the one it
    // lands on.
    read_ = Next(read_);
    InputEvent& slot = slots_[read_];
    *event = slot;
    if (slot.size == 0) return kVeOk;
    // The caller gets its own copy and the queued copy is freed, so a slot that has been read
    // holds no payload.
    event->data = CopyPayload(slot.data);
    FreePayload(slot.data);
    slot.data = 0;
    return event->data == 0 ? kVeOutOfMemory : kVeOk;
}

bool EventQueue::Peek(InputEvent* event) const {
    if (Empty()) return false;
    *event = slots_[Next(read_)];
    return true;
}

void EventQueue::Flush() {
    FreeQueuedPayloads();
    // Putting read just behind write is the empty condition; with write at 0, read wraps to
    // capacity - 1.
    if (capacity_ != 0) read_ = write_ == 0 ? capacity_ - 1 : write_ - 1;
}

void EventQueue::FreeQueuedPayloads() {
    if (capacity_ == 0) return;
    for (std::uint32_t at = Next(read_); at != write_; at = Next(at))
        if (slots_[at].size != 0) FreePayload(slots_[at].data);
}

}  // namespace port::input
