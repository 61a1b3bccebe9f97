// Copies between images: one to one with keys, alpha and clipping; scaled
// copies of high-resolution pictures and onto scaled displays, with their
// cache; the page-background stretch.

#include <gtest/gtest.h>

#include <vector>

#include "platform/images/copy.h"
#include "platform/images/side_tables.h"
#include "platform/images/stretch.h"
#include "tests/platform/images/image_test_support.h"

namespace {

using namespace image_testing;
using port::images::DisplayTransform;

// A w x h image whose pixel (x, y) holds 1 + x + 16 y (raw 565 words).
IPortImage* Numbered(int width, int height) {
    // Values start at 1, so in a zero-filled destination any zero pixel was never written, which
    // the clipping test counts on.
    IPortImage* image = NewImage(width, height, 0x40110);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) SetPixel(image, x, y, std::uint32_t(1 + x + 16 * y));
    return image;
}

// Source pixels equal to the colour key are skipped, so the destination keeps its blue there.
// Other pixels are copied raw.
TEST(ImageCopy, ColourKeyedPixelsLeaveTheDestinationAlone) {
    Held<IPortImage> source(NewImage(2, 1, 0x40110));
    SetPixel(source.get(), 0, 0, 0xF81F);
    SetPixel(source.get(), 1, 0, 0xF800);
    source->SetProperty(kImageKeyColourKey, 0xF81F);
    Held<IPortImage> destination(NewImage(2, 1, 0x40110));
    destination->Fill(nullptr, 0xFF0000FF);
    ASSERT_EQ(destination->CopyFrom(nullptr, source.get(), nullptr), kVeOk);
    EXPECT_EQ(GetPixel(destination.get(), 0, 0), 0x001Fu);
    EXPECT_EQ(GetPixel(destination.get(), 1, 0), 0xF800u);
}

// Alpha below 128 packs to 0 in 565. Opaque black, which would also pack to 0, is written as 1 so
// that it stays distinct from transparency.
TEST(ImageCopy, AlphaIntoAFormatWithoutAlphaKeepsZeroForTransparency) {
    Held<IPortImage> source(NewImage(3, 1, 0xC0120));
    SetPixel(source.get(), 0, 0, 0x7FFFFFFF);  // alpha below 128: 0
    SetPixel(source.get(), 1, 0, 0xFF000000);  // real black: 1
    SetPixel(source.get(), 2, 0, 0x80FF0000);
    Held<IPortImage> destination(NewImage(3, 1, 0x40110));
    destination->Fill(nullptr, 0xFFFFFFFF);
    ASSERT_EQ(destination->CopyFrom(nullptr, source.get(), nullptr), kVeOk);
    EXPECT_EQ(GetPixel(destination.get(), 0, 0), 0u);
    EXPECT_EQ(GetPixel(destination.get(), 1, 0), 1u);
    EXPECT_EQ(GetPixel(destination.get(), 2, 0), 0xF800u);
}

// Only pixels inside both images are copied. From (-1, 0) the source column -1 is cut off, so one
// pixel is copied and it lands one column right: destination (1, 0) gets source (0, 0) = 1. From
// (3, 3) only source pixel (3, 3) exists, worth 1 + 3 + 48 = 52. A destination height of 0 copies
// nothing.
TEST(ImageCopy, RectanglesAreClippedOnBothSides) {
    struct Case {
        VeRect from, to;
        std::vector<std::pair<int, int>> copied;  // destination pixel, from source (dx, dy) <- value
        std::vector<std::uint32_t> values;
    };
    const Case cases[] = {
        {{0, 0, 2, 1}, {1, 1, 2, 1}, {{1, 1}, {2, 1}}, {1, 2}},
        {{-1, 0, 2, 1}, {0, 0, 2, 1}, {{1, 0}}, {1}},          // a negative source origin moves the destination
        {{0, 0, 2, 1}, {-1, 0, 2, 1}, {{0, 0}}, {2}},          // and the other way round
        {{3, 3, 5, 5}, {0, 0, 5, 5}, {{0, 0}}, {1 + 3 + 48}},  // clipped to the source
        {{0, 0, 4, 1}, {3, 0, 4, 1}, {{3, 0}}, {1}},           // clipped to the destination
        {{0, 0, 4, 4}, {0, 0, 4, 0}, {}, {}},                  // the smaller size wins
    };
    Held<IPortImage> source(Numbered(4, 4));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y);
        Held<IPortImage> destination(NewImage(4, 4, 0x40110));
        ASSERT_EQ(destination->CopyFrom(&c.to, source.get(), &c.from), kVeOk);
        int written = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) written += GetPixel(destination.get(), x, y) != 0;
        EXPECT_EQ(written, int(c.copied.size()));
        for (std::size_t i = 0; i < c.copied.size(); ++i)
            EXPECT_EQ(GetPixel(destination.get(), c.copied[i].first, c.copied[i].second), c.values[i]);
    }
}

// Both overlap directions are tried: one target lies below the source rows and the other above
// them. A 0 x 0 temporary takes the whole picture first, which gives the expected result of a copy
// without overlap.
TEST(ImageCopy, WithinOneImageMatchesACopyThroughATemporary) {
    for (const VeRect to : {VeRect{1, 2, 4, 4}, VeRect{0, -1, 4, 4}}) {
        Held<IPortImage> image(Numbered(5, 6));
        Held<IPortImage> expected(Numbered(5, 6));
        Held<IPortImage> temporary(NewImage(0, 0, 0x40110));
        const VeRect from = {0, 1, 4, 4};
        ASSERT_EQ(temporary->CopyFrom(nullptr, expected.get(), nullptr), kVeOk);
        ASSERT_EQ(expected->CopyFrom(&to, temporary.get(), &from), kVeOk);
        ASSERT_EQ(image->CopyFrom(&to, image.get(), &from), kVeOk);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(GetPixel(image.get(), x, y), GetPixel(expected.get(), x, y)) << x << "," << y << " to y " << to.y;
    }
}

// A 0 x 0 destination takes the source's size but keeps its own 4-byte format and converts the
// pixels. A null source fails.
TEST(ImageCopy, AnEmptyDestinationTakesTheSourceSize) {
    Held<IPortImage> source(Numbered(3, 2));
    Held<IPortImage> destination(NewImage(0, 0, 0xC0120));
    ASSERT_EQ(destination->CopyFrom(nullptr, source.get(), nullptr), kVeOk);
    std::int32_t width = 0, height = 0;
    destination->GetWidth(&width);
    destination->GetHeight(&height);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(BytesPerPixel(destination.get()), 4) << "in its own format";
    EXPECT_NE(GetPixel(destination.get(), 2, 1), 0u);
    EXPECT_EQ(destination->CopyFrom(nullptr, nullptr, nullptr), kVeFail);
}

TEST(ScaledCopy, AHighResolutionPictureIsAveragedDown) {
    // 4 x 4 pixels at source scale 2: logically 2 x 2, each pixel the mean
    // of a 2 x 2 block.
    Held<IPortImage> source(NewImage(4, 4, 0xC0120));
    // Each 2 x 2 block holds reds 0x00, 0x64, 0xC8 and 0x64, whose mean is (0 + 100 + 200 + 100) /
    // 4 = 100 = 0x64.
    const std::uint32_t reds[4] = {0xFF000000, 0xFF640000, 0xFFC80000, 0xFF640000};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) SetPixel(source.get(), x, y, reds[(x % 2) + 2 * (y % 2)]);
    port::images::SetSourceScale(source.get(), 2);
    Held<IPortImage> destination(NewImage(3, 3, 0xC0120));
    ASSERT_EQ(destination->CopyFrom(nullptr, source.get(), nullptr), kVeOk);
    EXPECT_EQ(GetPixel(destination.get(), 0, 0), 0xFF640000u);
    EXPECT_EQ(GetPixel(destination.get(), 1, 1), 0xFF640000u);
    EXPECT_EQ(GetPixel(destination.get(), 2, 2), 0u) << "the logical size is 2 x 2";
}

// A colour-keyed 565 pair (key, white) drawn over black at twice its size,
// bilinearly: the edge pixels are partly covered. Onto a scaled display the
// cover blends; elsewhere a pixel is written when covered at least half.
TEST(ScaledCopy, PartlyCoveredPixelsBlendOntoScaledDisplaysOnly) {
    struct Case {
        bool display;
        std::uint32_t expected[4];
    };
    // Each channel is truncated to 5, 6 and 5 bits, the same packing the copy uses for the blended
    // greys.
    const std::uint32_t grey64 = (64 >> 3) << 11 | (64 >> 2) << 5 | (64 >> 3);
    const std::uint32_t grey191 = (191 >> 3) << 11 | (191 >> 2) << 5 | (191 >> 3);
    const Case cases[] = {
        {true, {0, grey64, grey191, 0xFFFF}},
        {false, {0, 0, 0xFFFF, 0xFFFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display ? "display transform" : "source scale");
        Held<IPortImage> source(NewImage(2, 1, 0x40110));
        SetPixel(source.get(), 0, 0, 0xF81F);
        SetPixel(source.get(), 1, 0, 0xFFFF);
        source->SetProperty(kImageKeyColourKey, 0xF81F);
        Held<IPortImage> destination(NewImage(4, 2, 0x40110));
        VeRect to = {0, 0, 4, 2};
        if (c.display) {
            port::images::SetDisplayTransform(destination.get(), DisplayTransform{2, 2, 0, 0});
            to = {0, 0, 2, 1};
        } else {
            port::images::SetSourceScale(source.get(), 0.5f);
        }
        const VeRect from = {0, 0, c.display ? 2 : 4, c.display ? 1 : 2};
        ASSERT_EQ(destination->CopyFrom(&to, source.get(), &from), kVeOk);
        for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(destination.get(), x, 1), c.expected[x]) << x;
    }
}

// Source x = (x + 0.5) / 2 - 0.5: -0.25 clamps to 0 (black), 0.25 gives 64 (0x40), 0.75 gives 191
// (0xBF) and 1.25 clamps to 1 (white).
TEST(ScaledCopy, BilinearSamplesClampAtTheEdges) {
    Held<IPortImage> source(NewImage(2, 1, 0xC0120));
    SetPixel(source.get(), 0, 0, 0xFF000000);
    SetPixel(source.get(), 1, 0, 0xFFFFFFFF);
    Held<IPortImage> destination(NewImage(4, 2, 0xC0120));
    port::images::SetDisplayTransform(destination.get(), DisplayTransform{2, 2, 0, 0});
    const VeRect to = {0, 0, 2, 1};
    ASSERT_EQ(destination->CopyFrom(&to, source.get(), nullptr), kVeOk);
    const std::uint32_t expected[4] = {0xFF000000, 0xFF404040, 0xFFBFBFBF, 0xFFFFFFFF};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(destination.get(), x, 0), expected[x]) << x;
}

// A second copy of unchanged pixels adds no entry, and a changed picture adds a second one. Each
// later 256 x 256 copy at scale 4 covers 1024 x 1024 physical pixels and is placed one column
// further on, so each becomes a new entry. The loop stops once the total passes 0x4000000 bytes
// (64 MiB). The next copy then empties the cache and leaves one entry. largest shows the total
// never exceeds the limit by more than about one such entry.
TEST(ScaledCopy, TheCacheFollowsTheSourcePixelsAndEmptiesPast64MiB) {
    port::images::ClearScaledCopyCache();
    Held<IPortImage> source(NewImage(2, 1, 0xC0120));
    source->Fill(nullptr, 0xFF102030);
    Held<IPortImage> destination(NewImage(4, 2, 0xC0120));
    port::images::SetDisplayTransform(destination.get(), DisplayTransform{2, 2, 0, 0});
    const VeRect to = {0, 0, 2, 1};
    ASSERT_EQ(destination->CopyFrom(&to, source.get(), nullptr), kVeOk);
    ASSERT_EQ(destination->CopyFrom(&to, source.get(), nullptr), kVeOk);
    EXPECT_EQ(port::images::ScaledCopyCacheEntries(), 1u) << "an unchanged picture is drawn from the cache";
    source->Fill(nullptr, 0xFF405060);
    ASSERT_EQ(destination->CopyFrom(&to, source.get(), nullptr), kVeOk);
    EXPECT_EQ(GetPixel(destination.get(), 3, 1), 0xFF405060u) << "a changed picture is sampled again";
    EXPECT_EQ(port::images::ScaledCopyCacheEntries(), 2u);

    // Big regions, each at another place: the accounted size passes the
    // limit, and the next entry starts a fresh cache.
    Held<IPortImage> large(NewImage(1024, 1024, 0x40110));
    Held<IPortImage> picture(NewImage(256, 256, 0x40110));
    port::images::SetDisplayTransform(large.get(), DisplayTransform{4, 4, 0, 0});
    std::size_t largest = 0;
    int placed = 0;
    while (port::images::ScaledCopyCacheBytes() <= 0x4000000u) {
        const VeRect at = {placed++, 0, 256, 256};
        ASSERT_EQ(large->CopyFrom(&at, picture.get(), nullptr), kVeOk);
        largest = std::max(largest, port::images::ScaledCopyCacheBytes());
    }
    const VeRect next = {placed, 0, 256, 256};
    ASSERT_EQ(large->CopyFrom(&next, picture.get(), nullptr), kVeOk);
    EXPECT_EQ(port::images::ScaledCopyCacheEntries(), 1u);
    EXPECT_LT(largest, 0x4000000u + 1024u * 1024u * 9u + 128u);
}

// The 2 x 2 top-left block is stretched over the whole 4 x 4 destination. At (1, 1) the sample
// sits at (0.25, 0.25). Black gets weight 0.75*0.75 + 0.25*0.25 = 0.625, white gets 0.375, and
// 0.375*255 = 95.6 rounds to 96.
TEST(StretchToImage, StretchesBilinearlyAndReusesTheLastResult) {
    Held<IPortImage> source(NewImage(3, 3, 0xC0120));
    source->Fill(nullptr, 0xFFFF0000);  // only the top-left 2 x 2 is stretched
    SetPixel(source.get(), 0, 0, 0xFF000000);
    SetPixel(source.get(), 1, 0, 0xFFFFFFFF);
    SetPixel(source.get(), 0, 1, 0xFFFFFFFF);
    SetPixel(source.get(), 1, 1, 0xFF000000);
    Held<IPortImage> destination(NewImage(4, 4, 0xC0120));
    ASSERT_EQ(port::images::StretchToImage(destination.get(), source.get(), 2, 2, nullptr), kVeOk);
    // Source x = (x + 0.5) / 2 - 0.5, clamped: 0, 0.25, 0.75, 1.
    const std::uint32_t row0[4] = {0xFF000000, 0xFF404040, 0xFFBFBFBF, 0xFFFFFFFF};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(destination.get(), x, 0), row0[x]) << x;
    EXPECT_EQ(GetPixel(destination.get(), 1, 1), 0xFF606060u) << "0.75 x 0.75 x 0 + ... = 96";

    // Drawn again from the kept result, only inside the clip.
    destination->Fill(nullptr, 0);
    // The clip covers columns 2 and 3 of row 0 only, so (1, 0) and (3, 1) stay zero.
    const port::images::ImageClip clip = {2, 0, 4, 1};
    ASSERT_EQ(port::images::StretchToImage(destination.get(), source.get(), 2, 2, &clip), kVeOk);
    EXPECT_EQ(GetPixel(destination.get(), 1, 0), 0u);
    EXPECT_EQ(GetPixel(destination.get(), 3, 0), 0xFFFFFFFFu);
    EXPECT_EQ(GetPixel(destination.get(), 3, 1), 0u);

    // A changed picture is stretched again.
    SetPixel(source.get(), 1, 0, 0xFF000000);
    ASSERT_EQ(port::images::StretchToImage(destination.get(), source.get(), 2, 2, nullptr), kVeOk);
    EXPECT_EQ(GetPixel(destination.get(), 3, 0), 0xFF000000u);

    destination->Fill(nullptr, 0);
    ASSERT_EQ(port::images::StretchToImage(destination.get(), source.get(), 1, 2, nullptr), kVeOk);
    EXPECT_EQ(GetPixel(destination.get(), 0, 0), 0u) << "a width of 1 draws nothing";
}

}  // namespace
