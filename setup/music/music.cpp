/*
 * Puts CD audio tracks into the game's music folder, either from a .bin image through its cue
 * sheet or from a drive. AddMusic picks the path by the kind of source. CopyMusicFromImage turns
 * cue indexes into frame ranges with ImageMusicTracks and copies each range behind a WAV header.
 * ReadMusicFromDrive turns the drive's table of contents into ranges, which RipTrack reads request
 * by request. Both paths write through MusicFolder; the drive path wraps its failures with
 * DriveError.
 */
#include "setup/music/music.h"

#include <algorithm>
#include <fstream>
#include <string>

#include "setup/driver/completeness.h"
#include "setup/discs/folder_disc.h"
#include "setup/music/range_copy.h"
#include "setup/discs/source_kind.h"
#include "setup/driver/text.h"
#include "setup/music/wav_header.h"

namespace fs = std::filesystem;

namespace setup {

namespace {

constexpr const char* kMusicIsOnTheCd = "The music is on the CD. Choose the CD drive or a .cue CD image.";

bool Wanted(int track) { return track >= kFirstMusicTrack && track <= kLastMusicTrack; }

// Reuses an existing entry named music in any letter case, or else creates one. The error from
// create_directories is ignored; success is judged by whether a directory exists afterwards.
Status MusicFolder(const fs::path& gameFolder, fs::path& folder) {
    std::error_code error;
    std::optional<fs::path> found = FindEntryIgnoringCase(gameFolder, "music");
    folder = found ? *found : gameFolder / "music";
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error)) return Status::Error("Cannot write " + folder.string() + ".");
    return {};
}

Status CopyImageTrack(const fs::path& bin, const ImageTrack& track, const fs::path& file, Progress& progress) {
    const std::string name = file.string();
    // Frames become byte offsets through kAudioFrameSize, and the header is built for the track's
    // byte length.
    const std::uint64_t length = static_cast<std::uint64_t>(track.end - track.start) * kAudioFrameSize;
    const auto header = WavHeader(static_cast<std::uint32_t>(length));
    switch (CopyFileRange(bin, static_cast<std::uint64_t>(track.start) * kAudioFrameSize, length, file, header,
                          progress)) {
    case RangeCopyOutcome::kDone: return {};
    case RangeCopyOutcome::kCannotReadSource: return Status::Error("Cannot read " + bin.string() + ".");
    case RangeCopyOutcome::kCannotCreateTarget: return Status::Error("Cannot write " + name + ".");
    case RangeCopyOutcome::kSourceShort:
        return Status::Error("The CD image is shorter than its .cue file says.");
    case RangeCopyOutcome::kWriteFailed: return Status::Error("Cannot write " + name + ". Is the disk full?");
    case RangeCopyOutcome::kStopped: return Status::Error(kStopped);
    }
    // Reached only for a value outside the enumeration.
    return Status::Error(kStopped);
}

// The drive rip's failures are short lower-case texts inside one sentence.
Status DriveError(const std::string& text) {
    return Status::Error("Could not read the music from the CD: " + text +
                         "\nThe game runs without it. You can also use any CD ripper: save CD tracks 2 to 5 as "
                         "music/track02.wav to track05.wav.");
}

// Writes the header and the audio into name.part, and renames the file only once every frame is
// written and the file is closed, so a partial rip never sits under the final name. Each failure
// stores its text in failure before returning it.
Status RipTrack(CdDrive& drive, const TocEntry& entry, long length, const fs::path& folder, Progress& progress,
                std::string& failure) {
    const std::string finalName = MusicFileName(entry.track);
    const fs::path part = folder / (finalName + ".part");
    const std::string partName = part.string();
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out) return failure = "cannot write " + partName, Status::Error(failure);
        const auto header = WavHeader(static_cast<std::uint32_t>(length * kAudioFrameSize));
        out.write(reinterpret_cast<const char*>(header.data()), header.size());
        std::vector<std::uint8_t> buffer(static_cast<std::size_t>(kFramesPerRequest) * kAudioFrameSize);
        for (long done = 0; done < length;) {
            if (progress.StopRequested()) return failure = "stopped", Status::Error(failure);
            const int count = static_cast<int>(std::min<long>(kFramesPerRequest, length - done));
            // Asks for at most kFramesPerRequest frames at a time, so a 45-frame track takes
            // requests of 20, 20 and 5.
            if (int error = drive.ReadAudio(entry.start + done, count, buffer.data()); error != 0)
                return failure = "the drive does not read audio (error " + std::to_string(error) + ")",
                       Status::Error(failure);
            out.write(reinterpret_cast<const char*>(buffer.data()),
                      static_cast<std::streamsize>(count) * kAudioFrameSize);
            if (!out) return failure = "cannot write " + partName + " (disk full?)", Status::Error(failure);
            done += count;
            progress.Fraction(static_cast<double>(done) / static_cast<double>(length));
        }
        // Closing flushes the last buffered bytes, which can fail on a full disk, so the stream
        // state is checked again.
        out.close();
        if (!out) return failure = "cannot write " + partName + " (disk full?)", Status::Error(failure);
    }
    std::error_code error;
    fs::rename(part, folder / finalName, error);
    if (error) return failure = "cannot write " + (folder / finalName).string(), Status::Error(failure);
    progress.Message("music/" + finalName);
    return {};
}

}  // namespace

// A track ends where the next track's INDEX 00 (its pregap) starts, or at its INDEX 01 if it has
// no INDEX 00; the last track ends at totalFrames. Data tracks, unwanted numbers, tracks without
// INDEX 01 and empty ranges are skipped. For example, track 2 at 150 followed by track 3 with
// INDEX 00 at 9000 gives frames 150 to 9000.
std::vector<ImageTrack> ImageMusicTracks(const CueSheet& sheet, long totalFrames) {
    std::vector<ImageTrack> tracks;
    for (std::size_t i = 0; i < sheet.tracks.size(); ++i) {
        const CueTrack& track = sheet.tracks[i];
        auto first = track.indexes.find(1);
        if (AsciiUpper(track.mode) != "AUDIO" || first == track.indexes.end() || !Wanted(track.number)) continue;
        long end = totalFrames;
        if (i + 1 < sheet.tracks.size()) {
            const auto& next = sheet.tracks[i + 1].indexes;
            if (auto pregap = next.find(0); pregap != next.end()) end = pregap->second;
            else if (auto start = next.find(1); start != next.end()) end = start->second;
        }
        if (first->second < end) tracks.push_back({track.number, first->second, end});
    }
    return tracks;
}

Status CopyMusicFromImage(const fs::path& cue, const fs::path& gameFolder, Progress& progress) {
    progress.Step("Copying the music");
    CueSheet sheet;
    if (Status status = ReadCueSheet(cue, sheet); !status.ok()) return status;
    std::error_code error;
    const std::uintmax_t size = fs::file_size(sheet.dataFile, error);
    if (error || !std::ifstream(sheet.dataFile, std::ios::binary))
        return Status::Error("Cannot read " + sheet.dataFile.string() + ".");
    // Counts only whole frames of the .bin. If no wanted track is found, the call succeeds without
    // creating the music folder.
    const std::vector<ImageTrack> tracks = ImageMusicTracks(sheet, static_cast<long>(size / kAudioFrameSize));
    if (tracks.empty()) return {};
    fs::path folder;
    if (Status status = MusicFolder(gameFolder, folder); !status.ok()) return status;
    for (const ImageTrack& track : tracks) {
        const std::string name = MusicFileName(track.number);
        if (Status status = CopyImageTrack(sheet.dataFile, track, folder / name, progress); !status.ok())
            return status;
        progress.Message("music/" + name);
    }
    return {};
}

Status ReadMusicFromDrive(CdDrive& drive, const fs::path& gameFolder, Progress& progress) {
    progress.Step("Reading the music from the CD (a few minutes)");
    std::vector<TocEntry> toc;
    if (int error = drive.ReadToc(toc); error != 0)
        return DriveError("cannot read the CD's track list (error " + std::to_string(error) + ")");
    fs::path folder;
    if (Status status = MusicFolder(gameFolder, folder); !status.ok())
        return DriveError("cannot write " + folder.string());
    // Marks each wanted track once it is ripped, indexed by track number, so the check after the
    // loop can name the first wanted track the CD lacks.
    bool written[kLastMusicTrack + 1] = {};
    // Stops before the last entry, because each track ends at the next entry's start. Before a
    // data track that is not the lead-out, kDataTrackGap frames come off, so a data track at
    // 300000 ends the audio at 288600.
    for (std::size_t i = 0; i + 1 < toc.size(); ++i) {
        const TocEntry& entry = toc[i];
        if (entry.data || entry.track == kLeadOutTrack || !Wanted(entry.track)) continue;
        const TocEntry& next = toc[i + 1];
        long end = next.start;
        if (next.data && next.track != kLeadOutTrack) end -= kDataTrackGap;
        const long length = end - entry.start;
        if (length <= 0) continue;
        std::string failure;
        if (!RipTrack(drive, entry, length, folder, progress, failure).ok()) return DriveError(failure);
        written[entry.track] = true;
    }
    for (int track = kFirstMusicTrack; track <= kLastMusicTrack; ++track)
        if (!written[track]) return DriveError("the CD has no audio track " + std::to_string(track));
    return {};
}

// Starts the phase even when the drive will not open, so the error appears under it just as in the
// other overload.
Status ReadMusicFromDrive(const fs::path& root, const fs::path& gameFolder, Progress& progress) {
    std::unique_ptr<CdDrive> drive;
    if (int error = OpenCdDrive(root, drive); error != 0 || !drive) {
        progress.Step("Reading the music from the CD (a few minutes)");
        return DriveError("cannot open the drive (error " + std::to_string(error) + ")");
    }
    return ReadMusicFromDrive(*drive, gameFolder, progress);
}

Status AddMusic(const fs::path& source, const fs::path& gameFolder, Progress& progress) {
    std::error_code error;
    const std::string extension = AsciiLower(source.extension().string());
    if (fs::is_regular_file(source, error) && (extension == ".cue" || extension == ".bin")) {
        fs::path cue = source;
        if (extension == ".bin") {
            std::optional<fs::path> found = CueBesideBin(source);
            if (!found) return Status::Error(kMusicIsOnTheCd);
            cue = *found;
        }
        return CopyMusicFromImage(cue, gameFolder, progress);
    }
    if (IsCdDriveRoot(source)) return ReadMusicFromDrive(source, gameFolder, progress);
    return Status::Error(kMusicIsOnTheCd);
}

}  // namespace setup
