#include "setup/inflate_blocks.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace setup {
namespace {

// DEFLATE makes at most 258 bytes from two bits; no block can grow past
// this ratio, so a header's claim beyond it is not believed for the buffer.
constexpr std::uint64_t kMostInflation = 1032;

// stb_image's decoder (as Debian ships it) refuses a stream whose last
// code lies in the final 16 bits of its input, so each block is handed over
// with zero bytes after it, which the decoder never reaches in a sound
// block (unshield pads its blocks for zlib in the same way).
constexpr std::size_t kBlockPadding = 4;

// The rare block that outgrows the buffer (the header lied about the size)
// is inflated again by the decoder's growing form.
bool InflateGrowing(const std::uint8_t* block, int length, std::vector<std::uint8_t>& out, std::size_t& used) {
    int made = 0;
    char* grown = stbi_zlib_decode_noheader_malloc(reinterpret_cast<const char*>(block), length, &made);
    if (!grown) return false;
    out.resize(used + static_cast<std::size_t>(made));
    std::memcpy(out.data() + used, grown, static_cast<std::size_t>(made));
    std::free(grown);
    used += static_cast<std::size_t>(made);
    return true;
}

}  // namespace

Status InflateBlocks(std::span<const std::uint8_t> stored, std::uint64_t expectedSize, std::vector<std::uint8_t>& out) {
    const std::uint64_t possible = stored.size() * kMostInflation;
    out.resize(static_cast<std::size_t>(std::min(expectedSize, possible)));
    std::size_t used = 0;
    std::size_t at = 0;
    std::vector<std::uint8_t> padded;
    while (stored.size() - at >= 2) {
        const std::size_t length = std::size_t{stored[at]} | std::size_t{stored[at + 1]} << 8;
        at += 2;
        if (length > stored.size() - at) return Status::Error(kArchiveDamaged);
        padded.assign(stored.begin() + static_cast<std::ptrdiff_t>(at),
                      stored.begin() + static_cast<std::ptrdiff_t>(at + length));
        padded.resize(length + kBlockPadding, 0);
        const std::uint8_t* block = padded.data();
        at += length;

        // The decoder never writes past the room it is given and fails
        // instead; then the block either inflates with more room or not at
        // all.
        const std::size_t room = std::min<std::size_t>(out.size() - used, std::numeric_limits<int>::max());
        std::uint8_t scratch = 0;
        char* target = reinterpret_cast<char*>(room > 0 ? out.data() + used : &scratch);
        const int made = stbi_zlib_decode_noheader_buffer(target, static_cast<int>(room),
                                                          reinterpret_cast<const char*>(block),
                                                          static_cast<int>(padded.size()));
        if (made >= 0) {
            used += static_cast<std::size_t>(made);
        } else if (InflateGrowing(block, static_cast<int>(padded.size()), out, used)) {
            // More may follow: room for as much again, so that a lying
            // header costs one retry per doubling, not one per block.
            out.resize(used + std::max<std::size_t>(used, 1 << 16));
        } else {
            return Status::Error(kBlockDoesNotUnpack);
        }
    }
    out.resize(used);
    return {};
}

}  // namespace setup
