#pragma once
// A stream over a C library file: what Storage's OpenFile hands out, and what
// the atomic save writes through.

#include <cstdio>

#include "framework/ive_stream.h"

// Wraps `file` in a new stream holding one reference. With `closeOnRelease`
// the stream owns the file and closes it on its final Release. On failure
// (kVeOutOfMemory) the file is left as it was.
VeResult CreateFileStream(std::FILE* file, bool closeOnRelease, IVeStream** out);
