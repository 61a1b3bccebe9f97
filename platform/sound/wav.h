#pragma once
// Reading WAV data into float sample data. See sound_wav.cpp.

#include <cstddef>
#include <string>

#include "platform/sound/pcm.h"

namespace port::audio {

// Decodes a whole WAV file held in memory with SDL's reader (PCM, float,
// ADPCM and the other formats SDL knows) into float samples at the file's
// own rate: 1 channel for mono files, 2 for all others. Null when SDL cannot
// read it, after logging "Audio: WAV not readable: ..." with SDL's reason.
PcmRef DecodeWav(const void* bytes, std::size_t size);

// Reads a WAV file named by a game-data path (relative names against the
// working folder, letter case found as on the CD) and decodes it. The ".l3"
// files of the data folder are converted first (once per process). Null
// when the file cannot be read or decoded.
PcmRef LoadWavFile(const std::string& path);

}  // namespace port::audio
