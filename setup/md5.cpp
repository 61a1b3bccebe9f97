/*
 * Computes MD5 digests. Update gathers input into 64-byte blocks for Block, which mixes each block
 * into the four state words. Finish pads the message, appends its bit length and reads the state
 * out as 16 bytes. Md5Of runs that whole sequence for one buffer, and Md5Hex prints a digest as
 * text.
 */
#include "setup/md5.h"

#include <algorithm>
#include <cstring>

namespace setup {
namespace {

// Per-step shift amounts and sine-derived constants of RFC 1321.
constexpr std::uint32_t kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                      5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                      4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                      6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Every shift in kShift lies between 4 and 23, so neither shift here reaches 32.
constexpr std::uint32_t RotateLeft(std::uint32_t value, std::uint32_t count) {
    return (value << count) | (value >> (32 - count));
}

}  // namespace

// Reads the 64 bytes as sixteen little-endian words, then runs 64 steps in four rounds of 16. Each
// round has its own mix of b, c and d and its own order of words; at step 17, for example, g = (5
// × 17 + 1) % 16 = 6. The registers rotate one place per step and are added back into the state at
// the end.
void Md5::Block(const std::uint8_t* block) {
    std::uint32_t word[16];
    for (int i = 0; i < 16; ++i) {
        const std::uint8_t* p = block + 4 * i;
        word[i] = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                  std::uint32_t{p[3]} << 24;
    }
    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (int i = 0; i < 64; ++i) {
        std::uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        const std::uint32_t rotated = RotateLeft(a + f + kSine[i] + word[g], kShift[i]);
        a = d;
        d = c;
        c = b;
        b = b + rotated;
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

// Fills a partly filled pending block first and returns if it is still short, then hashes whole
// blocks straight from the input and keeps the tail. With 60 bytes pending, 10 more give 4 to
// complete a block and leave 6 pending.
void Md5::Update(std::span<const std::uint8_t> bytes) {
    length_ += bytes.size();
    const std::uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    if (pendingSize_ > 0) {
        const std::size_t take = std::min(left, pending_.size() - pendingSize_);
        std::memcpy(pending_.data() + pendingSize_, p, take);
        pendingSize_ += take;
        p += take;
        left -= take;
        if (pendingSize_ < pending_.size()) return;
        Block(pending_.data());
        pendingSize_ = 0;
    }
    for (; left >= 64; p += 64, left -= 64) Block(p);
    if (left > 0) std::memcpy(pending_.data(), p, left);
    pendingSize_ = left;
}

Md5Digest Md5::Finish() {
    // The bit count is taken before the padding, because the padding's own Update calls also add
    // to length_.
    const std::uint64_t bits = length_ * 8;
    std::uint8_t padding[72] = {0x80};
    // Pads so that the pending bytes, the padding and 8 length bytes end on a block boundary. 10
    // pending bytes take 46 of padding; 60 take 60, making 128 bytes, or two blocks. The padding
    // never exceeds 64 of the array's 72 bytes.
    const std::size_t padLength = (pendingSize_ < 56 ? 56 : 120) - pendingSize_;
    Update({padding, padLength});
    std::uint8_t lengthBytes[8];
    for (int i = 0; i < 8; ++i) lengthBytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    Update({lengthBytes, 8});
    Md5Digest digest;
    for (int i = 0; i < 16; ++i) digest[i] = static_cast<std::uint8_t>(state_[i / 4] >> (8 * (i % 4)));
    return digest;
}

Md5Digest Md5Of(std::span<const std::uint8_t> bytes) {
    Md5 md5;
    md5.Update(bytes);
    return md5.Finish();
}

std::string Md5Hex(const Md5Digest& digest) {
    // Two lowercase digits per byte, high nibble first, so 0x3f becomes "3f".
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : digest) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

}  // namespace setup
