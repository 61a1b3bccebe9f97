// A pack's thumbnail for the pack page: its picture box-averaged down to
// 176 x 99 and written once per run as a PNG in "shaders/.thumbs", named by
// the FNV-1a hash of the picture's path. The page names the PNG relative to
// the language folder, the working folder while a page is shown.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "packs/mods_menu.h"
#include "packs/mods_state.h"
#include "packs/pack_state.h"
#include "platform/images/decode.h"
#include "platform/os/atomic_file.h"
#include "startup/data_folder.h"
#include "startup/log.h"

namespace packs {

namespace {

constexpr int kThumbnailWidth = 176, kThumbnailHeight = 99;
// Thumbnails come from pictures made for the purpose; a larger one is
// refused before it is decoded.
constexpr int kLargestThumbnailSide = 8192;

std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// The source range of output cell `cell` of `cells` along a side of
// `side` pixels: at least one pixel, clipped to the picture.
void CellSpan(int side, int cell, int cells, int& from, int& to) {
    const std::int64_t start = std::int64_t(side) * cell / cells;
    const std::int64_t end = std::max(std::int64_t(side) * (cell + 1) / cells, start + 1);
    from = int(std::min<std::int64_t>(start, side));
    to = int(std::min<std::int64_t>(end, side));
}

// RGB rows, top first.
std::vector<std::uint8_t> BoxAverage(const std::vector<std::uint8_t>& rgb, int width, int height) {
    std::vector<std::uint8_t> out(size_t(kThumbnailWidth) * kThumbnailHeight * 3, 0);
    for (int y = 0; y < kThumbnailHeight; ++y) {
        int top = 0, bottom = 0;
        CellSpan(height, y, kThumbnailHeight, top, bottom);
        for (int x = 0; x < kThumbnailWidth; ++x) {
            int left = 0, right = 0;
            CellSpan(width, x, kThumbnailWidth, left, right);
            std::uint64_t sums[3] = {};
            for (int row = top; row < bottom; ++row)
                for (int column = left; column < right; ++column)
                    for (int channel = 0; channel < 3; ++channel)
                        sums[channel] += rgb[(size_t(row) * size_t(width) + size_t(column)) * 3 + size_t(channel)];
            const std::uint64_t covered = std::uint64_t(bottom - top) * std::uint64_t(right - left);
            if (covered == 0) continue;
            for (int channel = 0; channel < 3; ++channel)
                out[(size_t(y) * kThumbnailWidth + size_t(x)) * 3 + size_t(channel)] =
                    std::uint8_t(sums[channel] / covered);
        }
    }
    return out;
}

bool DecodeThumbnail(const std::string& path, std::vector<std::uint8_t>& rgb, int& width, int& height) {
    std::vector<std::uint8_t> bytes;
    std::string reason;
    int channels = 0;
    if (!port::images::ReadGameFile(path, bytes) ||
        !port::images::InspectWithStb(bytes, width, height, channels, reason) || width <= 0 || height <= 0 ||
        width > kLargestThumbnailSide || height > kLargestThumbnailSide)
        return false;
    return port::images::DecodeWithStb(bytes, 3, width, height, rgb, reason) && width > 0 && height > 0 &&
           rgb.size() >= size_t(width) * size_t(height) * 3;
}

std::string MakeThumbnail(const std::string& path) {
    std::vector<std::uint8_t> rgb;
    int width = 0, height = 0;
    if (!DecodeThumbnail(path, rgb, width, height)) {
        PortLog("Menus: the thumbnail %s cannot be read", path.c_str());
        return {};
    }
    const std::vector<std::uint8_t> png =
        EncodePng(kThumbnailWidth, kThumbnailHeight, 3, BoxAverage(rgb, width, height).data());
    const std::string folder = DataFolder() + "shaders/.thumbs";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.png", static_cast<unsigned long long>(Fnv1a(path)));
    const bool written = !png.empty() && port::WriteFileAtomically(folder + "/" + name, [&](std::FILE* out) {
        return std::fwrite(png.data(), 1, png.size(), out) == png.size();
    });
    if (!written) {
        PortLog("Menus: cannot write the thumbnail %s/%s", folder.c_str(), name);
        return {};
    }
    return std::string("..\\..\\shaders\\.thumbs\\") + name;
}

}  // namespace

std::string ModsThumbnail(const std::string& thumbnailPath) {
    if (thumbnailPath.empty()) return {};
    auto& cache = Mods().thumbnails;
    if (const auto found = cache.find(thumbnailPath); found != cache.end()) return found->second;
    return cache[thumbnailPath] = MakeThumbnail(thumbnailPath);
}

}  // namespace packs
