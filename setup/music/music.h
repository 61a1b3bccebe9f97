#pragma once
// The game's music: CD audio tracks 2 to 5, written unchanged as
// music/track02.wav ... track05.wav in the game folder. They come out of a
// .bin image at the positions its cue sheet gives, or are read from the CD
// in a drive (cd_drive.h) 20 frames per request into ".part" files that
// take their final names when complete. An .iso and an installed copy
// carry no music. Missing music never makes the game folder incomplete.

#include <filesystem>
#include <vector>

#include "setup/discs/cd_drive.h"
#include "setup/discs/cue_sheet.h"
#include "setup/driver/progress.h"
#include "setup/driver/status.h"

namespace setup {

// Frames a drive request asks for, and the gap an enhanced CD leaves
// between its last audio track and the data track after it.
inline constexpr int kFramesPerRequest = 20;
inline constexpr long kDataTrackGap = 11400;

// Where a wanted audio track lies in a .bin, in frames.
struct ImageTrack {
    int number = 0;
    long start = 0;
    long end = 0;
};

// The wanted audio tracks of a cue sheet with a non-empty range, given the
// .bin's whole frames.
std::vector<ImageTrack> ImageMusicTracks(const CueSheet& sheet, long totalFrames);

// The --music source or the window's music buttons: a .cue or .bin is
// copied from the image, a drive root read from the drive, anything else
// refused.
Status AddMusic(const std::filesystem::path& source, const std::filesystem::path& gameFolder, Progress& progress);

Status CopyMusicFromImage(const std::filesystem::path& cue, const std::filesystem::path& gameFolder,
                          Progress& progress);

Status ReadMusicFromDrive(CdDrive& drive, const std::filesystem::path& gameFolder, Progress& progress);
// Opens the drive at `root` first.
Status ReadMusicFromDrive(const std::filesystem::path& root, const std::filesystem::path& gameFolder,
                          Progress& progress);

}  // namespace setup
