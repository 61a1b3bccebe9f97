#pragma once
// Copies a range of one file into a new file after a few bytes of its own
// (a WAV header before a track out of a .bin). On Linux the kernel copies
// (copy_file_range), so the bytes never pass through the tool; elsewhere,
// and where the kernel refuses, the range is read and written in large
// pieces (range_copy_linux.cpp, range_copy_windows.cpp).

#include <cstdint>
#include <filesystem>
#include <span>

#include "setup/driver/progress.h"

namespace setup {

enum class RangeCopyOutcome {
    kDone,
    kCannotReadSource,
    kCannotCreateTarget,
    kSourceShort,  // the source ends inside the range
    kWriteFailed,
    kStopped,
};

// Reports the fraction of the range copied to `progress` and polls its
// stop flag between pieces.
RangeCopyOutcome CopyFileRange(const std::filesystem::path& source, std::uint64_t offset, std::uint64_t length,
                               const std::filesystem::path& target, std::span<const std::uint8_t> prefix,
                               Progress& progress);

}  // namespace setup
