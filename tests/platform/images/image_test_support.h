/*
 * Builds images through the image factory and reads or writes one pixel at a time. The factory is
 * a process-wide holder, made on first use. Each image comes from a parameter set that gets width,
 * height and format and then creates the image. Pixel access takes the base address and row pitch
 * from Lock, then offsets by row and by a per-pixel byte width worked out from the low byte of the
 * format.
 */
#pragma once
// Helpers of the image component's tests: the factory, images made through
// parameter sets, and reading and writing single pixels.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/images/classes.h"
#include "platform/images/interfaces.h"

namespace image_testing {

// Releases a framework object when it goes out of scope.
template <class T>
struct Held {
    T* object = nullptr;
    Held() = default;
    explicit Held(T* o) : object(o) {}
    // Copying is deleted so two holders never release the same object.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
        if (object) object->Release();
    }
    T* operator->() const { return object; }
    T* get() const { return object; }
    // Hands out the address of the held pointer so a creating call can fill it; an object already
    // held is not released first.
    T** out() { return &object; }
};

inline Held<IPortImageFactory>& Factory() {
    // As a function-local static it is created on the first call and released at program exit; a
    // failed creation is reported through EXPECT, and the holder keeps whatever pointer came back.
    static Held<IPortImageFactory> factory = [] {
        IVeUnknown* made = nullptr;
        EXPECT_EQ(CreateImageFactory(nullptr, &made), kVeOk);
        return Held<IPortImageFactory>(static_cast<IPortImageFactory*>(made));
    }();
    return factory;
}

// An image of the size in the format, zero-filled.
inline IPortImage* NewImage(int width, int height, std::uint32_t format) {
    // The parameter set is released when this function returns; the image is not, and passes to
    // the caller.
    Held<IPortImageParams> params;
    EXPECT_EQ(Factory()->CreateParams(params.out()), kVeOk);
    params->SetValue(kImageKeyWidth, width);
    params->SetValue(kImageKeyHeight, height);
    params->SetValue(kImageKeyFormat, std::intptr_t(format));
    IPortImage* image = nullptr;
    EXPECT_EQ(params->CreateImage(&image), kVeOk);
    return image;
}

inline int BytesPerPixel(IPortImage* image) {
    std::uint32_t format = 0;
    image->GetFormat(&format);
    // A low byte of zero counts as 2 bytes; otherwise bits are rounded up to bytes, so a low byte
    // of 24 gives (24 + 7) / 8 = 3 and 15 gives 2.
    return (format & 0xFF) == 0 ? 2 : int(((format & 0xFF) + 7) / 8);
}

inline std::uint8_t* PixelAt(IPortImage* image, int x, int y) {
    void* pixels = nullptr;
    std::int32_t pitch = 0;
    EXPECT_EQ(image->Lock(1, &pixels, &pitch), kVeOk);
    image->Unlock();
    return static_cast<std::uint8_t*>(pixels) + std::ptrdiff_t(y) * pitch + std::ptrdiff_t(x) * BytesPerPixel(image);
}

inline std::uint32_t GetPixel(IPortImage* image, int x, int y) {
    std::uint32_t value = 0;
    // At most 4 bytes go into the low-addressed bytes of the value, so for a 3-byte pixel the
    // remaining byte stays zero; byte order follows the host.
    std::memcpy(&value, PixelAt(image, x, y), std::size_t(std::min(BytesPerPixel(image), 4)));
    return value;
}

inline void SetPixel(IPortImage* image, int x, int y, std::uint32_t value) {
    std::memcpy(PixelAt(image, x, y), &value, std::size_t(std::min(BytesPerPixel(image), 4)));
}

}  // namespace image_testing
