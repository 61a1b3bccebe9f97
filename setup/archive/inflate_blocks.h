#pragma once
// The stored form of a compressed archive file: blocks, each a u16 length
// and that many bytes of raw DEFLATE (RFC 1951, no zlib header), inflated
// one by one and joined. Fewer than two bytes left end the sequence.

#include <cstdint>
#include <span>

#include "setup/discs/disc.h"
#include "setup/driver/status.h"

namespace setup {

inline constexpr const char* kBlockDoesNotUnpack = "The installer archive is damaged (a block does not unpack).";

// Inflates `stored` into `out`. `expectedSize`, the size the header claims,
// only sizes the buffer, within what the blocks could possibly make; the
// caller checks the result against it. A block that runs past the data
// fails with "The installer archive is damaged.", one that does not inflate
// with "The installer archive is damaged (a block does not unpack).".
Status InflateBlocks(std::span<const std::uint8_t> stored, std::uint64_t expectedSize, Bytes& out);

}  // namespace setup
