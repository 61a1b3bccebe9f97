// stb_image, compiled here once for the game with every one of its functions
// private to this file, so that no other copy linked into the program (the
// system's libstb carries one) can be picked instead of this one with its
// limits:
//   - no side may pass kMaxPictureSide (stb's own dimension limit), and the
//     header's size is checked against kMaxPicturePixels before decoding;
//   - every allocation of one decode counts against a budget that grows
//     with the size the header declares, so that data which inflates far
//     beyond its picture (a DEFLATE bomb inside a PNG) fails instead of
//     taking the machine's memory.
// Decoding runs on the main thread; the budget is per thread all the same.

#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/images/decode.h"

namespace {

// Room for stb's fixed tables and rows, plus what a decode needs per pixel
// at most (PNG: the filtered rows, the inflate buffer that doubles as it
// grows and the result; progressive JPEG: coefficients, planes and result).
constexpr std::size_t kBudgetBase = std::size_t(32) << 20;
constexpr std::size_t kBudgetPerPixel = 32;

thread_local std::size_t t_budgetLeft = 0;

// Each block starts with its size, so that a free knows what to give back.
struct alignas(16) BlockHeader {
    std::size_t size;
};

void* BudgetAlloc(std::size_t size) {
    if (size > t_budgetLeft || size > std::numeric_limits<std::size_t>::max() - sizeof(BlockHeader)) return nullptr;
    auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
    if (!header) return nullptr;
    header->size = size;
    t_budgetLeft -= size;
    return header + 1;
}

void BudgetFree(void* block) {
    if (!block) return;
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    t_budgetLeft += header->size;
    std::free(header);
}

void* BudgetRealloc(void* block, std::size_t size) {
    if (!block) return BudgetAlloc(size);
    const std::size_t old = (static_cast<BlockHeader*>(block) - 1)->size;
    void* grown = BudgetAlloc(size);
    if (!grown) return nullptr;
    std::memcpy(grown, block, old < size ? old : size);
    BudgetFree(block);
    return grown;
}

}  // namespace

#define STBI_MALLOC(size) BudgetAlloc(size)
#define STBI_REALLOC(block, size) BudgetRealloc(block, size)
#define STBI_FREE(block) BudgetFree(block)
#define STBI_MAX_DIMENSIONS 16384
#define STBI_NO_STDIO
// The game's pictures: nothing else is parsed (stb's other readers, PNM's
// for one, overflow on hostile headers).
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_TGA
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace port::images {

static_assert(STBI_MAX_DIMENSIONS == kMaxPictureSide);

bool InspectWithStb(std::span<const std::uint8_t> bytes, int& width, int& height, int& channels, std::string& reason) {
    width = height = channels = 0;
    if (bytes.empty() || bytes.size() > kMaxEncodedBytes) {
        reason = bytes.empty() ? "no data" : "file too large";
        return false;
    }
    if (!JpegTablesSound(bytes)) {
        reason = "bad Huffman table";
        return false;
    }
    // Reading a header needs stb's decoder records, never pixels.
    t_budgetLeft = kBudgetBase;
    const int known = stbi_info_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels);
    t_budgetLeft = 0;
    if (!known) {
        const char* why = stbi_failure_reason();
        reason = why ? why : "unknown image type";
        return false;
    }
    if (!PictureSizeAllowed(width, height)) {
        reason = "picture too large";
        return false;
    }
    return true;
}

bool DecodeWithStb(std::span<const std::uint8_t> bytes, int channels, int& width, int& height,
                   std::vector<std::uint8_t>& pixels, std::string& reason) {
    pixels.clear();
    int declaredChannels = 0;
    if (channels < 1 || channels > 4) {
        reason = "bad channel count";
        return false;
    }
    if (!InspectWithStb(bytes, width, height, declaredChannels, reason)) return false;
    t_budgetLeft = kBudgetBase + std::size_t(width) * std::size_t(height) * kBudgetPerPixel;
    int decodedWidth = 0, decodedHeight = 0, fileChannels = 0;
    stbi_uc* decoded = stbi_load_from_memory(bytes.data(), int(bytes.size()), &decodedWidth, &decodedHeight,
                                             &fileChannels, channels);
    t_budgetLeft = 0;
    if (!decoded) {
        const char* why = stbi_failure_reason();
        reason = why ? why : "corrupt image";
        return false;
    }
    if (decodedWidth != width || decodedHeight != height) {
        stbi_image_free(decoded);
        reason = "size differs from the header";
        return false;
    }
    if (!TgaDataComplete(bytes)) {
        stbi_image_free(decoded);
        reason = "pixel data cut short";
        return false;
    }
    pixels.assign(decoded, decoded + std::size_t(width) * std::size_t(height) * std::size_t(channels));
    stbi_image_free(decoded);
    return true;
}

}  // namespace port::images
