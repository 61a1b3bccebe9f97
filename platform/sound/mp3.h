#pragma once
// The MP3 decoder behind the sound-file conversion. One implementation on
// libmpg123 (sound_mp3_mpg123.cpp) serves both systems: Linux links Debian's
// library, Windows a static build of the same source.

#include <cstdint>
#include <string>
#include <vector>

namespace port::audio {

struct Pcm16 {
    std::vector<std::int16_t> samples;  // interleaved
    int channels = 0;
    int rate = 0;
};

// Decodes a whole MP3 file (every frame, keeping its channel count and rate)
// to 16-bit samples. False, with `error` naming the reason, when the file
// cannot be read, holds no MP3 frame, or changes format on the way.
bool DecodeMp3File(const std::string& path, Pcm16* out, std::string* error);

}  // namespace port::audio
