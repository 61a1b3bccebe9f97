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
// a time). A large file is digested and written on a second thread while
// the next one is inflated, which keeps two inflate buffers. A file that does not verify is still written and reported;
// obfuscated files are reported and left out, and so are names that would
// land outside the game folder (the archive is outside input). Damage in a
// volume ends the unpack with an error; the files written so far stay.
//
// Called by the setup driver for a CD, a CD folder or a CD image; runs on
// its worker thread and polls the progress sink's stop flag between files.

#include "setup/archive/unpack.h"

#include <future>
#include <span>
#include <system_error>
#include <string>
#include <vector>

#include "setup/archive/header.h"
#include "setup/archive/volumes.h"
#include "setup/driver/game_folder.h"
#include "setup/archive/inflate_blocks.h"
#include "setup/archive/md5.h"

namespace setup {
namespace {

constexpr const char* kHeaderName = "DATA1.HDR";
// Files from this size on are digested and written on a second thread
// while the next one is inflated; smaller ones are not worth a thread.
constexpr std::size_t kWriteAside = 256 << 10;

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

struct WriteResult {
    Status status;
    bool verified = false;
};

// Digests and writes one finished file; runs beside the reading of the
// next one for large files, so it touches nothing but its arguments.
WriteResult DigestAndWrite(const std::filesystem::path& target, std::span<const std::uint8_t> output,
                           std::uint64_t expandedSize, const Md5Digest& md5) {
    WriteResult result;
    Md5 digest;
    result.status = WriteGameFile(target, output, [&digest](std::span<const std::uint8_t> piece) { digest.Update(piece); });
    // A file that could not be written whole has no digest to trust.
    if (result.status.ok()) result.verified = output.size() == expandedSize && digest.Finish() == md5;
    return result;
}

class Unpacker {
public:
    Unpacker(const Disc& disc, const std::filesystem::path& gameFolder, Progress& progress)
        : volumes_(disc), gameFolder_(gameFolder), progress_(progress) {}

    Status Run(const ArchiveHeader& header) {
        for (const ArchiveFile& file : header.files)
            if (!file.Skipped()) total_ += file.expandedSize;
        for (std::size_t i = 0; i < header.files.size(); ++i) {
            Status status = progress_.StopRequested() ? Status::Error(kStopped) : Status();
            const ArchiveFile& file = header.files[i];
            if (status.ok() && !file.Skipped())
                status = UnpackFile(static_cast<std::uint32_t>(i), file, PathOf(header, file));
            if (!status.ok()) {
                // The file before it is finished first; its error came first.
                Status earlier = FinishPending();
                return earlier.ok() ? status : earlier;
            }
        }
        Status status = FinishPending();
        if (!status.ok()) return status;
        std::string summary = std::to_string(verified_) + " files unpacked";
        if (notVerified_ > 0) summary += ", " + std::to_string(notVerified_) + " not verified";
        progress_.Message(summary);
        return {};
    }

private:
    // One file at a time is digested and written while the next one is
    // gathered and inflated: its bytes (an inflate buffer, the gathered
    // split file or the held volume) stay untouched until it is finished.
    struct Pending {
        bool active = false;
        std::string path;
        std::uint64_t expandedSize = 0;
        int buffer = -1;  // the inflate buffer it is written from, if any
        std::future<WriteResult> result;
    };

    Status UnpackFile(std::uint32_t index, const ArchiveFile& file, const std::string& path) {
        if (!StaysInsideFolder(path)) return Skip(file, "Refused (outside the game folder): " + path);
        // Another volume or a split file reuses memory the pending file may
        // still be written from.
        if (file.Has(kFileSplit) || !volumes_.Holds(file.volume)) {
            Status status = FinishPending();
            if (!status.ok()) return status;
        }
        std::span<const std::uint8_t> stored;
        Status status = volumes_.StoredData(index, file, gathered_, stored);
        if (!status.ok()) return status;
        if (file.Has(kFileObfuscated)) return Skip(file, "Skipped (obfuscated): " + path);

        std::span<const std::uint8_t> output = stored;
        int buffer = -1;
        if (file.Has(kFileCompressed)) {
            buffer = pending_.buffer == 0 ? 1 : 0;
            status = InflateBlocks(stored, file.expandedSize, inflated_[buffer]);
            if (!status.ok()) return status;
            output = inflated_[buffer];
        }
        status = FinishPending();
        if (!status.ok()) return status;
        Start(path, file, output, buffer);
        return {};
    }

    Status Skip(const ArchiveFile& file, const std::string& message) {
        Status status = FinishPending();
        if (!status.ok()) return status;
        progress_.Message(message);
        ++notVerified_;
        Advance(file.expandedSize);
        return {};
    }

    void Start(const std::string& path, const ArchiveFile& file, std::span<const std::uint8_t> output, int buffer) {
        pending_.active = true;
        pending_.path = path;
        pending_.expandedSize = file.expandedSize;
        pending_.buffer = buffer;
        const std::filesystem::path target = gameFolder_ / std::filesystem::path(path);
        if (output.size() >= kWriteAside) {
            try {
                pending_.result = std::async(std::launch::async, DigestAndWrite, target, output, file.expandedSize,
                                             file.md5);
                return;
            } catch (const std::system_error&) {
                // No thread to spare: it is done here instead.
            }
        }
        std::promise<WriteResult> now;
        now.set_value(DigestAndWrite(target, output, file.expandedSize, file.md5));
        pending_.result = now.get_future();
    }

    Status FinishPending() {
        if (!pending_.active) return {};
        const WriteResult result = pending_.result.get();
        pending_.active = false;
        pending_.buffer = -1;
        if (!result.status.ok()) return result.status;
        if (result.verified) {
            ++verified_;
        } else {
            progress_.Message("Could not verify: " + pending_.path);
            ++notVerified_;
        }
        Advance(pending_.expandedSize);
        return {};
    }

    void Advance(std::uint64_t expandedSize) {
        done_ += expandedSize;
        progress_.Fraction(total_ == 0 ? 1.0 : static_cast<double>(done_) / static_cast<double>(total_));
    }

    ArchiveVolumes volumes_;
    const std::filesystem::path& gameFolder_;
    Progress& progress_;
    Bytes gathered_;
    Bytes inflated_[2];
    Pending pending_;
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
