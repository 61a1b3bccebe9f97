#pragma once
// Helpers of the text components' tests: fonts made through the create
// function, and the image helpers of the image component's tests (holding
// objects, images to draw glyphs into, single pixels).

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/platform/images/image_test_support.h"
#include "ui/text/classes.h"
#include "ui/text/interfaces.h"

namespace text_testing {

using image_testing::Held;
using image_testing::NewImage;

inline IVeFontReader* NewFont(const char* face, int size) {
    IVeUnknown* made = nullptr;
    EXPECT_EQ(CreateFontReader(nullptr, &made), kVeOk);
    auto* font = static_cast<IVeFontReader*>(made);
    EXPECT_EQ(font->SetProperty(kFontFaceName, reinterpret_cast<std::intptr_t>(face)), kVeOk);
    EXPECT_EQ(font->SetProperty(kFontSize, size), kVeOk);
    return font;
}

// A 16-bit pixel of an image.
inline std::uint16_t Pixel16(IPortImage* image, int x, int y) {
    return std::uint16_t(image_testing::GetPixel(image, x, y));
}

}  // namespace text_testing
