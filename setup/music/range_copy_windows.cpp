// The range copy on Windows: through the process's buffer.

#include "setup/music/range_copy.h"

#include "setup/music/range_copy_portable.h"

namespace fs = std::filesystem;

namespace setup {

// Writes the prefix, seeks the source to offset and hands the whole range to CopyThroughBuffer,
// with no bytes done yet.
RangeCopyOutcome CopyFileRange(const fs::path& source, std::uint64_t offset, std::uint64_t length,
                               const fs::path& target, std::span<const std::uint8_t> prefix, Progress& progress) {
    std::ifstream in(source, std::ios::binary);
    if (!in) return RangeCopyOutcome::kCannotReadSource;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) return RangeCopyOutcome::kCannotCreateTarget;
    out.write(reinterpret_cast<const char*>(prefix.data()), static_cast<std::streamsize>(prefix.size()));
    in.seekg(static_cast<std::streamoff>(offset));
    const RangeCopyOutcome outcome = CopyThroughBuffer(in, out, 0, length, progress);
    if (outcome != RangeCopyOutcome::kDone) return outcome;
    // Closing flushes the buffered tail, so only the stream's state after close shows whether
    // every byte reached the file.
    out.close();
    return out ? RangeCopyOutcome::kDone : RangeCopyOutcome::kWriteFailed;
}

}  // namespace setup
