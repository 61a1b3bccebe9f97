#pragma once
// Picture decoding with limits: stb_image for PNG, JPEG, TGA and the other
// formats it reads, SDL2 for Windows bitmaps, and the readers that bring
// whole files and streams into memory first. See image_decode.cpp,
// image_stb.cpp and image_bmp.cpp.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "framework/ive_stream.h"
#include "gfx/core/texture.h"

namespace port::images {

// What one picture may be: at most 16384 pixels a side and 16 Mi pixels in
// all (a 4096 x 4096 picture), from at most 128 MiB of file. The game's own
// pictures are 2048 pixels a side at most; these limits only stop a damaged
// or hostile file from asking for gigabytes.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t(1) << 24;
inline constexpr std::size_t kMaxEncodedBytes = std::size_t(128) << 20;

bool PictureSizeAllowed(std::int64_t width, std::int64_t height);

// A decoded picture: 8-bit R, G, B, A rows, top row first.
using Picture = gfx::TextureImage;

// stb_image: the picture's size and channel count without decoding it.
bool InspectWithStb(std::span<const std::uint8_t> bytes, int& width, int& height, int& channels, std::string& reason);
// stb_image with `channels` (1 to 4) channels a pixel; `reason` says why it
// failed.
bool DecodeWithStb(std::span<const std::uint8_t> bytes, int channels, int& width, int& height,
                   std::vector<std::uint8_t>& pixels, std::string& reason);

// False for a TGA file (anything without another format's signature, as
// stb_image tells them apart) whose pixel data stops before the picture
// does: stb_image decodes those with made-up pixels instead of failing.
bool TgaDataComplete(std::span<const std::uint8_t> bytes);

// False for a JPEG file with a Huffman table of more than 256 codes, which
// stb_image 2.27 writes past the end of its table array, or with a scan
// that decodes with a table never defined, which it reads past its arrays.
bool JpegTablesSound(std::span<const std::uint8_t> bytes);

// SDL2's BMP reader, converted to R, G, B, A. The header's size is checked
// against the limits before SDL sees the data.
bool DecodeBmp(std::span<const std::uint8_t> bytes, Picture& picture, std::string& reason);

// Windows bitmaps (starting "BM") through SDL, anything else through
// stb_image.
bool DecodePicture(std::span<const std::uint8_t> bytes, Picture& picture, std::string& reason);

// A whole game-data file, opened through the game path resolver; false when
// it cannot be opened or is larger than kMaxEncodedBytes.
bool ReadGameFile(const std::string& path, std::vector<std::uint8_t>& bytes);
// A framework stream to its end in 16 KiB reads (a read that fails or comes
// back short ends it); false when it holds more than kMaxEncodedBytes.
bool ReadWholeStream(IVeStream* stream, std::vector<std::uint8_t>& bytes);

}  // namespace port::images
