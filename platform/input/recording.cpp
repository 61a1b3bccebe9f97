// Input records in streams. See recording.h.

#include "platform/input/recording.h"

#include <vector>

#include "platform/input/payloads.h"

namespace port::input {
namespace {

// Writes the low `bytes` bytes of value, lowest first; higher bytes are dropped, so a 2-byte write
// of 0x12345 stores 0x45, 0x23.
void PutLittleEndian(std::uint8_t* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetLittleEndian(const std::uint8_t* at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    return value;
}

}  // namespace

// Bytes 0-1 source, 2-3 kind, 4-7 size, 8-11 data.
std::array<std::uint8_t, 12> EncodeInputEvent(const InputEvent& event) {
    std::array<std::uint8_t, 12> bytes{};
    PutLittleEndian(&bytes[0], event.source, 2);
    PutLittleEndian(&bytes[2], event.kind, 2);
    PutLittleEndian(&bytes[4], event.size, 4);
    PutLittleEndian(&bytes[8], event.data, 4);
    return bytes;
}

InputEvent DecodeInputEvent(const std::array<std::uint8_t, 12>& bytes) {
    return {static_cast<std::uint16_t>(GetLittleEndian(&bytes[0], 2)),
            static_cast<std::uint16_t>(GetLittleEndian(&bytes[2], 2)), GetLittleEndian(&bytes[4], 4),
            GetLittleEndian(&bytes[8], 4)};
}

VeResult WriteInputEvent(IVeStream* stream, const InputEvent& event) {
    const std::array<std::uint8_t, 12> bytes = EncodeInputEvent(event);
    const VeResult result = stream->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr);
    // A zero-size record has no payload, and its data goes out as it is.
    if (VeFailed(result) || event.size == 0) return result;
    // For a sized record the data is a payload handle, and the block's bytes follow the 12-byte
    // record.
    const std::span<const std::uint8_t> payload = PayloadBytes(event.data);
    return stream->Write(payload.data(), static_cast<std::uint32_t>(payload.size()), nullptr);
}

VeResult ReadInputEvent(IVeStream* stream, InputEvent* event) {
    std::array<std::uint8_t, 12> bytes{};
    std::uint32_t got = 0;
    stream->Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &got);
    // Reading nothing at all is a clean end of stream; a partial record counts as damage.
    if (got == 0) return kVeEndOfData;
    if (got != bytes.size()) return kVeFail;
    *event = DecodeInputEvent(bytes);
    if (event->size == 0) return kVeOk;
    // Checked before allocating, so a damaged size field cannot demand a huge buffer.
    if (event->size > kLargestRecordedPayload) return kVeFail;
    std::vector<std::uint8_t> payload(event->size);
    stream->Read(payload.data(), event->size, &got);
    if (got != event->size) return kVeFail;
    // The handle read from the stream is meaningless here and is replaced by a fresh block's
    // handle, which the caller then owns.
    event->data = StorePayload(payload);
    return kVeOk;
}

}  // namespace port::input
