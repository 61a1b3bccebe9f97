#include "setup/archive/inflate_blocks.h"

#include <stb_image.h>

#include <algorithm>
#include <limits>
#include <vector>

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

int Decode(const std::vector<std::uint8_t>& block, Bytes& out, std::size_t used) {
    const std::size_t room = std::min<std::size_t>(out.size() - used, std::numeric_limits<int>::max());
    std::uint8_t scratch = 0;
    char* target = reinterpret_cast<char*>(room > 0 ? out.data() + used : &scratch);
    return stbi_zlib_decode_noheader_buffer(target, static_cast<int>(room), reinterpret_cast<const char*>(block.data()),
                                            static_cast<int>(block.size()));
}

}  // namespace

Status InflateBlocks(std::span<const std::uint8_t> stored, std::uint64_t expectedSize, Bytes& out) {
    out.resize(static_cast<std::size_t>(std::min(expectedSize, stored.size() * kMostInflation)));
    std::size_t used = 0;
    std::vector<std::uint8_t> padded;
    for (std::size_t at = 0; stored.size() - at >= 2;) {
        const std::size_t length = std::size_t{stored[at]} | std::size_t{stored[at + 1]} << 8;
        at += 2;
        if (length > stored.size() - at) return Status::Error(kArchiveDamaged);
        padded.assign(stored.begin() + static_cast<std::ptrdiff_t>(at),
                      stored.begin() + static_cast<std::ptrdiff_t>(at + length));
        padded.resize(length + kBlockPadding, 0);
        at += length;

        // The decoder never writes past the room it is given and fails
        // instead; given room for the most a block can make (only needed
        // when the header understated the size), a failure is the block's
        // own.
        int made = Decode(padded, out, used);
        const std::size_t most = padded.size() * kMostInflation;
        if (made < 0 && out.size() - used < most) {
            out.resize(used + most);
            made = Decode(padded, out, used);
        }
        if (made < 0) return Status::Error(kBlockDoesNotUnpack);
        used += static_cast<std::size_t>(made);
    }
    out.resize(used);
    return {};
}

}  // namespace setup
