#pragma once
// Payloads of input events. A record whose size is not 0 carries, as its
// data, the handle of a block of that many bytes kept here: a 32-bit field
// cannot hold a pointer. Every queue keeps its own copy of a queued
// record's payload and the reader gets a fresh one, freed by
// FreeEventData. No event of this system has one; the queues and the
// recorder still honour them.

#include <cstdint>
#include <span>

namespace port::input {

// A new handle (never 0) for a copy of `bytes`; 0 when `bytes` is empty.
std::uint32_t StorePayload(std::span<const std::uint8_t> bytes);
// A new handle for a copy of the block behind `handle`; 0 when there is none.
std::uint32_t CopyPayload(std::uint32_t handle);
// The block behind `handle`: empty when there is none.
std::span<const std::uint8_t> PayloadBytes(std::uint32_t handle);
// false when there was no such block.
bool FreePayload(std::uint32_t handle);

}  // namespace port::input
