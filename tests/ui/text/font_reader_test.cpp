// The font reader over the system's rasteriser, with DejaVu Sans as the test
// face: cell-height sizing, the 1555 and 4444 glyph formats, styles, the
// code page of 8-bit text, the lazily made drawing objects and bad input.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fonts/glyph_rasteriser.h"
#include "tests/fixtures/log_capture.h"
#include "tests/ui/creation_log.h"
#include "tests/ui/text/test_font.h"
#include "tests/ui/text/text_test_support.h"
#include "ui/text/font_reader.h"

namespace {

using namespace text_testing;

// Rows and columns of a glyph's ink.
struct Ink {
    int left = -1, right = -1, top = -1, bottom = -1;  // inclusive; -1 without ink
    // Counts the pixels in the text colour. The first one found seeds all four bounds.
    int count = 0;
};

constexpr std::uint16_t kSentinel = 0x1234;  // no glyph pixel has this value

// Makes a 16-bit image and writes kSentinel into every pixel, so a test can prove which pixels a
// draw left untouched. The fill is overwritten by the sentinel loop.
struct Target {
    Held<IPortImage> image;
    Target(int width, int height, std::uint32_t format = kImageFormat1555) : image(NewImage(width, height, format)) {
        image->Fill(nullptr, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) Set(x, y, kSentinel);
    }
    // Each call locks and unlocks the image and writes two bytes at y * pitch + x * 2, so the
    // target must have two bytes per pixel.
    void Set(int x, int y, std::uint16_t value) {
        void* pixels = nullptr;
        std::int32_t pitch = 0;
        image->Lock(1, &pixels, &pitch);
        std::memcpy(static_cast<std::uint8_t*>(pixels) + std::ptrdiff_t(y) * pitch + x * 2, &value, 2);
        image->Unlock();
    }
    std::uint16_t At(int x, int y) { return Pixel16(image.get(), x, y); }
};

// Draws a character into a 64 x 64 box and gives the ink in the text colour
// (white, 0xFFFF in 1555) with the measured width.
struct DrawnGlyph {
    Ink ink;
    std::int32_t measured = 0;
};
// Draws into a fresh 64 x 64 target, measures the advance, then scans for pixels equal to 0xFFFF.
// A glyph in any other colour therefore shows no ink.
DrawnGlyph Draw(IVeFontReader* font, std::uint32_t character) {
    Target target(64, 64);
    const VeRect box = {0, 0, 64, 64};
    EXPECT_EQ(font->DrawGlyph(character, target.image.get(), &box), kVeOk);
    DrawnGlyph drawn;
    EXPECT_EQ(font->Measure(character, &drawn.measured), kVeOk);
    Ink ink;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            if (target.At(x, y) != 0xFFFF) continue;
            // The first inked pixel sets all four bounds to itself. The min and max that follow
            // then leave them as they are for that pixel.
            if (ink.count++ == 0) ink.left = ink.right = x, ink.top = ink.bottom = y;
            ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
        }
    drawn.ink = ink;
    return drawn;
}

class FontReaderTest : public ::testing::Test {
protected:
    void SetUp() override { REQUIRE_TEST_FACE(); }
};

TEST_F(FontReaderTest, SizeIsTheCellHeightNotTheEmSize) {
    // At 32 pixels the cell of 2384 units scales by 32 / 2384: advances
    // W 27.2, i 7.6, H 20.7; the baseline at 25.5 and the cap height 20.
    // (Taken as the em size, W would be 31.6 and H 24 tall.)
    Held<IVeFontReader> font(NewFont(kTestFace, 32));
    struct Case {
        char character;
        int minimum, maximum;
    };
    // Each range allows about a pixel of rounding around the scaled advances. For example, W at
    // 27.2 must measure 26 to 28.
    for (const Case& c : {Case{'W', 26, 28}, Case{'i', 7, 9}, Case{'H', 20, 22}}) {
        std::int32_t width = 0;
        ASSERT_EQ(font->Measure(std::uint8_t(c.character), &width), kVeOk);
        EXPECT_GE(width, c.minimum) << c.character;
        EXPECT_LE(width, c.maximum) << c.character;
    }
    const DrawnGlyph h = Draw(font.get(), 'H');
    // With the baseline at 25.5 and a cap height of 20, H's ink runs from about row 5.5 to row
    // 25.5, hence the top between 5 and 7 and the bottom between 24 and 26.
    EXPECT_GE(h.ink.top, 5);
    EXPECT_LE(h.ink.top, 7);
    EXPECT_GE(h.ink.bottom, 24);
    EXPECT_LE(h.ink.bottom, 26);
}

// The 32-bit text and background colours are packed to 1555 as red 0xFC00 and blue 0x801F. The box
// starts at x 3 and is wider than A's advance.
TEST_F(FontReaderTest, AGlyphIsAsWideAsItsAdvanceAndHoldsOnlyThePackedColours) {
    Held<IVeFontReader> font(NewFont(kTestFace, 20));
    ASSERT_EQ(font->SetProperty(kFontTextColour, std::intptr_t(0xFFFF0000)), kVeOk);
    ASSERT_EQ(font->SetProperty(kFontBackgroundColour, std::intptr_t(0xFF0000FF)), kVeOk);
    const std::uint16_t red = 0xFC00, blue = 0x801F;  // 1555
    std::int32_t advance = 0;
    ASSERT_EQ(font->Measure('A', &advance), kVeOk);
    ASSERT_GT(advance, 5);

    Target target(48, 24);
    const VeRect box = {3, 0, 40, 24};
    ASSERT_EQ(font->DrawGlyph('A', target.image.get(), &box), kVeOk);
    int reds = 0, blues = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 48; ++x) {
            const std::uint16_t pixel = target.At(x, y);
            // Columns before the box and from the end of the advance onward keep the sentinel,
            // even inside the 40-wide box. The glyph, background included, covers just its
            // advance.
            if (x < 3 || x >= 3 + advance) {
                EXPECT_EQ(pixel, kSentinel) << x << "," << y;
                continue;
            }
            ASSERT_TRUE(pixel == red || pixel == blue) << std::hex << pixel << " at " << std::dec << x << "," << y;
            (pixel == red ? reds : blues)++;
        }
    }
    EXPECT_GT(reds, 20);
    // The background fills most of the advance, so blue outnumbers red.
    EXPECT_GT(blues, reds);
}

// W at size 32 advances about 27 pixels, far more than the 5-wide box. Nothing may reach past
// column 4 or row 31.
TEST_F(FontReaderTest, AGlyphWiderThanItsBoxIsCutToTheBox) {
    Held<IVeFontReader> font(NewFont(kTestFace, 32));
    Target target(40, 40);
    const VeRect box = {0, 0, 5, 32};
    ASSERT_EQ(font->DrawGlyph('W', target.image.get(), &box), kVeOk);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (x >= 5 || y >= 32) {
                ASSERT_EQ(target.At(x, y), kSentinel) << x << "," << y;
            }
}

// Rows are kGlyphWorkSize apart in the work buffer, and block n's result lands in work[n].
TEST(AntialiasedGlyphs, EachBlockOfSixteenBecomesWhiteWithItsCoverageAsAlpha) {
    std::vector<std::uint16_t> work(std::size_t(port::kGlyphWorkSize) * port::kGlyphWorkSize);
    auto set = [&](int x, int y, std::uint16_t value) { work[std::size_t(y) * port::kGlyphWorkSize + x] = value; };
    // Block 0 empty, block 1 full, block 2 half covered, block 3 one pixel of
    // a full-intensity colour beside 0x8000, which is no colour bit.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            set(4 + x, y, 0x7FFF);
            // Only columns 8 and 9 of block 2 are filled, covering 8 of its 16 pixels. This gives
            // alpha 7, not 8.
            if (x < 2) set(8 + x, y, 0x7FFF);
            set(12 + x, y, 0x8000);
        }
    set(12, 0, 0x7FFF);
    AverageCoverageBlocks(work.data(), 4, 1);
    EXPECT_EQ(work[0], 0x0FFF);
    EXPECT_EQ(work[1], 0xFFFF);
    EXPECT_EQ(work[2] >> 12, 7);
    EXPECT_EQ(work[3], 0x0FFF);  // 0x7FFF / 8 = 0xFFF: alpha 0
}

// The antialiased reader is compared with a plain reader of the same face and size.
TEST_F(FontReaderTest, AntialiasedGlyphsAre4444WhiteWithCoverage) {
    Held<IVeFontReader> font(NewFont(kTestFace, 24));
    Held<IVeFontReader> hard(NewFont(kTestFace, 24));
    ASSERT_EQ(font->SetProperty(kFontAntialiased, 1), kVeOk);
    std::int32_t width = 0, hardWidth = 0;
    ASSERT_EQ(font->Measure('O', &width), kVeOk);
    ASSERT_EQ(hard->Measure('O', &hardWidth), kVeOk);
    EXPECT_NEAR(width, hardWidth, 1);  // measured at 4 x and divided

    // Antialiased glyphs are drawn into a 4444 target.
    Target target(32, 24, kImageFormat4444);
    const VeRect box = {0, 0, 32, 24};
    ASSERT_EQ(font->DrawGlyph('O', target.image.get(), &box), kVeOk);
    int opaque = 0, partial = 0, clear = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint16_t pixel = target.At(x, y);
            // Inside the advance, every pixel's colour bits are white (0x0FFF), and only the top
            // four bits, the alpha, vary.
            ASSERT_EQ(pixel & 0x0FFF, 0x0FFF) << x << "," << y;
            const int alpha = pixel >> 12;
            (alpha == 15 ? opaque : alpha == 0 ? clear : partial)++;
        }
    EXPECT_GT(opaque, 0);
    EXPECT_GT(partial, 0);  // the round edges
    EXPECT_GT(clear, opaque);
    // The column just past the advance is untouched.
    EXPECT_EQ(target.At(width, 5), kSentinel);
}

// Each style is switched on for one 'l' and off again, so each result is compared with the regular
// glyph alone.
TEST_F(FontReaderTest, StylesChangeTheGlyph) {
    Held<IVeFontReader> font(NewFont(kTestFace, 32));
    const DrawnGlyph regular = Draw(font.get(), 'l');
    const DrawnGlyph space = Draw(font.get(), ' ');
    EXPECT_EQ(space.ink.count, 0);

    ASSERT_EQ(font->SetProperty(kFontBold, 1), kVeOk);
    const DrawnGlyph bold = Draw(font.get(), 'l');
    EXPECT_GT(bold.ink.count, regular.ink.count);
    ASSERT_EQ(font->SetProperty(kFontBold, 0), kVeOk);

    ASSERT_EQ(font->SetProperty(kFontItalic, 1), kVeOk);
    const DrawnGlyph italic = Draw(font.get(), 'l');
    // The leaning stem widens the ink span by more than two pixels beyond the regular span.
    EXPECT_GT(italic.ink.right - italic.ink.left, regular.ink.right - regular.ink.left + 2);  // the stem leans
    ASSERT_EQ(font->SetProperty(kFontItalic, 0), kVeOk);

    // Underline and strike-out draw across the advance, even of a space:
    // the underline below the baseline (26), the strike-out above it.
    ASSERT_EQ(font->SetProperty(kFontUnderline, 1), kVeOk);
    const DrawnGlyph underlined = Draw(font.get(), ' ');
    // The line runs over the whole advance, so the ink is exactly as wide as the measured width.
    EXPECT_EQ(underlined.ink.right - underlined.ink.left + 1, underlined.measured);
    EXPECT_GE(underlined.ink.top, 25);
    EXPECT_LE(underlined.ink.bottom, 30);
    ASSERT_EQ(font->SetProperty(kFontUnderline, 0), kVeOk);
    ASSERT_EQ(font->SetProperty(kFontStrikeOut, 1), kVeOk);
    const DrawnGlyph struck = Draw(font.get(), ' ');
    EXPECT_EQ(struck.ink.right - struck.ink.left + 1, struck.measured);
    EXPECT_GE(struck.ink.top, 12);
    EXPECT_LE(struck.ink.bottom, 22);
}

// The 8-bit character 0x95 and U+2022 give the same ink count, left edge and advance, so 8-bit
// characters are translated before drawing.
TEST_F(FontReaderTest, EightBitTextIsWindows1252) {
    Held<IVeFontReader> font(NewFont(kTestFace, 32));
    const DrawnGlyph bullet = Draw(font.get(), 0x95);
    const DrawnGlyph unicode = Draw(font.get(), 0x2022);
    EXPECT_GT(bullet.ink.count, 10);
    EXPECT_EQ(bullet.ink.count, unicode.ink.count);
    EXPECT_EQ(bullet.ink.left, unicode.ink.left);
    EXPECT_EQ(bullet.measured, unicode.measured);
    EXPECT_EQ(port::UnicodeOfCharacter(0xE9), 0xE9);  // Latin-1 letters are themselves
    EXPECT_EQ(port::UnicodeOfCharacter(0x80), 0x20AC);
    EXPECT_EQ(port::UnicodeOfCharacter(0x81), 0x81);  // a hole of the code page
}

TEST_F(FontReaderTest, APropertyChangeDropsTheDrawingObjectsAndTheNextGlyphMakesThem) {
    Held<IVeFontReader> font(NewFont(kTestFace, 16));
    // A new reader has no drawing objects. The first draw makes them.
    EXPECT_FALSE(FontReaderHasDrawingObjects(font.get()));
    const DrawnGlyph small = Draw(font.get(), 'M');
    EXPECT_TRUE(FontReaderHasDrawingObjects(font.get()));

    // Changing the size drops the drawing objects straight away, before any draw.
    ASSERT_EQ(font->SetProperty(kFontSize, 32), kVeOk);
    EXPECT_FALSE(FontReaderHasDrawingObjects(font.get()));
    const DrawnGlyph large = Draw(font.get(), 'M');
    EXPECT_TRUE(FontReaderHasDrawingObjects(font.get()));
    // Going from 16 to 32 should about double M's ink height. The -3 allows for rounding at both
    // edges.
    EXPECT_GT(large.ink.bottom - large.ink.top, 2 * (small.ink.bottom - small.ink.top) - 3);

    ASSERT_EQ(font->SetProperty(kFontTextColour, std::intptr_t(0xFF00FF00)), kVeOk);
    EXPECT_FALSE(FontReaderHasDrawingObjects(font.get()));
    // The ink scan looks only for white, so a green glyph shows none.
    EXPECT_EQ(Draw(font.get(), 'M').ink.count, 0);  // no longer white
    Target target(40, 40);
    const VeRect box = {0, 0, 40, 40};
    ASSERT_EQ(font->DrawGlyph('M', target.image.get(), &box), kVeOk);
    int green = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) green += target.At(x, y) == 0x83E0;  // 1555
    // The green glyph covers exactly as many pixels as the white one at the same size; only the
    // colour differs.
    EXPECT_EQ(green, large.ink.count);

    ASSERT_EQ(font->Reset(), kVeOk);
    std::intptr_t size = 0, colour = 0, kind = 0;
    font->GetProperty(kFontSize, &size);
    font->GetProperty(kFontTextColour, &colour);
    font->GetProperty(kFontKind, &kind);
    // Reset brings the text colour back to 0xFFFFFFFF and kind to 1, but the size stays at the 32
    // set above rather than the 16 the reader was made with.
    EXPECT_EQ(size, 32);
    EXPECT_EQ(std::uint32_t(colour), 0xFFFFFFFFu);
    EXPECT_EQ(kind, 1);
}

TEST_F(FontReaderTest, AnUnknownFaceDrawsThroughTheBestMatchAndSaysWhichFile) {
    LogCapture log;
    Held<IVeFontReader> font(NewFont("No Such Face At All", 24));
    const DrawnGlyph drawn = Draw(font.get(), 'x');
    EXPECT_GT(drawn.ink.count, 10);
    EXPECT_GT(drawn.measured, 5);
#ifndef _WIN32
    // On non-Windows builds, the reader logs which file stood in for an unknown face.
    EXPECT_EQ(log.CountStartingWith("Fonts: face \"No Such Face At All\" from "), 1);
    // A second reader with the same name at another size draws without a second log line.
    Held<IVeFontReader> again(NewFont("No Such Face At All", 30));
    Draw(again.get(), 'x');
    EXPECT_EQ(log.CountStartingWith("Fonts: face \"No Such Face At All\" from "), 1);  // once per name
#endif
}

TEST_F(FontReaderTest, BadInputIsRefusedWithoutChangingTheFont) {
    Held<IVeFontReader> font(NewFont(kTestFace, 20));
    const std::string longName(32, 'x');
    struct Property {
        std::uint32_t number;
        std::intptr_t value;
    };
    // These are refused: a 32-character face name (31 is accepted below), sizes 0, -3, 513 and
    // 5000, and the property numbers 13 and 0.
    for (const Property& bad : {Property{kFontFaceName, reinterpret_cast<std::intptr_t>(longName.c_str())},
                                Property{kFontSize, 0}, Property{kFontSize, -3}, Property{kFontSize, 513},
                                Property{kFontSize, 5000}, Property{13, 1}, Property{0, 1}}) {
        EXPECT_EQ(font->SetProperty(bad.number, bad.value), kVeFail) << bad.number << " = " << bad.value;
    }
    std::intptr_t name = 0, size = 0;
    font->GetProperty(kFontFaceName, &name);
    font->GetProperty(kFontSize, &size);
    EXPECT_STREQ(reinterpret_cast<const char*>(name), kTestFace);
    EXPECT_EQ(size, 20);
    EXPECT_EQ(font->GetProperty(13, &size), kVeFail);
    EXPECT_EQ(font->SetProperty(kFontFaceName, reinterpret_cast<std::intptr_t>(std::string(31, 'y').c_str())), kVeOk);
    // The test face is put back so that the draws below use it.
    ASSERT_EQ(font->SetProperty(kFontFaceName, reinterpret_cast<std::intptr_t>(kTestFace)), kVeOk);

    Target target(16, 16);
    struct Box {
        VeRect box;
        bool antialiased;
    };
    // These boxes are refused: negative widths and heights, a width of 513 and a height of 600
    // without antialiasing, and an antialiased box 129 wide.
    for (const Box& bad : {Box{{0, 0, -1, 10}, false}, Box{{0, 0, 10, -1}, false}, Box{{0, 0, 513, 10}, false},
                           Box{{0, 0, 10, 600}, false}, Box{{0, 0, 129, 10}, true}}) {
        font->SetProperty(kFontAntialiased, bad.antialiased);
        EXPECT_EQ(font->DrawGlyph('a', target.image.get(), &bad.box), kVeFail)
            << bad.box.width << " x " << bad.box.height << (bad.antialiased ? " antialiased" : "");
    }
    font->SetProperty(kFontAntialiased, 0);
    const VeRect box = {0, 0, 16, 16};
    EXPECT_EQ(font->DrawGlyph('a', nullptr, &box), kVeFail);
    EXPECT_EQ(font->DrawGlyph('a', target.image.get(), nullptr), kVeFail);
    // Characters above 0xFFFF are refused.
    EXPECT_EQ(font->DrawGlyph(0x10000, target.image.get(), &box), kVeFail);
    EXPECT_EQ(font->Measure('a', nullptr), kVeFail);
    // A character the face lacks draws its missing-glyph box; a box past the
    // target is clipped by the copy; an empty box draws nothing.
    EXPECT_EQ(font->DrawGlyph(0x4E00, target.image.get(), &box), kVeOk);
    const VeRect outside = {10, 10, 40, 40}, empty = {0, 0, 0, 0};
    EXPECT_EQ(font->DrawGlyph('W', target.image.get(), &outside), kVeOk);
    EXPECT_EQ(font->DrawGlyph('W', target.image.get(), &empty), kVeOk);
    // The largest size draws (cut to the work bitmap).
    ASSERT_EQ(font->SetProperty(kFontSize, 512), kVeOk);
    std::int32_t width = 0;
    EXPECT_EQ(font->Measure('W', &width), kVeOk);
    // At 512, W's advance must pass 300 pixels.
    EXPECT_GT(width, 300);
    const VeRect whole = {0, 0, 512, 512};
    Target large(512, 512);
    EXPECT_EQ(font->DrawGlyph('W', large.image.get(), &whole), kVeOk);
}

TEST(FontReaderClass, AnswersItsInterfacesAndLogsItsCreation) {
    IVeUnknown* made = ui_testing::CreateLogged(CreateFontReader, "VeFontReader");
    ASSERT_NE(made, nullptr);
    void* asked = nullptr;
    EXPECT_EQ(made->QueryInterface(kIidFontReader, &asked), kVeOk);
    EXPECT_EQ(asked, made);
    made->Release();
    // An interface the reader lacks gives kVeNoInterface and writes null.
    EXPECT_EQ(made->QueryInterface(kIidFontCache, &asked), kVeNoInterface);
    EXPECT_EQ(asked, nullptr);
    EXPECT_EQ(made->Release(), 0u);
}

}  // namespace
