// Image copies. CopyFrom decides between the scaled copy (a high-resolution
// source, or a destination drawn at a display scale) and the one-to-one
// copy, which clips both rectangles, leaves colour-keyed pixels alone and
// converts between formats. A copy within one image runs bottom-up when the
// destination lies below the source, so overlapping rows are read before
// they are written.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/images/copy.h"
#include "platform/images/formats.h"

namespace port::images {

namespace {

std::uint32_t PixelMask(int bytesPerPixel) {
    return bytesPerPixel >= 4 ? 0xFFFFFFFFu : (1u << (8 * bytesPerPixel)) - 1;
}

struct CopyPlan {
    int sourceX, sourceY, destinationX, destinationY, width, height;
};

// Negative origins on either side move both origins and shrink the size;
// the size is then clipped to both images. False when nothing is left.
bool PlanCopy(const VeRect& from, const VeRect& to, int sourceWidth, int sourceHeight, int destinationWidth,
              int destinationHeight, CopyPlan& plan) {
    std::int64_t sx = from.x, sy = from.y, dx = to.x, dy = to.y;
    std::int64_t w = std::min(from.width, to.width), h = std::min(from.height, to.height);
    if (sx < 0) dx -= sx, w += sx, sx = 0;
    if (dx < 0) sx -= dx, w += dx, dx = 0;
    if (sy < 0) dy -= sy, h += sy, sy = 0;
    if (dy < 0) sy -= dy, h += dy, dy = 0;
    w = std::min({w, sourceWidth - sx, destinationWidth - dx});
    h = std::min({h, sourceHeight - sy, destinationHeight - dy});
    if (w <= 0 || h <= 0) return false;
    plan = {int(sx), int(sy), int(dx), int(dy), int(w), int(h)};
    return true;
}

void CopyOneToOne(PortImage& destination, const ImageView& source, const CopyPlan& plan) {
    const std::optional<std::uint32_t> key = ColourKeyOf(source.image);
    const std::uint32_t keyPixel = key ? *key & PixelMask(source.bytesPerPixel) : 0;
    const bool sameFormat = source.format == destination.format();
    const bool alphaToOpaque = FormatHasAlpha(source.format) && !FormatHasAlpha(destination.format());
    const int sourceBytes = source.bytesPerPixel, destinationBytes = destination.bytesPerPixel();
    const bool upwards = source.image == static_cast<IPortImage*>(&destination) && plan.destinationY > plan.sourceY;
    std::vector<std::uint8_t> row(std::size_t(plan.width) * std::size_t(sourceBytes));

    for (int i = 0; i < plan.height; ++i) {
        const int line = upwards ? plan.height - 1 - i : i;
        std::memcpy(row.data(), source.At(plan.sourceX, plan.sourceY + line), row.size());
        std::uint8_t* out = destination.pixels() + std::size_t(plan.destinationY + line) * std::size_t(destination.pitch()) +
                            std::size_t(plan.destinationX) * std::size_t(destinationBytes);
        if (sameFormat && !key) {
            std::memcpy(out, row.data(), row.size());
            continue;
        }
        const std::uint8_t* in = row.data();
        for (int x = 0; x < plan.width; ++x, in += sourceBytes, out += destinationBytes) {
            const std::uint32_t pixel = LoadPixel(in, sourceBytes);
            if (key && pixel == keyPixel) continue;
            if (sameFormat) {
                std::memcpy(out, in, std::size_t(sourceBytes));
                continue;
            }
            const gfx::RGBA colour = UnpackPixel(pixel, source.format);
            std::uint32_t packed = 0;
            if (!alphaToOpaque || colour.a >= 128) {
                packed = PackPixel(colour, destination.format());
                // 0 stays free for what is transparent.
                if (alphaToOpaque && packed == 0) packed = 1;
            }
            StorePixel(out, destinationBytes, packed);
        }
    }
}

}  // namespace

VeResult CopyIntoImage(PortImage& destination, const VeRect* destinationRectangle, IPortImage* source,
                       const VeRect* sourceRectangle) {
    if (!source) return kVeFail;
    if ((destination.width() == 0 || destination.height() == 0) && !destination.pixels() && !destinationRectangle &&
        !sourceRectangle) {
        std::int32_t width = 0, height = 0;
        if (source->GetWidth(&width) < 0 || source->GetHeight(&height) < 0) return kVeFail;
        if (VeResult result = destination.TakeSize(width, height); result < 0) return result;
    }
    if (!destination.pixels()) return kVeFail;
    ImageView view;
    if (!LockView(source, view)) return kVeFail;

    VeRect from = sourceRectangle ? *sourceRectangle : VeRect{0, 0, view.width, view.height};
    const std::optional<DisplayTransform> transform = DisplayTransformOf(&destination);
    const float scale = SourceScaleOf(source);
    VeResult result = kVeOk;
    if (scale != 1.0f || transform) {
        if (!sourceRectangle)
            from = {0, 0, int(std::lround(view.width / scale)), int(std::lround(view.height / scale))};
        ScaledCopyRequest request;
        // The transform maps rectangles the caller gave in logical units.
        if (transform && destinationRectangle) request.mapping = *transform;
        request.destinationHasTransform = transform.has_value();
        request.destination = destinationRectangle ? *destinationRectangle : VeRect{0, 0, from.width, from.height};
        request.source = from;
        request.sourceScale = scale;
        result = ScaledCopy(destination, view, request);
    } else {
        const VeRect to = destinationRectangle ? *destinationRectangle : VeRect{0, 0, from.width, from.height};
        CopyPlan plan;
        if (PlanCopy(from, to, view.width, view.height, destination.width(), destination.height(), plan))
            CopyOneToOne(destination, view, plan);
    }
    UnlockView(view);
    return result;
}

}  // namespace port::images
