// The range copy on Linux: copy_file_range lets the kernel move the bytes
// from page cache to page cache, as cp does; pieces of 8 MB keep the stop
// flag and the progress alive. A kernel or file system that refuses (other
// file systems, old kernels) gets the buffered copy.

#include "setup/music/range_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "setup/music/range_copy_portable.h"

namespace fs = std::filesystem;

namespace setup {

namespace {

// Closes its descriptor on every return; code that closes early sets value to -1 so the destructor
// does not close it twice.
struct Descriptor {
    int value = -1;
    ~Descriptor() {
        if (value >= 0) close(value);
    }
};

// Loops until every byte is written, since write may take fewer. An interrupted call is repeated;
// a zero or failed write returns false.
bool WriteAll(int descriptor, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t wrote = write(descriptor, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(wrote));
    }
    return true;
}

}  // namespace

RangeCopyOutcome CopyFileRange(const fs::path& source, std::uint64_t offset, std::uint64_t length,
                               const fs::path& target, std::span<const std::uint8_t> prefix, Progress& progress) {
    Descriptor in, out;
    in.value = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in.value < 0) return RangeCopyOutcome::kCannotReadSource;
    // Truncates any earlier file; the 0666 mode is narrowed by the umask.
    out.value = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out.value < 0) return RangeCopyOutcome::kCannotCreateTarget;
    if (!WriteAll(out.value, prefix)) return RangeCopyOutcome::kWriteFailed;

    constexpr std::uint64_t kPiece = 8u << 20;
    std::uint64_t done = 0;
    while (done < length) {
        if (progress.StopRequested()) return RangeCopyOutcome::kStopped;
        // The read position is passed in from, so the source's own file offset is not used. The
        // target advances its own offset, which starts after the prefix.
        loff_t from = static_cast<loff_t>(offset + done);
        const std::size_t piece = static_cast<std::size_t>(std::min(kPiece, length - done));
        const ssize_t copied = copy_file_range(in.value, &from, out.value, nullptr, piece, 0);
        if (copied < 0 && errno == EINTR) continue;
        if (copied < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
            // The kernel will not: the rest through our buffer.
            close(out.value);
            out.value = -1;
            std::ifstream inStream(source, std::ios::binary);
            // Opened in read-write mode so the file is not truncated: the prefix and the bytes
            // already copied stay, and the buffered copy resumes at prefix.size() + done.
            std::fstream outStream(target, std::ios::binary | std::ios::in | std::ios::out);
            if (!inStream) return RangeCopyOutcome::kCannotReadSource;
            if (!outStream) return RangeCopyOutcome::kCannotCreateTarget;
            inStream.seekg(static_cast<std::streamoff>(offset + done));
            outStream.seekp(static_cast<std::streamoff>(prefix.size() + done));
            const RangeCopyOutcome outcome = CopyThroughBuffer(inStream, outStream, done, length, progress);
            if (outcome != RangeCopyOutcome::kDone) return outcome;
            outStream.close();
            return outStream ? RangeCopyOutcome::kDone : RangeCopyOutcome::kWriteFailed;
        }
        if (copied < 0) return RangeCopyOutcome::kWriteFailed;
        // Getting no bytes while some remain means the source ends inside the range.
        if (copied == 0) return RangeCopyOutcome::kSourceShort;
        done += static_cast<std::uint64_t>(copied);
        progress.Fraction(static_cast<double>(done) / static_cast<double>(length));
    }
    // close can report a write error, so its result decides the outcome. value is reset so the
    // destructor does not close the descriptor again.
    const int closed = close(out.value);
    out.value = -1;
    return closed == 0 ? RangeCopyOutcome::kDone : RangeCopyOutcome::kWriteFailed;
}

}  // namespace setup
