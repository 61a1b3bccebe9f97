#pragma once
// Helpers of the text components' tests: holding framework objects, fonts
// made through the create function, and images to draw glyphs into.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/images/classes.h"
#include "platform/images/interfaces.h"
#include "ui/text/classes.h"
#include "ui/text/interfaces.h"

namespace text_testing {

template <class T>
struct Held {
    T* object = nullptr;
    Held() = default;
    explicit Held(T* o) : object(o) {}
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
        if (object) object->Release();
    }
    T* operator->() const { return object; }
    T* get() const { return object; }
    T** out() { return &object; }
};

inline IVeFontReader* NewFont(const char* face, int size) {
    IVeUnknown* made = nullptr;
    EXPECT_EQ(CreateFontReader(nullptr, &made), kVeOk);
    auto* font = static_cast<IVeFontReader*>(made);
    EXPECT_EQ(font->SetProperty(kFontFaceName, reinterpret_cast<std::intptr_t>(face)), kVeOk);
    EXPECT_EQ(font->SetProperty(kFontSize, size), kVeOk);
    return font;
}

inline IPortImageFactory* ImageFactory() {
    static IPortImageFactory* factory = [] {
        IVeUnknown* made = nullptr;
        EXPECT_EQ(CreateImageFactory(nullptr, &made), kVeOk);
        return static_cast<IPortImageFactory*>(made);
    }();
    return factory;
}

inline IPortImage* NewImage(int width, int height, std::uint32_t format) {
    Held<IPortImageParams> params;
    EXPECT_EQ(ImageFactory()->CreateParams(params.out()), kVeOk);
    params->SetValue(kImageKeyWidth, width);
    params->SetValue(kImageKeyHeight, height);
    params->SetValue(kImageKeyFormat, std::intptr_t(format));
    IPortImage* image = nullptr;
    EXPECT_EQ(params->CreateImage(&image), kVeOk);
    return image;
}

// A 16-bit pixel of an image.
inline std::uint16_t Pixel16(IPortImage* image, int x, int y) {
    void* pixels = nullptr;
    std::int32_t pitch = 0;
    EXPECT_EQ(image->Lock(1, &pixels, &pitch), kVeOk);
    std::uint16_t value = 0;
    std::memcpy(&value, static_cast<std::uint8_t*>(pixels) + std::ptrdiff_t(y) * pitch + x * 2, 2);
    image->Unlock();
    return value;
}

// Rows and columns of an image holding a value other than `empty`.
struct Ink {
    int left = -1, right = -1, top = -1, bottom = -1;  // inclusive; -1 without ink
    int count = 0;
};
inline Ink InkOf(IPortImage* image, std::uint16_t empty) {
    std::int32_t width = 0, height = 0;
    image->GetWidth(&width);
    image->GetHeight(&height);
    Ink ink;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (Pixel16(image, x, y) == empty) continue;
            if (ink.count++ == 0) ink.left = ink.right = x, ink.top = ink.bottom = y;
            ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

}  // namespace text_testing
