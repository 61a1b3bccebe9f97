#pragma once
// The demo's sounds, all synthesised here: the game's effect sounds (mono,
// 22050 Hz, 16-bit) with their ".wav.ini" settings, and four music tracks
// in CD format (44100 Hz, 16-bit stereo) of whole CD sectors, so that a
// track ripped from the demo CD gives the same bytes as the file.

#include <cstdint>
#include <string>
#include <vector>

namespace demodata {

class DemoFolder;

inline constexpr std::uint32_t kEffectRate = 22050;
inline constexpr std::uint32_t kMusicRate = 44100;
inline constexpr int kMusicTracks = 4;           // CD tracks 2 to 5
inline constexpr std::size_t kMusicSectors = 1500;  // 20 s of 588 frames each

// Interleaved stereo samples of music track `index` (0 = CD track 2).
std::vector<std::int16_t> MusicTrack(int index);

void WriteSounds(DemoFolder& folder);

}  // namespace demodata
