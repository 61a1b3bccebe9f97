#pragma once
// Writing 16-bit PCM WAV files (the converted ".l3" sounds).

#include <string>

#include "platform/sound/mp3.h"

namespace port::audio {

// The canonical 44-byte header followed by the samples, little-endian.
// Written to a temporary file beside `path` and renamed over it only when
// complete, so a failure never leaves a broken WAV where a good one was.
// False, with `error` naming the step, on any failure; data of more than
// 0xFFFFFFF0 bytes is refused.
bool WriteWav16(const std::string& path, const Pcm16& pcm, std::string* error);

}  // namespace port::audio
