// The unpacker: copies the game's files out of the installer archive on the
// CD (the InstallShield 6 cabinet layout) into the game folder.
//
// The archive is a header file, DATA1.HDR, and data volumes DATA1.CAB,
// DATA2.CAB, ... in the CD's APPS folder, all read through a `Disc`
// (disc.h), so the same code serves a CD, a copied folder and a CD image.
// The header (archive_header.h) lists directories and file descriptors;
// each descriptor says where the file's stored bytes start, how many there
// are, whether they run on into the next volumes (archive_volumes.h),
// whether they are blocks of raw DEFLATE (inflate_blocks.h), and the MD5
// of the finished file (md5.h).
//
// The header is parsed whole before anything is written, so a damaged one
// leaves the game folder untouched. Files then go one by one, in header
// order: each is gathered, inflated, checked against its digest and written
// in one piece (the largest file bounds the memory, with one volume held at
// a time). A file that does not verify is still written and reported;
// obfuscated files are reported and left out, and so are names that would
// land outside the game folder (the archive is outside input). Damage in a
// volume ends the unpack with an error; the files written so far stay.
//
// Called by the setup driver for a CD, a CD folder or a CD image; runs on
// its worker thread and polls the progress sink's stop flag between files.

#include "setup/unpack.h"

#include <string>
#include <vector>

#include "setup/archive_header.h"
#include "setup/archive_volumes.h"
#include "setup/game_folder.h"
#include "setup/inflate_blocks.h"
#include "setup/md5.h"

namespace setup {
namespace {

constexpr const char* kHeaderName = "DATA1.HDR";

// The file's path in the game folder, '/'-separated.
std::string PathOf(const ArchiveHeader& header, const ArchiveFile& file) {
    std::string path;
    if (file.directory < header.directories.size() && !header.directories[file.directory].empty())
        path = header.directories[file.directory] + "/";
    path += file.name;
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

class Unpacker {
public:
    Unpacker(const Disc& disc, const std::filesystem::path& gameFolder, Progress& progress)
        : volumes_(disc), gameFolder_(gameFolder), progress_(progress) {}

    Status Run(const ArchiveHeader& header) {
        for (const ArchiveFile& file : header.files)
            if (!file.Skipped()) total_ += file.expandedSize;
        for (std::size_t i = 0; i < header.files.size(); ++i) {
            if (progress_.StopRequested()) return Status::Error(kStopped);
            const ArchiveFile& file = header.files[i];
            if (file.Skipped()) continue;
            Status status = UnpackFile(static_cast<std::uint32_t>(i), file, PathOf(header, file));
            if (!status.ok()) return status;
            done_ += file.expandedSize;
            progress_.Fraction(total_ == 0 ? 1.0 : static_cast<double>(done_) / static_cast<double>(total_));
        }
        std::string summary = std::to_string(verified_) + " files unpacked";
        if (notVerified_ > 0) summary += ", " + std::to_string(notVerified_) + " not verified";
        progress_.Message(summary);
        return {};
    }

private:
    Status UnpackFile(std::uint32_t index, const ArchiveFile& file, const std::string& path) {
        if (!StaysInsideFolder(path)) {
            progress_.Message("Refused (outside the game folder): " + path);
            ++notVerified_;
            return {};
        }
        std::span<const std::uint8_t> stored;
        Status status = volumes_.StoredData(index, file, gathered_, stored);
        if (!status.ok()) return status;
        if (file.Has(kFileObfuscated)) {
            progress_.Message("Skipped (obfuscated): " + path);
            ++notVerified_;
            return {};
        }
        std::span<const std::uint8_t> output = stored;
        if (file.Has(kFileCompressed)) {
            status = InflateBlocks(stored, file.expandedSize, inflated_);
            if (!status.ok()) return status;
            output = inflated_;
        }
        if (output.size() == file.expandedSize && Md5Of(output) == file.md5) {
            ++verified_;
        } else {
            progress_.Message("Could not verify: " + path);
            ++notVerified_;
        }
        return WriteGameFile(gameFolder_ / std::filesystem::path(path), output);
    }

    ArchiveVolumes volumes_;
    const std::filesystem::path& gameFolder_;
    Progress& progress_;
    std::vector<std::uint8_t> gathered_;
    std::vector<std::uint8_t> inflated_;
    std::uint64_t total_ = 0;
    std::uint64_t done_ = 0;
    unsigned verified_ = 0;
    unsigned notVerified_ = 0;
};

}  // namespace

Status Unpack(const Disc& disc, const std::filesystem::path& gameFolder, Progress& progress) {
    if (!disc.Has(kHeaderName)) return Status::Error("This is not the Corvus CD: APPS/DATA1.HDR is missing.");
    progress.Step("Unpacking the game files");
    Bytes headerBytes;
    Status status = disc.Read(kHeaderName, headerBytes);
    if (!status.ok()) return status;
    ArchiveHeader header;
    status = ParseArchiveHeader(headerBytes, header);
    if (!status.ok()) return status;
    return Unpacker(disc, gameFolder, progress).Run(header);
}

}  // namespace setup
