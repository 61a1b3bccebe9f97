/*
 * Checks a game folder for every required entry and each music track, collecting all that are
 * absent rather than stopping at the first.
 */
#include "setup/driver/completeness.h"

#include <cstdio>

#include "setup/discs/folder_disc.h"

namespace fs = std::filesystem;

namespace setup {

std::string MusicFileName(int track) {
    char name[32];
    // Track 2 gives "track02.wav"; single digits are padded with a zero.
    std::snprintf(name, sizeof name, "track%02d.wav", track);
    return name;
}

Completeness CheckGameFolder(const fs::path& gameFolder) {
    Completeness report;
    for (const char* entry : kRequiredEntries)
        if (!FindEntryIgnoringCase(gameFolder, entry)) report.missingEntries.emplace_back(entry);
    std::error_code error;
    std::optional<fs::path> music = FindEntryIgnoringCase(gameFolder, "music");
    const bool haveFolder = music && fs::is_directory(*music, error);
    for (int track = kFirstMusicTrack; track <= kLastMusicTrack; ++track) {
        const std::string name = MusicFileName(track);
        // Without a music folder, every track from 2 to 5 is reported missing, which is four
        // names.
        if (!haveFolder || !FindEntryIgnoringCase(*music, name)) report.missingMusic.push_back("music/" + name);
    }
    return report;
}

}  // namespace setup
