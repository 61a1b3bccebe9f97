#pragma once
// Input records in a framework stream: each record as its 12 bytes
// (little-endian source, kind, size, data), followed by its payload when
// the size is not 0.

#include <array>
#include <cstdint>

#include "framework/ive_stream.h"
#include "platform/input/input_event.h"

namespace port::input {

// Payloads larger than this end a playback as damaged.
inline constexpr std::uint32_t kLargestRecordedPayload = 1u << 16;

std::array<std::uint8_t, 12> EncodeInputEvent(const InputEvent& event);
InputEvent DecodeInputEvent(const std::array<std::uint8_t, 12>& bytes);

// Writes the record and its payload; the stream's failure, if any.
VeResult WriteInputEvent(IVeStream* stream, const InputEvent& event);
// Reads one record; a sized record's payload goes into a new payload
// block whose handle becomes the data. kVeEndOfData at the end of the
// stream, kVeFail for a cut or oversized record.
VeResult ReadInputEvent(IVeStream* stream, InputEvent* event);

}  // namespace port::input
