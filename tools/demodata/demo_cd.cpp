/*
 * Builds the demo CD image. The demo files, apart from music, are packed into a multi-volume
 * installer archive under APPS. That folder becomes an ISO with fixed dates, and the ISO plus four
 * WAV tracks are written as a bin and cue pair. WriteDemoCd does all its work in a staging folder
 * inside the target, moves only the finished bin and cue out, and removes the staging folder
 * whether it succeeds or fails.
 */
#include "tools/demodata/demo_cd.h"

#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "tests/fixtures/cue_image.h"
#include "tests/fixtures/installer_archive.h"
#include "tests/fixtures/iso_maker.h"
#include "tests/fixtures/temp_folder.h"
#include "tools/demodata/demo_folder.h"

namespace fs = std::filesystem;

namespace demodata {
namespace {

// Volumes small enough that the bigger files (the world, the long
// sounds) run over into the next one.
constexpr std::size_t kVolumeCapacity = 384 << 10;
constexpr std::size_t kWavHeaderSize = 44;
constexpr long long kFixedDate = 946684800;  // 2000-01-01, seconds since 1970

// Splits each path at its last slash and turns the directory's slashes into backslashes:
// "a/b/c.txt" gives directory "a\b" and name "c.txt", and a top-level "x.txt" gives "" and
// "x.txt".
std::vector<fixtures::ArchiveEntry> ArchiveEntries(const std::map<std::string, std::string>& files) {
    std::vector<fixtures::ArchiveEntry> entries;
    for (const auto& [path, bytes] : files) {
        if (path.rfind("music/", 0) == 0) continue;  // on the CD as audio tracks
        const std::size_t slash = path.rfind('/');
        std::string directory = slash == std::string::npos ? "" : path.substr(0, slash);
        for (char& c : directory)
            if (c == '/') c = '\\';
        entries.emplace_back(directory, path.substr(slash == std::string::npos ? 0 : slash + 1), bytes);
    }
    return entries;
}

std::vector<std::string> AudioTracks(const std::map<std::string, std::string>& files) {
    std::vector<std::string> tracks;
    // Requires track02 to track05 in this order; substr drops the header bytes and keeps the rest
    // of each file as the track's data.
    for (int track = 2; track <= 5; ++track) {
        const std::string name = "music/track0" + std::to_string(track) + ".wav";
        const auto found = files.find(name);
        if (found == files.end() || found->second.size() < kWavHeaderSize)
            throw std::logic_error("the demo CD needs " + name);
        tracks.push_back(found->second.substr(kWavHeaderSize));
    }
    return tracks;
}

void FixModificationTimes(const fs::path& folder) {
    const fs::file_time_type fixed = std::chrono::file_clock::from_sys(std::chrono::sys_seconds{std::chrono::seconds{kFixedDate}});
    // The root folder is stamped as well as everything under it.
    std::vector<fs::path> paths = {folder};
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) paths.push_back(entry.path());
    for (const fs::path& path : paths) fs::last_write_time(path, fixed);
}

}  // namespace

fixtures::InstallerArchive DemoArchive(const std::map<std::string, std::string>& files) {
    fixtures::ArchiveLayout layout;
    layout.volumeCapacity = kVolumeCapacity;
    return fixtures::WriteInstallerArchive(ArchiveEntries(files), layout);
}

void WriteDemoCd(const std::map<std::string, std::string>& files, const fs::path& folder) {
    const fs::path staging = folder / "corvus-demo.staging";
    std::error_code error;
    // Clears leftovers from an earlier run. Its error is overwritten by create_directories, which
    // clears the code on success, so the check below reports only the create step.
    fs::remove_all(staging, error);
    fs::create_directories(staging / "cd", error);
    if (error) throw WriteError("cannot write " + staging.string() + ": " + error.message());
    try {
        DemoArchive(files).WriteTo(staging / "cd" / "APPS");
        // xorriso takes the volume's dates from SOURCE_DATE_EPOCH and each
        // file's from its modification time: both fixed, so that the image
        // is the same on every run.
        setenv("SOURCE_DATE_EPOCH", std::to_string(kFixedDate).c_str(), 1);
        FixModificationTimes(staging / "cd");
        const fs::path iso = staging / "demo.iso";
        if (!fixtures::MakeIsoImage(staging / "cd", iso))
            throw std::runtime_error("cannot make the demo CD's file system: xorriso is missing or failed");
        fixtures::CueImageSpec spec;
        spec.dataMode = "MODE1/2352";
        spec.iso = fixtures::ReadFile(iso);
        // AudioTracks throws if a track is missing or too short; the catch below still removes the
        // staging folder.
        spec.audioTracks = AudioTracks(files);
        const fixtures::CueImageFiles written = fixtures::WriteCueImage(staging, "corvus-demo", spec);
        for (const fs::path& file : {written.bin, written.cue}) {
            // Only the finished bin and cue are moved from staging into the target folder.
            fs::rename(file, folder / file.filename(), error);
            if (error) throw WriteError("cannot write " + (folder / file.filename()).string() + ": " + error.message());
        }
    } catch (...) {
        fs::remove_all(staging, error);
        throw;
    }
    fs::remove_all(staging, error);
}

}  // namespace demodata
