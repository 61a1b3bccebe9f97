#pragma once
// The byte-stream interface (id 31) shared by MemoryStream (class 38) and the
// file streams Storage opens. See memory_stream.cpp and file_stream.cpp.

#include <cstdint>

#include "framework/unknown.h"

// Seek origins.
enum VeSeekOrigin : std::uint32_t {
    kSeekFromStart = 1,
    kSeekFromCurrent = 2,
    kSeekFromEnd = 3,
};

struct IVeStream : IVeUnknown {
    // Copies up to `count` bytes; `read` (may be null) receives how many.
    // kVeEndOfData when fewer than asked were there.
    virtual VeResult Read(void* buffer, std::uint32_t count, std::uint32_t* read) = 0;
    // `written` (may be null) receives how many bytes went out.
    virtual VeResult Write(const void* buffer, std::uint32_t count, std::uint32_t* written) = 0;
    // Moves to `offset` from `origin` (a VeSeekOrigin; others fail with
    // kVeFail); `position` (may be null) receives the new position.
    virtual VeResult Seek(std::int32_t offset, std::uint32_t origin, std::uint32_t* position) = 0;
};

// Create function of the MemoryStream class record: an empty growable buffer.
VeResult CreateMemoryStream(IVeUnknown* outer, IVeUnknown** out);
