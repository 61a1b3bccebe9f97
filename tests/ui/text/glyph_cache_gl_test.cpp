// The glyph cache with real pages (drawing surfaces on llvmpipe) and the
// test face: placement in strips and pages, eviction by page count and by
// font, frames with protection and compaction, the page parameter rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "tests/fixtures/log_capture.h"
#include "tests/ui/creation_log.h"
#include "tests/render/renderer_fixture.h"
#include "tests/ui/text/test_font.h"
#include "tests/ui/text/text_test_support.h"
#include "ui/renderer/surface.h"
#include "ui/text/glyph_cache.h"

namespace {

using namespace text_testing;

// Where GetGlyph placed a glyph. The defaults of -1 and null show fields left unwritten, and the
// defaulted == compares all five fields.
struct Box {
    IPortImage* page = nullptr;
    std::int32_t x = -1, y = -1, width = -1, height = -1;
    bool operator==(const Box&) const = default;
};

class GlyphCacheTest : public ::testing::Test {
protected:
    // Every test starts from a new cache with 128 x 128 texture pages, no format given and the
    // texture flag on.
    void SetUp() override {
        REQUIRE_RENDERER();
        REQUIRE_TEST_FACE();
        IVeUnknown* made = nullptr;
        ASSERT_EQ(CreateFontCache(nullptr, &made), kVeOk);
        cache.object = static_cast<IVeFontCache*>(made);
        SetPages(128, 128, 0, true);
    }

    // Builds a parameter set and hands it to SetPageParams. A format of 0 is not written, leaving
    // the format to the cache's rules, and the texture flag goes into kSurfaceFallbackOrder.
    void SetPages(int width, int height, std::uint32_t format, bool textureFlag) {
        IVeRwSurfaceParams* params = nullptr;
        ASSERT_EQ(ui::MakeSurfaceParams(&params), kVeOk);
        params->SetValue(kSurfaceType, kSurfaceTexture);
        params->SetValue(kSurfaceWidth, width);
        params->SetValue(kSurfaceHeight, height);
        if (format) params->SetValue(kSurfaceFormat, std::intptr_t(format));
        params->SetValue(kSurfaceFallbackOrder, textureFlag);
        ASSERT_EQ(cache->SetPageParams(params), kVeOk);
        params->Release();
    }

    // Returns GetGlyph's result for tests that expect a failure. The overload below expects kVeOk
    // and returns the box.
    VeResult Get(IVeFontReader* font, std::uint32_t character, Box& box) {
        return cache->GetGlyph(font, character, &box.page, &box.x, &box.y, &box.width, &box.height);
    }
    Box Get(IVeFontReader* font, std::uint32_t character) {
        Box box;
        EXPECT_EQ(Get(font, character, box), kVeOk) << character;
        return box;
    }
    int Pages() { return ui::glyphs::GlyphCachePageCount(cache.get()); }

    Held<IVeFontCache> cache;
};

// The glyph in a page equals the font reader's drawing of it. The page is
// locked once: unlocking a texture uploads it.
void ExpectGlyphInPage(IVeFontReader* font, std::uint32_t character, const Box& box) {
    // Draws the glyph again into a fresh image of the box's size and the page's format, then
    // compares it pixel by pixel with the page at the box's offset.
    std::uint32_t format = 0;
    box.page->GetFormat(&format);
    Held<IPortImage> expected(NewImage(box.width, box.height, format));
    const VeRect at = {0, 0, box.width, box.height};
    ASSERT_EQ(font->DrawGlyph(character, expected.get(), &at), kVeOk);
    void* pixels = nullptr;
    std::int32_t pitch = 0;
    ASSERT_EQ(box.page->Lock(1, &pixels, &pitch), kVeOk);
    int ink = 0, wrong = 0;
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x) {
            const std::uint16_t want = Pixel16(expected.get(), x, y);
            std::uint16_t have = 0;
            // Rows are pitch bytes apart and pixels two bytes wide, starting at the box's corner
            // in the page.
            std::memcpy(&have, static_cast<std::uint8_t*>(pixels) + (box.y + y) * pitch + (box.x + x) * 2, 2);
            // At least one non-zero pixel is required, so a blank glyph cannot pass by matching a
            // blank page.
            ink += want != 0;
            wrong += have != want;
        }
    box.page->Unlock();
    EXPECT_EQ(wrong, 0) << char(character);
    EXPECT_GT(ink, 0) << char(character);
}

TEST_F(GlyphCacheTest, GlyphsLieSideBySideInStripsOneCellHigh) {
    Held<IVeFontReader> font(NewFont(kTestFace, 32));
    const Box a = Get(font.get(), 'a');
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 0);
    // The strip height is the font size of 32, and the width is the glyph's advance.
    EXPECT_EQ(a.height, 32);
    std::int32_t advance = 0;
    font->Measure('a', &advance);
    EXPECT_EQ(a.width, advance);
    const Box b = Get(font.get(), 'b');
    // The second glyph starts where the first ends, in the same page.
    EXPECT_EQ(b.x, a.width);
    EXPECT_EQ(b.page, a.page);
    EXPECT_EQ(Get(font.get(), 'a'), a);  // drawn once, handed out again
    ExpectGlyphInPage(font.get(), 'a', a);
    ExpectGlyphInPage(font.get(), 'b', b);
    std::uint32_t format = 0;
    a.page->GetFormat(&format);
    EXPECT_EQ(format, std::uint32_t(kImageFormat4444));  // a 16-bit format with the texture flag

    // Wide glyphs fill the first strip (128 / 27) and open the next ones.
    std::set<int> strips;
    for (int i = 0; i < 10; ++i) {
        // Characters 0x100 and up are each wide enough that ten of them overflow a 128-pixel
        // strip.
        const Box w = Get(font.get(), 0x100 + i);  // different letters, all wide enough
        EXPECT_EQ(w.page, a.page);
        strips.insert(w.y);
    }
    EXPECT_GE(strips.size(), 2u);
    // Each strip starts at a multiple of the 32-pixel cell height.
    for (int y : strips) EXPECT_EQ(y % 32, 0);
    EXPECT_EQ(Pages(), 1);
}

TEST_F(GlyphCacheTest, ANewPageWhenTheStripsAreFullAndTheCountAllows) {
    Held<IVeFontReader> font(NewFont(kTestFace, 64));  // two strips a page
    std::set<IPortImage*> pages;
    // The 26 capitals need at least three pages. Counting the distinct page pointers must match
    // Pages().
    for (char c = 'A'; c <= 'Z'; ++c) pages.insert(Get(font.get(), c).page);
    EXPECT_EQ(int(pages.size()), Pages());
    EXPECT_GE(Pages(), 3);
    ASSERT_EQ(cache->SetProperty(kCacheLargestPageCount, 1), kVeOk);  // lowering it evicts the font
    EXPECT_EQ(Pages(), 0);
    EXPECT_EQ(cache->FontState(font.get()), kVeFontForgotten);
}

TEST_F(GlyphCacheTest, WithOnePageASecondFontEvictsTheFirst) {
    Held<IVeFontReader> first(NewFont(kTestFace, 20));
    Held<IVeFontReader> second(NewFont(kTestFace, 24));
    ASSERT_EQ(cache->SetProperty(kCacheLargestPageCount, 1), kVeOk);
    Get(first.get(), 'x');
    EXPECT_EQ(cache->FontState(first.get()), kVeFontHasPages);
    // With one page allowed, the second font's glyph takes that page by evicting the whole first
    // font.
    const Box y = Get(second.get(), 'y');
    EXPECT_EQ(Pages(), 1);
    EXPECT_EQ(cache->FontState(first.get()), kVeFontForgotten);
    EXPECT_EQ(cache->FontState(second.get()), kVeFontHasPages);
    ExpectGlyphInPage(second.get(), 'y', y);
}

// Frame protection is on by default (Reset reads back 1 below). With one page, filling it in a
// frame makes GetGlyph return kVeCacheFull instead of evicting the frame's glyphs, and every
// earlier glyph stays where it was, drawn right.
TEST_F(GlyphCacheTest, AFullCacheWhileProtectedKeepsTheFramesGlyphs) {
    Held<IVeFontReader> font(NewFont(kTestFace, 64));
    ASSERT_EQ(cache->SetProperty(kCacheLargestPageCount, 1), kVeOk);
    ASSERT_EQ(cache->BeginFrame(), kVeOk);
    std::vector<std::pair<char, Box>> drawn;
    VeResult result = kVeOk;
    for (char c = 'A'; c <= 'Z' && result == kVeOk; ++c) {
        Box box;
        result = Get(font.get(), c, box);
        if (result == kVeOk) drawn.emplace_back(c, box);
    }
    EXPECT_EQ(result, kVeCacheFull);
    ASSERT_GE(drawn.size(), 2u);
    for (const auto& [c, box] : drawn) {
        EXPECT_EQ(Get(font.get(), c), box) << c;
        ExpectGlyphInPage(font.get(), c, box);
    }
    ASSERT_EQ(cache->EndFrame(), kVeOk);

    // Unprotected, the least recently used glyphs make room.
    ASSERT_EQ(cache->BeginFrame(), kVeOk);
    ASSERT_EQ(cache->SetProperty(kCacheProtectFrame, 0), kVeOk);
    // With protection off, all 26 lowercase letters succeed within the one page.
    for (char c = 'a'; c <= 'z'; ++c) Get(font.get(), c);
    ASSERT_EQ(cache->EndFrame(), kVeOk);
    EXPECT_EQ(Pages(), 1);
}

TEST_F(GlyphCacheTest, EndFrameDropsTheUnusedGlyphsOfAFullFontAndCompactsItsStrips) {
    Held<IVeFontReader> font(NewFont(kTestFace, 64));
    ASSERT_EQ(cache->SetProperty(kCacheLargestPageCount, 1), kVeOk);
    // Frame 1 fills the page; frame 2 keeps two of its glyphs and takes the
    // room of the others until it runs out, so the rest go at its end and
    // the survivors slide left over the gaps.
    ASSERT_EQ(cache->BeginFrame(), kVeOk);
    std::vector<char> frameOne;
    Box box;
    for (char c = 'a'; c <= 'z' && Get(font.get(), c, box) == kVeOk; ++c) frameOne.push_back(c);
    ASSERT_EQ(cache->EndFrame(), kVeOk);
    ASSERT_GE(frameOne.size(), 4u);
    // The second and last glyphs of frame one are kept, so there are gaps both before and between
    // them.
    std::vector<char> frameTwo = {frameOne[1], frameOne.back()};
    ASSERT_EQ(cache->BeginFrame(), kVeOk);
    for (char c : frameTwo) Get(font.get(), c);
    VeResult result = kVeOk;
    for (char c = 'A'; c <= 'Z'; ++c) {
        if ((result = Get(font.get(), c, box)) != kVeOk) break;
        frameTwo.push_back(c);
    }
    EXPECT_EQ(result, kVeCacheFull);
    ASSERT_EQ(cache->EndFrame(), kVeOk);

    // Every strip holds the frame's glyphs packed from x 0, drawn right.
    std::map<std::pair<IPortImage*, int>, std::vector<Box>> strips;
    for (char c : frameTwo) {
        const Box b = Get(font.get(), c);
        strips[{b.page, b.y}].push_back(b);
        ExpectGlyphInPage(font.get(), c, b);
    }
    // After sorting by x, each strip's boxes must abut from x 0 with no gap.
    for (auto& [strip, boxes] : strips) {
        std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.x < b.x; });
        int end = 0;
        for (const Box& b : boxes) {
            EXPECT_EQ(b.x, end) << "strip at y " << strip.second;
            end = b.x + b.width;
        }
    }
    EXPECT_EQ(Pages(), 1);
}

TEST_F(GlyphCacheTest, FlushesAndFontStates) {
    Held<IVeFontReader> font(NewFont(kTestFace, 20));
    Held<IVeFontReader> other(NewFont(kTestFace, 22));
    EXPECT_EQ(cache->FontState(font.get()), kVeFontForgotten);  // never seen
    ASSERT_EQ(cache->AddFont(font.get()), kVeOk);
    EXPECT_EQ(cache->FontState(font.get()), kVeFontForgotten);  // a record without pages goes
    Get(font.get(), 'q');
    Get(other.get(), 'q');
    // One glyph of each font gives two pages, so fonts do not share a page.
    EXPECT_EQ(Pages(), 2);
    // Flushing one font frees only its page and forgets it.
    ASSERT_EQ(cache->FlushFont(font.get()), kVeOk);
    EXPECT_EQ(Pages(), 1);
    EXPECT_EQ(cache->FontState(font.get()), kVeFontForgotten);
    ASSERT_EQ(cache->FlushAll(), kVeOk);
    EXPECT_EQ(Pages(), 0);
    EXPECT_EQ(cache->FontState(other.get()), kVeFontForgotten);
}

TEST_F(GlyphCacheTest, BadRequestsFail) {
    Held<IVeFontReader> font(NewFont(kTestFace, 20));
    // A 200-pixel cell is taller than the 128-pixel page.
    Held<IVeFontReader> tall(NewFont(kTestFace, 200));  // taller than a page
    Box box;
    EXPECT_EQ(Get(tall.get(), 'a', box), kVeFail);
    EXPECT_EQ(cache->GetGlyph(nullptr, 'a', &box.page, &box.x, &box.y, &box.width, &box.height), kVeFail);
    EXPECT_EQ(Get(font.get(), 0x10000, box), kVeFail);
    // Pages 16 wide refuse W but still hold i.
    SetPages(16, 128, 0, true);
    EXPECT_EQ(Get(font.get(), 'W', box), kVeFail);  // wider than a page
    EXPECT_EQ(Get(font.get(), 'i', box), kVeOk);
    // A negative page count and property number 3 are refused, as is a font reader passed where a
    // parameter set belongs.
    EXPECT_EQ(cache->SetProperty(kCacheLargestPageCount, -1), kVeFail);
    EXPECT_EQ(cache->SetProperty(3, 1), kVeFail);
    EXPECT_EQ(cache->SetPageParams(font.get()), kVeFail);  // not a parameter set
    std::intptr_t value = 0;
    // Reset brings back a largest page count of 20 and frame protection on.
    ASSERT_EQ(cache->Reset(), kVeOk);
    cache->GetProperty(kCacheLargestPageCount, &value);
    EXPECT_EQ(value, 20);
    cache->GetProperty(kCacheProtectFrame, &value);
    EXPECT_EQ(value, 1);
}

TEST_F(GlyphCacheTest, PageParameterRules) {
    struct Case {
        std::uint32_t format;
        bool textureFlag;
        std::uint32_t pageFormat;
        std::intptr_t flagAfter;
    };
    // Each case reads back the page parameters after the cache's rules. For example, 0x20108 with
    // the flag gives 0xC0210 and clears the flag, 0x40110 without the flag stays as given, and
    // 0xC0120 with the flag gives 32.
    for (const Case& c : {Case{0x20108, true, 0xC0210, 0}, Case{0x40110, true, 0xC0310, 1},
                          Case{0x40110, false, 0x40110, 0}, Case{0xC0120, true, 32, 1}}) {
        SetPages(64, 64, c.format, c.textureFlag);
        IVeUnknown* object = nullptr;
        // GetPageParams hands out an object that is read as a parameter set and released after
        // each case.
        ASSERT_EQ(cache->GetPageParams(&object), kVeOk);
        auto* params = static_cast<IVeRwSurfaceParams*>(object);
        std::intptr_t format = 0, flag = -1;
        params->GetValue(kSurfaceFormat, &format);
        params->GetValue(kSurfaceFallbackOrder, &flag);
        EXPECT_EQ(std::uint32_t(format), c.pageFormat) << std::hex << c.format;
        EXPECT_EQ(flag, c.flagAfter) << std::hex << c.format;
        object->Release();
    }
}

TEST(FontCacheClass, LogsItsCreation) {
    IVeUnknown* made = ui_testing::CreateLogged(CreateFontCache, "VeFontCache");
    ASSERT_NE(made, nullptr);
    void* asked = nullptr;
    // The cache does not answer the text renderer interface, and the one Release gives 0.
    EXPECT_EQ(made->QueryInterface(kIidTextRenderer, &asked), kVeNoInterface);
    EXPECT_EQ(made->Release(), 0u);
}

}  // namespace
