#pragma once
// The JPEG decoder interface: the calling sequence and record of the IJG
// libjpeg 6 decoding API (version 62), as the menu code uses it, decoding
// with stb_image and scaling down by 1/2, 1/4 or 1/8 as libjpeg does. See
// image_jpeg.cpp.
//
// Calling order: CreateDecompress, StreamSource, ReadHeader, (set
// scaleDenom), StartDecompress, ReadScanlines until outputScanline reaches
// outputHeight, FinishDecompress, DestroyDecompress. Every failure logs a
// "JPEG:" line, raises the process-wide error flag and calls the record's
// error handler; the caller clears the flag before it starts and tests it
// after each step.

#include <cstddef>
#include <cstdint>

#include "framework/ive_stream.h"

namespace port::jpeg {

inline constexpr int kLibraryVersion = 62;
inline constexpr int kHeaderOk = 1;  // ReadHeader's result on success

struct DecompressRecord;

struct ErrorManager {
    // Called after each failure (may be null).
    void (*errorExit)(DecompressRecord* record) = nullptr;
};

// The caller's record. CreateDecompress zeroes it except `err`.
struct DecompressRecord {
    ErrorManager* err;
    std::uint32_t imageWidth;
    std::uint32_t imageHeight;
    std::uint32_t scaleDenom;  // 1 to 8; the largest of 1, 2, 4, 8 not above it applies
    std::uint32_t outputWidth;
    std::uint32_t outputHeight;
    std::int32_t outputComponents;  // 1 grey, 3 RGB
    std::uint32_t outputScanline;
};

// An error manager whose handler only raises the flag (libjpeg's
// jpeg_std_error); returns the manager.
ErrorManager* StandardError(ErrorManager* manager);
void ClearError();
bool ErrorRaised();

// The version must be kLibraryVersion and the size sizeof(DecompressRecord).
void CreateDecompress(DecompressRecord* record, int version, std::size_t recordSize);
// Reads the stream to its end.
void StreamSource(DecompressRecord* record, IVeStream* stream);
// Width, height and components; kHeaderOk, or 0 on failure.
int ReadHeader(DecompressRecord* record, bool requireImage);
bool StartDecompress(DecompressRecord* record);
// Copies up to `count` rows of outputWidth x outputComponents bytes; returns
// how many.
std::uint32_t ReadScanlines(DecompressRecord* record, std::uint8_t** rows, std::uint32_t count);
bool FinishDecompress(DecompressRecord* record);
void DestroyDecompress(DecompressRecord* record);

}  // namespace port::jpeg
