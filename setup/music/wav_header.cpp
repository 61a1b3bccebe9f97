/*
 * Builds the 44-byte WAV header for a given count of PCM data bytes, writing each field
 * little-endian at its fixed offset.
 */
#include "setup/music/wav_header.h"

#include <cstring>

namespace setup {

namespace {

void Put(std::uint8_t* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::array<std::uint8_t, kWavHeaderSize> WavHeader(std::uint32_t dataLength) {
    std::array<std::uint8_t, kWavHeaderSize> header{};
    std::uint8_t* h = header.data();
    std::memcpy(h, "RIFF", 4);
    // The RIFF size counts everything after its own 8 bytes: the 36 remaining header bytes plus
    // the data.
    Put(h + 4, dataLength + 36, 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put(h + 16, 16, 4);
    Put(h + 20, 1, 2);  // PCM
    Put(h + 22, 2, 2);
    Put(h + 24, 44100, 4);
    // 176400 = 44100 frames a second × 4 bytes a frame (2 channels × 2 bytes).
    Put(h + 28, 176400, 4);
    Put(h + 32, 4, 2);
    Put(h + 34, 16, 2);
    std::memcpy(h + 36, "data", 4);
    Put(h + 40, dataLength, 4);
    return header;
}

}  // namespace setup
