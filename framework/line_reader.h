#pragma once
// Reading text lines byte by byte from a stream-like source.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "framework/ive_stream.h"
#include "framework/result.h"

// Anything that hands out bytes the way a stream's Read does: 0 when all
// bytes asked for were read, kVeEndOfData at the end, kVeFail on an error.
class ByteSource {
public:
    virtual VeResult Read(void* buffer, std::uint32_t count, std::uint32_t* read) = 0;

protected:
    ~ByteSource() = default;
};

// A byte source over an open C file, which it does not own.
class FileByteSource final : public ByteSource {
public:
    explicit FileByteSource(std::FILE* file) : file_(file) {}
    VeResult Read(void* buffer, std::uint32_t count, std::uint32_t* read) override;

private:
    std::FILE* file_;
};

// A byte source over a framework stream, which it does not own.
class StreamByteSource final : public ByteSource {
public:
    explicit StreamByteSource(IVeStream* stream) : stream_(stream) {}
    VeResult Read(void* buffer, std::uint32_t count, std::uint32_t* read) override;

private:
    IVeStream* stream_;
};

// Reads one line, up to and including its newline, into `buffer` and ends it
// with a zero. Only characters from space to code 128 are kept (carriage
// returns and tabs are dropped). When bufferSize - 1 characters are stored the
// reading stops, leaving the rest of the line for the next call. Returns the
// source's result when not even the first byte can be read (kVeEndOfData at
// the end), 0 otherwise; kVeOutOfRange for a buffer of fewer than 2 bytes.
VeResult ReadLine(ByteSource& source, char* buffer, std::size_t bufferSize);
