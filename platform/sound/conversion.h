#pragma once
// The one-time install step that turns the game's ".l3" sound files (MP3
// data) into WAV files beside them. See sound_conversion.cpp.

#include <string>

namespace port::audio {

struct ConversionCounts {
    int made = 0;
    int failed = 0;
};

// Converts every ".l3" or ".L3" file under `folder` (a native path, all
// subfolders included) whose ".wav" twin is missing or empty. Failures are
// logged per file ("Audio: cannot convert ..."), and when anything was made
// or failed the totals are logged once.
ConversionCounts ConvertSoundFilesIn(const std::string& folder);

// ConvertSoundFilesIn on the data folder, at most once per process: run by
// the first sound control and before every WAV load.
void ConvertSoundFiles();

}  // namespace port::audio
