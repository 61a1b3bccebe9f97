// The image component's objects: the factory and its slots, parameter sets,
// images and their properties, every pixel format both ways, fills and the
// side tables.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/images/side_tables.h"
#include "tests/fixtures/log_capture.h"
#include "tests/platform/images/image_test_support.h"

namespace {

using namespace image_testing;

// CreateImageFactory with a non-null outer object returns kVeNoAggregation and leaves the out
// pointer null. Each slot that is not provided returns kVeFail.
TEST(ImageFactory, RefusesAnOuterObjectAndLogsTheSlotsItDoesNotProvide) {
    IVeUnknown* made = nullptr;
    IVeUnknown* outer = Factory().get();
    EXPECT_EQ(CreateImageFactory(outer, &made), kVeNoAggregation);
    EXPECT_EQ(made, nullptr);

    IPortImageFactory* factory = Factory().get();
    struct Slot {
        VeResult (IPortImageFactory::*call)();
        const char* line;
    };
    const Slot slots[] = {
        {&IPortImageFactory::NotProvided10, "Image: factory slot 0x10 not ported"},
        {&IPortImageFactory::NotProvided14, "Image: factory slot 0x14 not ported"},
        {&IPortImageFactory::NotProvided18, "Image: factory slot 0x18 not ported"},
        {&IPortImageFactory::NotProvided1C, "Image: factory slot 0x1C not ported"},
        {&IPortImageFactory::NotProvided20, "Image: factory slot 0x20 not ported"},
        {&IPortImageFactory::NotProvided24, "Image: factory slot 0x24 not ported"},
        {&IPortImageFactory::NotProvided28, "Image: factory slot 0x28 not ported"},
        {&IPortImageFactory::NotProvided30, "Image: factory slot 0x30 not ported"},
        {&IPortImageFactory::NotProvided40, "Image: factory slot 0x40 not ported"},
    };
    for (const Slot& slot : slots) {
        // A fresh capture for each slot makes each call log exactly its own line and nothing else.
        LogCapture log;
        EXPECT_EQ((factory->*slot.call)(), kVeFail);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{slot.line});
    }
}

// Each framework format: a colour packed (ColourToPixel and Fill) and the
// pixel unpacked again (a copy into an 8888 image).
TEST(ImageFormats, EveryFormatConvertsBothWays) {
    // colour is the 0xAARRGGBB input and pixel its raw packed value. In 565, 0x80123456 keeps
    // 0x12>>3 = 2, 0x34>>2 = 13 and 0x56>>3 = 10, which gives 0x1000 | 0x1A0 | 0xA = 0x11AA. On
    // the way back 2*255/31 = 16.5 rounds to 0x10, 13*255/63 = 52.6 to 0x35 and 10*255/31 = 82.3
    // to 0x52, and alpha becomes 0xFF.
    struct Case {
        std::uint32_t format;
        std::uint32_t colour;
        std::uint32_t pixel;
        std::uint32_t back;  // 0xAARRGGBB
        int bytesPerPixel;
    };
    const Case cases[] = {
        {0x40110, 0xFFFF0000, 0xF800, 0xFFFF0000, 2},
        {0x40110, 0x80123456, 0x11AA, 0xFF103552, 2},  // 5, 6, 5 bits, scaled back with rounding
        {16, 0xFF00FF00, 0x07E0, 0xFF00FF00, 2},        // 16 is 565
        {0x40210, 0xFF0000FF, 0x001F, 0xFF0000FF, 2},
        {0x40210, 0xFF123456, 0x08CA, 0xFF103152, 2},
        {0xC0210, 0x80FF0000, 0xFC00, 0xFFFF0000, 2},   // alpha 128 and up is the 1-bit alpha
        {0xC0210, 0x7F00FF00, 0x03E0, 0x0000FF00, 2},
        {0xC0310, 0x884422CC, 0x842C, 0x884422CC, 2},
        {0x20108, 0xFF808080, 0x80, 0xFF808080, 1},
        {0x20108, 0xFFFF0000, 0x4C, 0xFF4C4C4C, 1},     // luminance 30 r + 59 g + 11 b
        {0x40118, 0x00123456, 0x123456, 0xFF123456, 3}, // no alpha: 255 on the way back
        {24, 0x00ABCDEF, 0xABCDEF, 0xFFABCDEF, 3},
        {0xC0120, 0x80123456, 0x80123456, 0x80123456, 4},
        {0x20, 0x80123456, 0x80123456, 0xFF123456, 4},  // another code: 8888 words, alpha only with bit 0x80000
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "format 0x" << c.format << ", colour 0x" << c.colour);
        std::uint32_t pixel = 0;
        EXPECT_EQ(Factory()->ColourToPixel(c.colour, c.format, &pixel), kVeOk);
        EXPECT_EQ(pixel, c.pixel);

        // Fill must store the same raw value ColourToPixel produced, and the copy into the 0xC0120
        // image checks the unpacking.
        Held<IPortImage> image(NewImage(1, 1, c.format));
        EXPECT_EQ(BytesPerPixel(image.get()), c.bytesPerPixel);
        ASSERT_EQ(image->Fill(nullptr, c.colour), kVeOk);
        EXPECT_EQ(GetPixel(image.get(), 0, 0), c.pixel);

        Held<IPortImage> wide(NewImage(1, 1, 0xC0120));
        ASSERT_EQ(wide->CopyFrom(nullptr, image.get(), nullptr), kVeOk);
        EXPECT_EQ(GetPixel(wide.get(), 0, 0), c.back);
    }
}

// GetValue fails for a key never set. Validate accepts an empty set but refuses a negative height,
// and CreateImage then fails with a null result. The defaults read back as property keys 1 to 6,
// except 5: tag 7, width 3, height 2, format 0x40110, pitch 6 (3 pixels x 2 bytes).
TEST(ImageParams, MakeOwnedAndWrappedImages) {
    Held<IPortImageParams> params;
    ASSERT_EQ(Factory()->CreateParams(params.out()), kVeOk);
    std::intptr_t value = 0;
    EXPECT_EQ(params->GetValue(kImageKeyWidth, &value), kVeFail) << "never set";
    EXPECT_EQ(params->Validate(), kVeOk);
    params->SetValue(kImageKeyHeight, -1);
    EXPECT_EQ(params->Validate(), kVeFail);
    IPortImage* refused = nullptr;
    EXPECT_EQ(params->CreateImage(&refused), kVeFail);
    EXPECT_EQ(refused, nullptr);

    // Defaults: 565, pitch width x 2, zero-filled, owned.
    params->SetValue(kImageKeyTag, 7);
    params->SetValue(kImageKeyWidth, 3);
    params->SetValue(kImageKeyHeight, 2);
    Held<IPortImage> owned;
    ASSERT_EQ(params->CreateImage(owned.out()), kVeOk);
    const std::pair<std::uint32_t, std::intptr_t> expected[] = {{1, 7}, {2, 3}, {3, 2}, {4, 0x40110}, {6, 6}};
    for (auto [key, want] : expected) {
        ASSERT_EQ(owned->GetProperty(key, &value), kVeOk) << key;
        EXPECT_EQ(value, want) << key;
    }
    EXPECT_EQ(GetPixel(owned.get(), 2, 1), 0u);
    EXPECT_EQ(owned->GetProperty(kImageKeyColourKey, &value), kVeFail) << "no colour key yet";
    EXPECT_EQ(owned->SetProperty(kImageKeyColourKey, 0xF81F), kVeOk);
    EXPECT_EQ(owned->GetProperty(kImageKeyColourKey, &value), kVeOk);
    EXPECT_EQ(value, 0xF81F);
    EXPECT_EQ(owned->SetProperty(kImageKeyWidth, 9), kVeFail) << "only the colour key can be set";
    EXPECT_EQ(owned->GetProperty(5, &value), kVeFail);

    // Wrapped pixels with a pitch wider than a row: the image writes into
    // the caller's memory and never frees it.
    std::vector<std::uint8_t> memory(4 * 3, 0xEE);
    params->SetValue(kImageKeyWidth, 1);
    params->SetValue(kImageKeyHeight, 3);
    params->SetValue(kImageKeyFormat, 0xC0120);
    params->SetValue(kImageKeyPixels, reinterpret_cast<std::intptr_t>(memory.data()));
    params->SetValue(kImageKeyPitch, 4);
    {
        Held<IPortImage> wrapped;
        ASSERT_EQ(params->CreateImage(wrapped.out()), kVeOk);
        ASSERT_EQ(params->GetValue(kImageKeyPixels, &value), kVeOk);
        EXPECT_EQ(value, reinterpret_cast<std::intptr_t>(memory.data()));
        // With pitch 4, row 1 starts at byte 4. The word 0x11223344 lands low byte first, so byte
        // 4 is 0x44 and byte 7 is 0x11.
        const VeRect middle = {0, 1, 1, 1};
        ASSERT_EQ(wrapped->Fill(&middle, 0x11223344), kVeOk);
    }
    EXPECT_EQ(memory[4], 0x44);
    EXPECT_EQ(memory[7], 0x11);
    EXPECT_EQ(memory[8], 0xEE) << "the next row is left alone";

    // A pitch of 2 is shorter than one 4-byte pixel of this 1-wide 0xC0120 row.
    params->SetValue(kImageKeyPitch, 2);
    IPortImage* narrow = nullptr;
    EXPECT_EQ(params->CreateImage(&narrow), kVeFail) << "a pitch shorter than a row";
}

TEST(PortImage, WithoutPixels) {
    Held<IPortImage> empty(NewImage(0, 0, 0x40110));
    // pixels starts out non-null so that a failed Lock is seen to reset it to null.
    void* pixels = &pixels;
    std::int32_t pitch = 0;
    EXPECT_EQ(empty->Lock(1, &pixels, &pitch), kVeFail);
    EXPECT_EQ(pixels, nullptr);
    EXPECT_EQ(pitch, -1);
    EXPECT_EQ(empty->Fill(nullptr, 0), kVeFail);
}

// The transform {2, 2, 0, 0} doubles logical coordinates, so the rect (1, 1, 2, 2) fills physical
// pixels 2 to 5. White packs to 0xFFFF in 565. After the transform is removed, the overhanging
// rect is clipped to columns 0 to 7 and rows 6 and 7.
TEST(PortImage, FillsGoThroughTheDisplayTransformAndAreClipped) {
    Held<IPortImage> image(NewImage(8, 8, 0x40110));
    port::images::SetDisplayTransform(image.get(), {2, 2, 0, 0});
    EXPECT_EQ(port::images::LargestDisplayScale(image.get()), 2.0f);
    const VeRect logical = {1, 1, 2, 2};
    ASSERT_EQ(image->Fill(&logical, 0xFFFFFFFF), kVeOk);
    EXPECT_EQ(GetPixel(image.get(), 1, 1), 0u);
    EXPECT_EQ(GetPixel(image.get(), 2, 2), 0xFFFFu);
    EXPECT_EQ(GetPixel(image.get(), 5, 5), 0xFFFFu);
    EXPECT_EQ(GetPixel(image.get(), 6, 6), 0u);

    port::images::SetDisplayTransform(image.get(), {1, 1, 0, 0});
    EXPECT_EQ(port::images::LargestDisplayScale(image.get()), 1.0f) << "1 x 1 removes the transform";
    const VeRect overhanging = {-4, 6, 100, 100};
    ASSERT_EQ(image->Fill(&overhanging, 0xFF0000FF), kVeOk);
    EXPECT_EQ(GetPixel(image.get(), 0, 7), 0x001Fu);
    EXPECT_EQ(GetPixel(image.get(), 7, 6), 0x001Fu);
    EXPECT_EQ(GetPixel(image.get(), 7, 5), 0u);
}

TEST(PortImage, ItsSideTableEntriesGoWithIt) {
    // A later object at the same address must not inherit them.
    IPortImage* image = NewImage(2, 2, 0x40110);
    // identity is used only as a lookup key after Release, to check that the colour key, source
    // scale and display transform entries are gone.
    const IPortImage* identity = image;
    image->SetProperty(kImageKeyColourKey, 1);
    port::images::SetSourceScale(image, 2);
    port::images::SetDisplayTransform(image, {2, 3, 0, 0});
    image->Release();
    EXPECT_FALSE(port::images::ColourKeyOf(identity));
    EXPECT_EQ(port::images::SourceScaleOf(identity), 1.0f);
    EXPECT_FALSE(port::images::DisplayTransformOf(identity));
}

// The whole 2 x 2 source lands at the destination's origin, converted to 565 green (0x07E0), and
// the rest stays zero. An empty source fails.
TEST(ImageFactory, CopiesAForeignImageWhole) {
    Held<IPortImage> source(NewImage(2, 2, 0xC0120));
    source->Fill(nullptr, 0xFF00FF00);
    Held<IPortImage> destination(NewImage(3, 3, 0x40110));
    ASSERT_EQ(Factory()->CopyForeignImage(source.get(), destination.get()), kVeOk);
    EXPECT_EQ(GetPixel(destination.get(), 1, 1), 0x07E0u);
    EXPECT_EQ(GetPixel(destination.get(), 2, 2), 0u);
    Held<IPortImage> empty(NewImage(0, 0, 0x40110));
    EXPECT_EQ(Factory()->CopyForeignImage(empty.get(), destination.get()), kVeFail);
}

}  // namespace
