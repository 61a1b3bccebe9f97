// StretchToImage. A page background is stretched again every frame, so the
// last result is kept and reused while a 32-bit FNV-1a hash over a 32 x 32
// grid of source pixels, the source's identity, both sizes and both formats
// stay the same. The grid is a cheap guess: a change between its points
// goes unseen until something else changes, which menu pictures (loaded
// once) never do.

#include "platform/images/stretch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/images/formats.h"
#include "platform/images/object.h"
#include "platform/images/side_tables.h"

namespace port::images {

namespace {

// Each field takes part in the defaulted comparison, so a change of source, either size, either
// format or the sampled hash forces a new stretch; the hash is the only part that looks at pixel
// contents.
struct StretchKey {
    const IPortImage* source = nullptr;
    int width = 0, height = 0;
    int destinationWidth = 0, destinationHeight = 0;
    std::uint32_t sourceFormat = 0, destinationFormat = 0;
    std::uint32_t hash = 0;
    bool operator==(const StretchKey&) const = default;
};

// The only cached stretch, with valid cleared while a new one is being built, so a stretch that
// does not finish is never reused.
struct StretchResult {
    StretchKey key;
    bool valid = false;
    std::vector<std::uint8_t> pixels;  // destination rows, packed
};
// One entry for the whole process: two backgrounds stretched in turn replace each other and are
// rebuilt on every call.
StretchResult g_last;

// Starts from the FNV-1a offset basis and multiplies by its prime, visiting 32 evenly spread
// columns of 32 evenly spread rows. For width 100, column j maps to 99 * j / 31: 0, 3, 6 and so on
// up to 99. Needs width and height of at least 1; StretchToImage only calls it with both above 1.
std::uint32_t GridHash(const ImageView& source, int width, int height) {
    std::uint32_t hash = 0x811C9DC5u;
    for (int i = 0; i < 32; ++i) {
        const int y = (height - 1) * i / 31;
        for (int j = 0; j < 32; ++j) {
            const std::uint8_t* at = source.At((width - 1) * j / 31, y);
            for (int b = 0; b < source.bytesPerPixel; ++b) hash = (hash ^ at[b]) * 16777619u;
        }
    }
    return hash;
}

// The two neighbouring source indices a and b for one destination index, and how far the sample
// lies from a towards b.
struct Tap {
    int a, b;
    float fraction;
};

// Centre-aligned sampling clamped to the source. For source 4 and destination 8, index 1 samples
// 1.5 * 0.5 - 0.5 = 0.25 (a 0, b 1, fraction 0.25). Index 0 samples -0.25, clamped to 0. Index 7
// samples 3.25, clamped to 3, with b also 3.
std::vector<Tap> Taps(int sourceSize, int destinationSize) {
    std::vector<Tap> taps(static_cast<std::size_t>(destinationSize));
    for (int d = 0; d < destinationSize; ++d) {
        const float s = std::clamp((d + 0.5f) * float(sourceSize) / float(destinationSize) - 0.5f, 0.0f,
                                   float(sourceSize - 1));
        const int a = int(s);
        taps[std::size_t(d)] = {a, std::min(a + 1, sourceSize - 1), s - float(a)};
    }
    return taps;
}

// Converts the used source region to RGBA once, so each source pixel is unpacked a single time
// rather than up to four times per destination pixel. It then fills the whole destination, row by
// row, into out with a pitch of destination width times bytes per pixel.
void Stretch(const ImageView& source, int width, int height, const ImageView& destination,
             std::vector<std::uint8_t>& out) {
    std::vector<gfx::RGBA> colours(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            colours[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                UnpackPixel(LoadPixel(source.At(x, y), source.bytesPerPixel), source.format);
    const std::vector<Tap> columns = Taps(width, destination.width), rows = Taps(height, destination.height);
    const int bytes = destination.bytesPerPixel;
    out.resize(std::size_t(destination.width) * std::size_t(destination.height) * std::size_t(bytes));
    std::uint8_t* next = out.data();
    auto at = [&](int x, int y) -> const gfx::RGBA& { return colours[std::size_t(y) * std::size_t(width) + std::size_t(x)]; };
    for (const Tap& row : rows) {
        for (const Tap& column : columns) {
            const gfx::RGBA &c00 = at(column.a, row.a), &c10 = at(column.b, row.a);
            const gfx::RGBA &c01 = at(column.a, row.b), &c11 = at(column.b, row.b);
            const float fx = column.fraction, fy = row.fraction;
            auto mix = [&](std::uint8_t gfx::RGBA::*channel) {
                const float top = c00.*channel + (c10.*channel - c00.*channel) * fx;
                const float bottom = c01.*channel + (c11.*channel - c01.*channel) * fx;
                // Rounds to the nearest value, and the min keeps the result within a byte.
                return std::uint8_t(std::min(std::lround(top + (bottom - top) * fy), 255L));
            };
            // Alpha is always written as 255: the source's alpha is dropped.
            const gfx::RGBA colour = {mix(&gfx::RGBA::r), mix(&gfx::RGBA::g), mix(&gfx::RGBA::b), 255};
            StorePixel(next, bytes, PackPixel(colour, destination.format));
            next += bytes;
        }
    }
}

// The clamp keeps the float-to-int conversion defined for any clip coordinate.
int Round(float v) { return int(std::clamp(std::floor(v + 0.5f), -1.0e9f, 1.0e9f)); }

}  // namespace

VeResult StretchToImage(IPortImage* destinationImage, IPortImage* sourceImage, int width, int height,
                        const ImageClip* clip) {
    if (!destinationImage || !sourceImage) return kVeFail;
    ImageView source, destination;
    if (!LockView(sourceImage, source)) return kVeFail;
    if (!LockView(destinationImage, destination)) {
        UnlockView(source);
        return kVeFail;
    }
    // A requested size larger than the source is cut down to the source's size.
    width = std::min(width, source.width);
    height = std::min(height, source.height);
    if (width > 1 && height > 1 && destination.width > 0 && destination.height > 0) {
        const StretchKey key = {sourceImage,        width,         height,           destination.width,
                                destination.height, source.format, destination.format, GridHash(source, width, height)};
        // A new stretch happens only on the first call or when any part of the key differs.
        if (!g_last.valid || !(g_last.key == key)) {
            g_last.valid = false;
            Stretch(source, width, height, destination, g_last.pixels);
            g_last.key = key;
            g_last.valid = true;
        }
        // A clip is given in logical units, so it is mapped through the destination's display
        // transform and then kept within the image. For example, with scale 2 around centre 0, x0
        // = 10.2 gives pixel 20.
        int left = 0, top = 0, right = destination.width, bottom = destination.height;
        if (clip) {
            const DisplayTransform transform = DisplayTransformOf(destinationImage).value_or(DisplayTransform{});
            left = std::max(left, Round(MapX(transform, clip->x0)));
            top = std::max(top, Round(MapY(transform, clip->y0)));
            right = std::min(right, Round(MapX(transform, clip->x1)));
            bottom = std::min(bottom, Round(MapY(transform, clip->y1)));
        }
        const std::size_t bytes = std::size_t(destination.bytesPerPixel);
        const std::size_t resultPitch = std::size_t(destination.width) * bytes;
        // The cached result has the destination's layout, so each clipped row is a single copy. An
        // empty or inverted clip copies nothing.
        for (int y = top; y < bottom && left < right; ++y)
            std::memcpy(destination.At(left, y), &g_last.pixels[std::size_t(y) * resultPitch + std::size_t(left) * bytes],
                        std::size_t(right - left) * bytes);
    }
    // Unlocked in the reverse order of locking.
    UnlockView(destination);
    UnlockView(source);
    return kVeOk;
}

}  // namespace port::images
