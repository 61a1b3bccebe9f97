/*
 * Carries out an install from a recognised source into the game folder. Install classifies the
 * source, makes sure the game folder exists, then dispatches on the kind. CD images and the CD or
 * its copy go through Unpack of the installer archive; music comes from a cue image or a drive
 * root. An installed copy is copied file by file unless it already is the game folder. Every step
 * reports through the same Progress, and the first failing Status is returned as it is.
 */
#include "setup/driver/install.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "setup/discs/cd_drive.h"
#include "setup/driver/completeness.h"
#include "setup/discs/cue_sheet.h"
#include "setup/discs/folder_disc.h"
#include "setup/discs/iso_disc.h"
#include "setup/music/music.h"
#include "setup/discs/source_kind.h"
#include "setup/driver/text.h"
#include "setup/archive/unpack.h"

namespace fs = std::filesystem;

namespace setup {

namespace {

using CopyPair = std::pair<fs::path, fs::path>;  // source file, target file

void CollectFiles(const fs::path& item, const fs::path& target, std::vector<CopyPair>& pairs) {
    std::error_code error;
    if (fs::is_directory(item, error)) {
        for (fs::recursive_directory_iterator it(item, error), end; !error && it != end; it.increment(error)) {
            // Each file keeps its place below the collected entry: item "maps" holding
            // "maps/a/b.map" goes to target/a/b.map. An iteration error ends the walk without a
            // report.
            if (it->is_regular_file(error)) pairs.emplace_back(it->path(), target / fs::relative(it->path(), item));
        }
    } else if (fs::is_regular_file(item, error)) {
        pairs.emplace_back(item, target);
    }
}

// An error counts as different folders, so a path that cannot be compared leads to a copy rather
// than a skip.
bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return fs::equivalent(a, b, error);
}

}  // namespace

Status CopyInstalledCopy(const fs::path& source, const fs::path& gameFolder, Progress& progress) {
    progress.Step("Copying the game files");
    std::vector<CopyPair> pairs;
    auto collect = [&](const char* entry) {
        // Names are matched ignoring case, but each target keeps the source's own spelling through
        // found->filename().
        if (std::optional<fs::path> found = FindEntryIgnoringCase(source, entry))
            CollectFiles(*found, gameFolder / found->filename(), pairs);
    };
    for (const char* entry : kRequiredEntries) collect(entry);
    for (const char* entry : kOptionalEntries) collect(entry);
    std::error_code error;
    // Adds every .ini directly in the folder. The required .ini names were already collected
    // above, which is why duplicates are dropped below.
    for (fs::directory_iterator it(source, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && AsciiLower(it->path().extension().string()) == ".ini")
            pairs.emplace_back(it->path(), gameFolder / it->path().filename());
    }
    // Sorting puts equal pairs side by side so that unique can drop them. As a result, an .ini
    // collected twice is copied once, and files are copied in path order.
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());

    std::size_t copied = 0;
    for (const auto& [from, to] : pairs) {
        // Checked before each file, so a stop leaves the files copied so far in place.
        if (progress.StopRequested()) return Status::Error(kStopped);
        std::error_code failure;
        fs::create_directories(to.parent_path(), failure);
        if (!failure) fs::copy_file(from, to, fs::copy_options::overwrite_existing, failure);
        if (failure) return Status::Error("Cannot copy " + from.string() + ": " + failure.message());
        ++copied;
        // The fraction grows by one file each time; the 3rd of 12 files reports 0.25.
        progress.Fraction(static_cast<double>(copied) / static_cast<double>(pairs.size()));
    }
    progress.Message(std::to_string(copied) + " files copied");
    return {};
}

Status Install(const fs::path& named, const fs::path& gameFolder, Progress& progress) {
    const SourceKind kind = RecognizeSource(named);
    if (kind == SourceKind::kNone) return Status::Error(NotASourceText(named));
    const fs::path source = WorkingSource(named, kind);
    std::error_code error;
    // Creation errors are ignored here; the directory test that follows decides.
    fs::create_directories(gameFolder, error);
    if (!fs::is_directory(gameFolder, error))
        return Status::Error("Cannot write " + gameFolder.string() + ". Is the folder writable?");

    switch (kind) {
    case SourceKind::kCueImage: {
        progress.Step("Reading the CD image");
        std::unique_ptr<IsoDisc> disc;
        if (Status status = OpenCueImage(source, disc); !status.ok()) return status;
        if (Status status = Unpack(*disc, gameFolder, progress); !status.ok()) return status;
        return CopyMusicFromImage(source, gameFolder, progress);
    }
    case SourceKind::kIsoImage: {
        progress.Step("Reading the CD image");
        std::unique_ptr<IsoDisc> disc;
        // An .iso is read as plain 2048-byte sectors with no header before the user data.
        if (Status status = IsoDisc::Open(source, {2048, 0}, disc); !status.ok()) return status;
        return Unpack(*disc, gameFolder, progress);
    }
    case SourceKind::kCdFolder: {
        if (Status status = Unpack(FolderDisc(source), gameFolder, progress); !status.ok()) return status;
        // Music is read only when the folder is a drive's root, not a copy of the CD.
        if (IsCdDriveRoot(source)) return ReadMusicFromDrive(source, gameFolder, progress);
        return {};
    }
    case SourceKind::kInstalledCopy:
        // Copying the folder onto itself is skipped; its files are already in place.
        if (SameFolder(source, gameFolder)) return {};
        return CopyInstalledCopy(source, gameFolder, progress);
    case SourceKind::kNone:
        break;
    }
    // Only kNone leaves the switch, and it was already turned away above.
    return Status::Error(NotASourceText(named));
}

}  // namespace setup
