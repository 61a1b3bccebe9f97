#pragma once
// The range copy through the process's own buffer: the Windows way, and
// Linux's fall-back where the kernel does not copy between the two files.

#include <fstream>
#include <vector>

#include "setup/music/range_copy.h"

namespace setup {

// Copies from `in` (positioned at the range) to `out` (after the prefix);
// `done` bytes of the range are already there.
inline RangeCopyOutcome CopyThroughBuffer(std::istream& in, std::ostream& out, std::uint64_t done,
                                          std::uint64_t length, Progress& progress) {
    constexpr std::size_t kPiece = 1 << 20;
    std::vector<char> buffer(kPiece);
    while (done < length) {
        if (progress.StopRequested()) return RangeCopyOutcome::kStopped;
        const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, length - done));
        in.read(buffer.data(), static_cast<std::streamsize>(piece));
        if (static_cast<std::size_t>(in.gcount()) != piece) return RangeCopyOutcome::kSourceShort;
        out.write(buffer.data(), static_cast<std::streamsize>(piece));
        if (!out) return RangeCopyOutcome::kWriteFailed;
        done += piece;
        progress.Fraction(static_cast<double>(done) / static_cast<double>(length));
    }
    return RangeCopyOutcome::kDone;
}

}  // namespace setup
