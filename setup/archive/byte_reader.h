/*
 * Wraps a span of bytes it does not own, so that memory must outlive the reader. Every read checks
 * its range first and reports a miss by returning false, leaving the output untouched.
 */
#pragma once
// Little-endian fields of outside data, each read against the data's end.

#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace setup {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint64_t size() const { return bytes_.size(); }
    bool Fits(std::uint64_t offset, std::uint64_t count) const {
        // Comparing count with the room after offset, rather than offset + count with the size,
        // cannot wrap. Offset 2^64-1 with count 2 fails here instead of passing as 1.
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }

    bool U16(std::uint64_t offset, std::uint16_t& value) const {
        std::uint64_t wide = 0;
        if (!Read(offset, 2, wide)) return false;
        value = static_cast<std::uint16_t>(wide);
        return true;
    }
    bool U32(std::uint64_t offset, std::uint32_t& value) const {
        std::uint64_t wide = 0;
        if (!Read(offset, 4, wide)) return false;
        value = static_cast<std::uint32_t>(wide);
        return true;
    }
    bool U64(std::uint64_t offset, std::uint64_t& value) const { return Read(offset, 8, value); }

    // A zero-terminated string that ends inside the data.
    bool String(std::uint64_t offset, std::string& value) const {
        if (offset >= bytes_.size()) return false;
        const std::uint8_t* begin = bytes_.data() + offset;
        // The terminator is searched for only up to the data's end, and the string excludes it, so
        // a 0 at offset gives an empty string.
        const void* end = std::memchr(begin, 0, bytes_.size() - offset);
        if (!end) return false;
        value.assign(reinterpret_cast<const char*>(begin), static_cast<const std::uint8_t*>(end) - begin);
        return true;
    }

    // No bounds check here; ReadFile calls Fits on the whole range before copying from this
    // pointer.
    const std::uint8_t* At(std::uint64_t offset) const { return bytes_.data() + offset; }

private:
    bool Read(std::uint64_t offset, unsigned count, std::uint64_t& value) const {
        if (!Fits(offset, count)) return false;
        value = 0;
        // Byte i lands at bit 8*i, so bytes 34 12 read as 0x1234.
        for (unsigned i = 0; i < count; ++i) value |= std::uint64_t{bytes_[offset + i]} << (8 * i);
        return true;
    }

    std::span<const std::uint8_t> bytes_;
};

}  // namespace setup
