#pragma once
// What a game folder needs before the game can start, and what it lacks.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace setup {

// Looked up without regard to case.
inline constexpr std::array<const char*, 11> kRequiredEntries = {
    "corvus.ini", "characters.ini", "music.ini", "mouse.ini", "texden.ini", "Ui",
    "language",   "maps",           "missions",  "objects",   "sound"};
inline constexpr std::array<const char*, 4> kOptionalEntries = {"music", "default.pal", "annifont.ttf",
                                                                "morpheus.ttf"};

// The CD's music tracks the game plays, and their file names in `music`.
inline constexpr int kFirstMusicTrack = 2;
inline constexpr int kLastMusicTrack = 5;
std::string MusicFileName(int track);

struct Completeness {
    std::vector<std::string> missingEntries;
    std::vector<std::string> missingMusic;  // "music/track02.wav", ...

    bool complete() const { return missingEntries.empty(); }
    bool musicComplete() const { return missingMusic.empty(); }
};

Completeness CheckGameFolder(const std::filesystem::path& gameFolder);

}  // namespace setup
