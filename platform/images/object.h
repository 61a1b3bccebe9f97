#pragma once
// PortImage, an image in one of the framework's pixel formats, and views of
// the pixels of any image-shaped object. See image_object.cpp.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/ref_counted.h"
#include "platform/images/interfaces.h"

namespace port::images {

// What an image is made from (the keys of a parameter set).
struct ImageShape {
    std::intptr_t tag = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t format = kImageFormat565;
    std::int32_t pitch = 0;  // wrapped pixels only; 0 or less: width x bytes per pixel
    std::uint8_t* wrapped = nullptr;
};

// The most an image may own: far above a screen-sized image, and low enough
// that a wrong size cannot ask for the machine's memory.
inline constexpr std::size_t kMaxImageBytes = std::size_t(1) << 30;

class PortImage final : public RefCounted<IPortImage> {
public:
    // kVeFail for a negative size, kVeOutOfMemory when the pixels cannot be
    // had. Holds one reference.
    static VeResult Make(const ImageShape& shape, PortImage** out);

    VeResult GetWidth(std::int32_t* width) override;
    VeResult GetHeight(std::int32_t* height) override;
    VeResult GetFormat(std::uint32_t* format) override;
    VeResult Lock(std::uint32_t mode, void** pixels, std::int32_t* pitch) override;
    VeResult Unlock() override;
    VeResult Fill(const VeRect* rectangle, std::uint32_t colour) override;
    VeResult CopyFrom(const VeRect* destination, IPortImage* source, const VeRect* sourceRectangle) override;
    VeResult SetProperty(std::uint32_t key, std::intptr_t value) override;
    VeResult GetProperty(std::uint32_t key, std::intptr_t* value) override;

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t format() const { return format_; }
    int bytesPerPixel() const { return bytesPerPixel_; }
    int pitch() const { return pitch_; }
    std::uint8_t* pixels() const { return pixels_; }
    // An image without size or pixels takes this size, with zero-filled
    // pixels of its own.
    VeResult TakeSize(int width, int height);

private:
    PortImage() = default;
    ~PortImage() override;

    std::intptr_t tag_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::uint32_t format_ = kImageFormat565;
    int bytesPerPixel_ = 2;
    int pitch_ = 0;
    std::uint8_t* pixels_ = nullptr;
    std::unique_ptr<std::uint8_t[]> owned_;
};

// A new PortImage of the size in the format, zero-filled; null when it
// cannot be made.
PortImage* MakeImage(int width, int height, std::uint32_t format);

// The pixels of any image-shaped object, between LockView and its Unlock.
struct ImageView {
    IPortImage* image = nullptr;
    int width = 0;
    int height = 0;
    std::uint32_t format = 0;
    int bytesPerPixel = 0;
    int pitch = 0;
    std::uint8_t* pixels = nullptr;

    std::uint8_t* At(int x, int y) const {
        return pixels + std::ptrdiff_t(y) * pitch + std::ptrdiff_t(x) * bytesPerPixel;
    }
};
// Locks the image and describes it; false, with nothing left locked, when
// it has no pixels or rows shorter than its width.
bool LockView(IPortImage* image, ImageView& view);
void UnlockView(ImageView& view);

}  // namespace port::images
