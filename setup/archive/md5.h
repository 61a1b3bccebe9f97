#pragma once
// MD5 (RFC 1321): the digest the installer archive stores for each file.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace setup {

using Md5Digest = std::array<std::uint8_t, 16>;

class Md5 {
public:
    void Update(std::span<const std::uint8_t> bytes);
    Md5Digest Finish();

private:
    void Block(const std::uint8_t* block);

    std::array<std::uint32_t, 4> state_{0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
    std::array<std::uint8_t, 64> pending_{};
    std::size_t pendingSize_ = 0;
    std::uint64_t length_ = 0;
};

Md5Digest Md5Of(std::span<const std::uint8_t> bytes);

// Lower-case hexadecimal, as md5sum prints it.
std::string Md5Hex(const Md5Digest& digest);

}  // namespace setup
