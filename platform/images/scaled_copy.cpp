// The scaled copy: a high-resolution source (source scale f) or a
// destination drawn at a display scale. Each destination pixel takes the
// nearest source pixel when the scale is 1 to within 0.01, the mean of the
// source pixels it covers when it shrinks by 1.5 or more, and a bilinear
// sample otherwise. Samples weigh by their alpha (colour-keyed pixels
// weigh 0), which gives each pixel a colour and a coverage; the coverage
// decides whether the pixel is written, blended over what is there, or left.
//
// Menus redraw the same pictures every frame, so the colours and coverages
// of a region are cached, keyed by every input of the sampling and a 64-bit
// FNV-1a hash of the source pixels: an unchanged picture costs the hash and
// the write. The cache is emptied whole when it passes 64 MiB.

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/images/copy.h"
#include "platform/images/formats.h"

namespace port::images {

namespace {

constexpr std::size_t kCacheLimit = 0x4000000;
constexpr std::size_t kBytesPerCachedPixel = 9;
constexpr std::size_t kBytesPerCacheEntry = 128;

enum class Sampling { Nearest, Area, Bilinear };

struct Region {
    int x0, y0, x1, y1;  // far edges exclusive
    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    auto operator<=>(const Region&) const = default;
};

struct CacheKey {
    Region source;         // R times f, before clipping
    Region sourceClipped;
    Region destination;    // D through the mapping, before clipping
    Region destinationClipped;
    std::uint32_t format;
    bool keyed;
    std::uint32_t keyPixel;
    std::uint64_t pixelHash;
    auto operator<=>(const CacheKey&) const = default;
};

struct CacheEntry {
    std::vector<gfx::RGBA> colours;  // per destination pixel of the clipped region
    std::vector<float> coverages;
};

std::map<CacheKey, CacheEntry> g_cache;
std::size_t g_cacheBytes = 0;

Region Clip(const Region& r, int width, int height) {
    return {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, width), std::min(r.y1, height)};
}

int Clamp(std::int64_t v) { return int(std::clamp<std::int64_t>(v, -1000000000, 1000000000)); }

std::uint64_t HashRegion(const ImageView& source, const Region& r) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    const std::size_t rowBytes = std::size_t(r.Width()) * std::size_t(source.bytesPerPixel);
    for (int y = r.y0; y < r.y1; ++y) {
        const std::uint8_t* at = source.At(r.x0, y);
        for (std::size_t i = 0; i < rowBytes; ++i) hash = (hash ^ at[i]) * 0x100000001B3ull;
    }
    return hash;
}

// The clipped source region as colours whose alpha is each sample's weight
// times 255: the pixel's alpha, 255 without alpha, 0 for the colour key.
std::vector<gfx::RGBA> WeightedSource(const ImageView& source, const Region& r, bool keyed, std::uint32_t keyPixel) {
    std::vector<gfx::RGBA> out(std::size_t(r.Width()) * std::size_t(r.Height()));
    gfx::RGBA* next = out.data();
    for (int y = r.y0; y < r.y1; ++y) {
        const std::uint8_t* at = source.At(r.x0, y);
        for (int x = r.x0; x < r.x1; ++x, at += source.bytesPerPixel) {
            const std::uint32_t pixel = LoadPixel(at, source.bytesPerPixel);
            gfx::RGBA colour = UnpackPixel(pixel, source.format);
            if (keyed && pixel == keyPixel) colour.a = 0;
            *next++ = colour;
        }
    }
    return out;
}

struct Accumulator {
    float r = 0, g = 0, b = 0, weight = 0;
    void Add(const gfx::RGBA& c, float share) {
        const float w = share * (c.a / 255.0f);
        r += c.r * w, g += c.g * w, b += c.b * w, weight += w;
    }
    gfx::RGBA Colour() const {
        if (weight <= 0) return {0, 0, 0, 0};
        const float inverse = 1.0f / weight;
        // Sums are not negative: adding a half and truncating rounds.
        auto channel = [&](float sum) { return std::uint8_t(std::min(int(sum * inverse + 0.5f), 255)); };
        return {channel(r), channel(g), channel(b), 255};
    }
};

// One axis of the sampling: for each destination pixel of the clipped
// range, the source pixels it reads (relative to the clipped source) and,
// for bilinear sampling, the share of the second.
struct AxisSamples {
    std::vector<int> first, last;
    std::vector<float> fraction;
};

AxisSamples SampleAxis(Sampling sampling, double start, double step, int destinationOrigin, int from, int to,
                       int sourceFrom, int sourceTo) {
    AxisSamples axis;
    const int count = to - from;
    axis.first.resize(std::size_t(count));
    axis.last.resize(std::size_t(count));
    axis.fraction.assign(std::size_t(count), 0.0f);
    const int lastPixel = sourceTo - 1;
    for (int i = 0; i < count; ++i) {
        const double offset = double(from + i - destinationOrigin);
        int a = 0, b = 0;
        float fraction = 0;
        switch (sampling) {
        case Sampling::Nearest:
            a = b = int(std::floor(start + (offset + 0.5) * step));
            break;
        case Sampling::Area: {
            const double u0 = start + offset * step;
            a = int(std::floor(u0));
            b = std::max(a, int(std::ceil(u0 + step)) - 1);
            break;
        }
        case Sampling::Bilinear: {
            const double u = std::clamp(start + (offset + 0.5) * step - 0.5, double(sourceFrom), double(lastPixel));
            a = int(std::floor(u));
            b = std::min(a + 1, lastPixel);
            fraction = float(u - a);
            break;
        }
        }
        axis.first[std::size_t(i)] = std::clamp(a, sourceFrom, lastPixel) - sourceFrom;
        axis.last[std::size_t(i)] = std::clamp(b, sourceFrom, lastPixel) - sourceFrom;
        axis.fraction[std::size_t(i)] = fraction;
    }
    return axis;
}

CacheEntry Sample(const std::vector<gfx::RGBA>& weighted, int sourceWidth, Sampling sampling, const AxisSamples& xs,
                  const AxisSamples& ys) {
    CacheEntry entry;
    const std::size_t columns = xs.first.size(), rows = ys.first.size();
    entry.colours.resize(columns * rows);
    entry.coverages.resize(columns * rows);
    auto at = [&](int x, int y) -> const gfx::RGBA& { return weighted[std::size_t(y) * std::size_t(sourceWidth) + std::size_t(x)]; };
    for (std::size_t j = 0; j < rows; ++j) {
        for (std::size_t i = 0; i < columns; ++i) {
            Accumulator sum;
            float coverage = 0;
            if (sampling == Sampling::Bilinear) {
                const float fx = xs.fraction[i], fy = ys.fraction[j];
                const int x0 = xs.first[i], x1 = xs.last[i], y0 = ys.first[j], y1 = ys.last[j];
                sum.Add(at(x0, y0), (1 - fx) * (1 - fy));
                sum.Add(at(x1, y0), fx * (1 - fy));
                sum.Add(at(x0, y1), (1 - fx) * fy);
                sum.Add(at(x1, y1), fx * fy);
                coverage = sum.weight;
            } else {
                int samples = 0;
                for (int y = ys.first[j]; y <= ys.last[j]; ++y)
                    for (int x = xs.first[i]; x <= xs.last[i]; ++x, ++samples) sum.Add(at(x, y), 1);
                coverage = sampling == Sampling::Area ? sum.weight / float(samples) : sum.weight;
            }
            entry.colours[j * columns + i] = sum.Colour();
            entry.coverages[j * columns + i] = coverage;
        }
    }
    return entry;
}

std::uint8_t Blend(std::uint8_t old, std::uint8_t fresh, float coverage) {
    return std::uint8_t(std::min(std::lround((1 - coverage) * old + coverage * fresh), 255L));
}

void Write(PortImage& destination, const Region& region, const CacheEntry& entry, bool blendPartial,
           bool dropBelowHalf, bool alphaToOpaque) {
    const std::uint32_t format = destination.format();
    const int bytes = destination.bytesPerPixel();
    const bool destinationAlpha = FormatHasAlpha(format);
    const std::size_t columns = std::size_t(region.Width());
    for (int y = region.y0; y < region.y1; ++y) {
        std::uint8_t* out = destination.pixels() + std::size_t(y) * std::size_t(destination.pitch()) +
                            std::size_t(region.x0) * std::size_t(bytes);
        const std::size_t row = std::size_t(y - region.y0) * columns;
        for (std::size_t i = 0; i < columns; ++i, out += bytes) {
            const float coverage = entry.coverages[row + i];
            gfx::RGBA colour = entry.colours[row + i];
            if (blendPartial && coverage < 0.999f) {
                if (coverage < 0.004f) continue;
                const gfx::RGBA old = UnpackPixel(LoadPixel(out, bytes), format);
                colour = {Blend(old.r, colour.r, coverage), Blend(old.g, colour.g, coverage),
                          Blend(old.b, colour.b, coverage), 255};
            } else {
                if (dropBelowHalf && coverage < 0.5f) continue;
                colour.a = destinationAlpha ? std::uint8_t(std::min(std::lround(coverage * 255), 255L)) : 255;
            }
            std::uint32_t pixel = PackPixel(colour, format);
            if (alphaToOpaque && pixel == 0) pixel = 1;
            StorePixel(out, bytes, pixel);
        }
    }
}

}  // namespace

VeResult ScaledCopy(PortImage& destination, const ImageView& source, const ScaledCopyRequest& request) {
    const double f = request.sourceScale;
    const VeRect& from = request.source;
    const Region sourceRegion = {Clamp(std::int64_t(std::floor(from.x * f))), Clamp(std::int64_t(std::floor(from.y * f))),
                                 Clamp(std::int64_t(std::ceil((double(from.x) + from.width) * f))),
                                 Clamp(std::int64_t(std::ceil((double(from.y) + from.height) * f)))};
    const VeRect to = MapRect(request.mapping, request.destination);
    const Region destinationRegion = {to.x, to.y, Clamp(std::int64_t(to.x) + to.width), Clamp(std::int64_t(to.y) + to.height)};
    if (sourceRegion.Empty() || destinationRegion.Empty()) return kVeOk;
    const Region sourceClipped = Clip(sourceRegion, source.width, source.height);
    const Region destinationClipped = Clip(destinationRegion, destination.width(), destination.height());
    if (sourceClipped.Empty() || destinationClipped.Empty()) return kVeOk;

    const double g = double(sourceRegion.Width()) / destinationRegion.Width();
    const double h = double(sourceRegion.Height()) / destinationRegion.Height();
    Sampling sampling = Sampling::Bilinear;
    if (std::abs(g - 1) <= 0.01 && std::abs(h - 1) <= 0.01) sampling = Sampling::Nearest;
    else if (g >= 1.5 || h >= 1.5) sampling = Sampling::Area;

    const std::optional<std::uint32_t> key = ColourKeyOf(source.image);
    const std::uint32_t keyPixel =
        key ? *key & (source.bytesPerPixel >= 4 ? 0xFFFFFFFFu : (1u << (8 * source.bytesPerPixel)) - 1) : 0;
    const CacheKey cacheKey = {sourceRegion,  sourceClipped,       destinationRegion, destinationClipped,
                               source.format, key.has_value(),     keyPixel,          HashRegion(source, sourceClipped)};
    auto found = g_cache.find(cacheKey);
    if (found == g_cache.end()) {
        const std::vector<gfx::RGBA> weighted = WeightedSource(source, sourceClipped, key.has_value(), keyPixel);
        const AxisSamples xs = SampleAxis(sampling, sourceRegion.x0, g, destinationRegion.x0, destinationClipped.x0,
                                          destinationClipped.x1, sourceClipped.x0, sourceClipped.x1);
        const AxisSamples ys = SampleAxis(sampling, sourceRegion.y0, h, destinationRegion.y0, destinationClipped.y0,
                                          destinationClipped.y1, sourceClipped.y0, sourceClipped.y1);
        if (g_cacheBytes > kCacheLimit) ClearScaledCopyCache();
        found = g_cache.emplace(cacheKey, Sample(weighted, sourceClipped.Width(), sampling, xs, ys)).first;
        g_cacheBytes += found->second.colours.size() * kBytesPerCachedPixel + kBytesPerCacheEntry;
    }

    const bool sourceAlpha = FormatHasAlpha(source.format);
    const bool destinationAlpha = FormatHasAlpha(destination.format());
    const bool seeThrough = key.has_value() || sourceAlpha;
    Write(destination, destinationClipped, found->second,
          /*blendPartial=*/request.destinationHasTransform && seeThrough && !destinationAlpha,
          /*dropBelowHalf=*/key.has_value() || (sourceAlpha && !destinationAlpha),
          /*alphaToOpaque=*/sourceAlpha && !destinationAlpha);
    return kVeOk;
}

std::size_t ScaledCopyCacheBytes() { return g_cacheBytes; }
std::size_t ScaledCopyCacheEntries() { return g_cache.size(); }

void ClearScaledCopyCache() {
    g_cache.clear();
    g_cacheBytes = 0;
}

}  // namespace port::images
