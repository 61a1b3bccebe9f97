#pragma once
// The 44-byte header of a WAV file holding CD audio unchanged: 44100 Hz,
// 16-bit, 2 channels, little-endian.

#include <array>
#include <cstdint>

namespace setup {

inline constexpr std::size_t kWavHeaderSize = 44;

std::array<std::uint8_t, kWavHeaderSize> WavHeader(std::uint32_t dataLength);

}  // namespace setup
