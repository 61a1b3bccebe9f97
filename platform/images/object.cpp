// PortImage: width, height, format and pixels, owned or wrapped. Rows are
// stored top first. Copies and scaled copies live in image_copy.cpp and
// image_scaled_copy.cpp; the colour key, source scale and display transform
// in the side tables, which the image clears when it goes.

#include "platform/images/object.h"

#include <algorithm>
#include <new>

#include "platform/images/copy.h"
#include "platform/images/formats.h"
#include "platform/images/side_tables.h"

namespace port::images {

namespace {

// Bytes for rows of `width` pixels; 0 when the image would be too large.
std::size_t RowBytes(int width, int bytesPerPixel) {
    // For example, width 1000 at 4 bytes per pixel gives 4000. A width of 0 also gives 0, so
    // callers treat 0 as "too large" only when width is above 0.
    const std::size_t bytes = std::size_t(width) * std::size_t(bytesPerPixel);
    return bytes > kMaxImageBytes ? 0 : bytes;
}

std::unique_ptr<std::uint8_t[]> ZeroFilled(std::size_t bytes) {
    // The trailing () zero-fills the buffer. At least one byte is always asked for, so a
    // zero-sized TakeSize still gets a non-null pointer.
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[std::max<std::size_t>(bytes, 1)]());
}

}  // namespace

VeResult PortImage::Make(const ImageShape& shape, PortImage** out) {
    if (!out) return kVeFail;
    *out = nullptr;
    if (shape.width < 0 || shape.height < 0) return kVeFail;
    const std::uint32_t format = NormaliseFormat(shape.format);
    const int bytesPerPixel = BytesPerPixelOf(format);
    const std::size_t row = RowBytes(shape.width, bytesPerPixel);
    // The row alone passes kMaxImageBytes.
    if (shape.width > 0 && row == 0) return kVeOutOfMemory;
    // A caller's pitch of 0 or less is replaced by the row size below. A positive pitch shorter
    // than one row is refused.
    if (shape.wrapped && shape.pitch > 0 && std::size_t(shape.pitch) < row) return kVeFail;
    // Dividing the limit instead of multiplying avoids overflow. For example, a 4000-byte row and
    // 300000 rows: 4000 > 1073741824 / 300000 = 3579, so the image is refused.
    if (!shape.wrapped && shape.height > 0 && row > kMaxImageBytes / std::size_t(shape.height)) return kVeOutOfMemory;

    PortImage* image = new (std::nothrow) PortImage;
    if (!image) return kVeOutOfMemory;
    image->tag_ = shape.tag;
    image->width_ = shape.width;
    image->height_ = shape.height;
    image->format_ = format;
    image->bytesPerPixel_ = bytesPerPixel;
    if (shape.wrapped) {
        image->pitch_ = shape.pitch > 0 ? shape.pitch : int(row);
        // Wrapped pixels stay the caller's: owned_ stays empty, so the image never frees them.
        image->pixels_ = shape.wrapped;
    } else {
        image->pitch_ = int(row);
        // A zero width or height leaves pixels_ null, so Lock and Fill fail until TakeSize gives
        // the image pixels.
        if (row > 0 && shape.height > 0) {
            image->owned_ = ZeroFilled(row * std::size_t(shape.height));
            if (!image->owned_) {
                // Dropping the single reference that Make holds destroys the half-made image.
                image->Release();
                return kVeOutOfMemory;
            }
            image->pixels_ = image->owned_.get();
        }
    }
    *out = image;
    return kVeOk;
}

PortImage::~PortImage() { ForgetImage(this); }

VeResult PortImage::TakeSize(int width, int height) {
    if (width < 0 || height < 0) return kVeFail;
    const std::size_t row = RowBytes(width, bytesPerPixel_);
    if ((width > 0 && row == 0) || (height > 0 && row > kMaxImageBytes / std::size_t(height))) return kVeOutOfMemory;
    // The new buffer is made before any member changes, so a failure leaves the image as it was.
    // Assigning owned_ frees any pixels it owned before.
    std::unique_ptr<std::uint8_t[]> pixels = ZeroFilled(row * std::size_t(height));
    if (!pixels) return kVeOutOfMemory;
    owned_ = std::move(pixels);
    pixels_ = owned_.get();
    width_ = width;
    height_ = height;
    pitch_ = int(row);
    return kVeOk;
}

VeResult PortImage::GetWidth(std::int32_t* width) {
    if (!width) return kVeFail;
    *width = width_;
    return kVeOk;
}

VeResult PortImage::GetHeight(std::int32_t* height) {
    if (!height) return kVeFail;
    *height = height_;
    return kVeOk;
}

VeResult PortImage::GetFormat(std::uint32_t* format) {
    if (!format) return kVeFail;
    *format = format_;
    return kVeOk;
}

// The mode is ignored. Whichever out pointers are given are written, but the call succeeds only
// when pixels exist and both pointers were passed.
VeResult PortImage::Lock(std::uint32_t, void** pixels, std::int32_t* pitch) {
    if (pixels) *pixels = pixels_;
    if (pitch) *pitch = pixels_ ? pitch_ : -1;
    return pixels_ && pixels && pitch ? kVeOk : kVeFail;
}

// Pixels are always addressable, so there is nothing to undo.
VeResult PortImage::Unlock() { return kVeOk; }

VeResult PortImage::Fill(const VeRect* rectangle, std::uint32_t colour) {
    if (!pixels_) return kVeFail;
    VeRect r = rectangle ? *rectangle : VeRect{0, 0, width_, height_};
    // The rectangle is mapped into stored coordinates before clipping.
    if (std::optional<DisplayTransform> transform = DisplayTransformOf(this)) r = MapRect(*transform, r);
    const int left = std::max(r.x, 0), top = std::max(r.y, 0);
    // The sums are formed in 64 bits so x + width cannot overflow. For example, {-5, 2, 10, 3} on
    // an 8-wide image fills columns 0 to 4. An empty or negative range draws nothing.
    const int right = int(std::min<std::int64_t>(std::int64_t(r.x) + r.width, width_));
    const int bottom = int(std::min<std::int64_t>(std::int64_t(r.y) + r.height, height_));
    const std::uint32_t pixel = ColourToPixel(colour, format_);
    for (int y = top; y < bottom; ++y) {
        std::uint8_t* at = pixels_ + std::size_t(y) * std::size_t(pitch_) + std::size_t(left) * std::size_t(bytesPerPixel_);
        for (int x = left; x < right; ++x, at += bytesPerPixel_) StorePixel(at, bytesPerPixel_, pixel);
    }
    return kVeOk;
}

VeResult PortImage::CopyFrom(const VeRect* destination, IPortImage* source, const VeRect* sourceRectangle) {
    return CopyIntoImage(*this, destination, source, sourceRectangle);
}

VeResult PortImage::SetProperty(std::uint32_t key, std::intptr_t value) {
    // Only the colour key can be set. The value is truncated to 32 bits.
    if (key != kImageKeyColourKey) return kVeFail;
    SetColourKey(this, std::uint32_t(value));
    return kVeOk;
}

VeResult PortImage::GetProperty(std::uint32_t key, std::intptr_t* value) {
    if (!value) return kVeFail;
    switch (key) {
    case kImageKeyTag: *value = tag_; return kVeOk;
    case kImageKeyWidth: *value = width_; return kVeOk;
    case kImageKeyHeight: *value = height_; return kVeOk;
    case kImageKeyFormat: *value = std::intptr_t(format_); return kVeOk;
    case kImageKeyPitch: *value = pitch_; return kVeOk;
    case kImageKeyPixels: *value = reinterpret_cast<std::intptr_t>(pixels_); return kVeOk;
    case kImageKeyColourKey: {
        // Fails when no colour key has been set.
        std::optional<std::uint32_t> key32 = ColourKeyOf(this);
        if (!key32) return kVeFail;
        *value = std::intptr_t(*key32);
        return kVeOk;
    }
    default: return kVeFail;
    }
}

PortImage* MakeImage(int width, int height, std::uint32_t format) {
    PortImage* image = nullptr;
    ImageShape shape;
    shape.width = width;
    shape.height = height;
    shape.format = format;
    // Both kVeFail and kVeOutOfMemory from Make become null here.
    return PortImage::Make(shape, &image) < 0 ? nullptr : image;
}

bool LockView(IPortImage* image, ImageView& view) {
    // The view is reset first, so every false return leaves it empty.
    view = ImageView{};
    if (!image) return false;
    std::int32_t width = 0, height = 0, pitch = 0;
    std::uint32_t format = 0;
    void* pixels = nullptr;
    if (image->GetWidth(&width) < 0 || image->GetHeight(&height) < 0 || image->GetFormat(&format) < 0) return false;
    if (width < 0 || height < 0) return false;
    if (image->Lock(1, &pixels, &pitch) < 0) return false;
    const int bytesPerPixel = BytesPerPixelOf(NormaliseFormat(format));
    // The comparison is in 64 bits. For example, width 100 at 4 bytes per pixel needs a pitch of
    // at least 400.
    if (!pixels || std::int64_t(pitch) < std::int64_t(width) * bytesPerPixel) {
        image->Unlock();
        return false;
    }
    view = {image, width, height, NormaliseFormat(format), bytesPerPixel, pitch, static_cast<std::uint8_t*>(pixels)};
    return true;
}

void UnlockView(ImageView& view) {
    if (view.image) view.image->Unlock();
    // Resetting the view makes a second UnlockView do nothing.
    view = ImageView{};
}

}  // namespace port::images
