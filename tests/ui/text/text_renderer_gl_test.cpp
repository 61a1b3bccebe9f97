// The text renderer: preloading, quads and batches as the renderer receives
// them (a recording renderer), full frames, and text drawn through the real
// renderer component into a camera surface, read back on llvmpipe and
// compared with the font reader's glyphs at the pen positions.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/ref_counted.h"
#include "gfx/core/camera.h"
#include "gfx/core/raster.h"
#include "tests/fixtures/log_capture.h"
#include "tests/ui/creation_log.h"
#include "tests/render/renderer_fixture.h"
#include "tests/ui/text/test_font.h"
#include "tests/ui/text/text_test_support.h"
#include "ui/renderer/classes.h"
#include "ui/renderer/surface.h"
#include "ui/text/glyph_cache.h"

namespace {

using namespace text_testing;

// Keeps what the text renderer sends instead of drawing it.
class RecordingRenderer final : public RefCounted<IVeRwRenderer> {
public:
    // One draw as the renderer received it: the texture state current at the call, plus copies of
    // the vertex and index arrays, so they stay readable after the call returns.
    struct DrawCall {
        std::intptr_t texture;
        std::vector<gfx::Im2DVertex> vertices;
        std::vector<std::uint16_t> indices;
    };
    // Every Draw and DrawIndexed call in order; tests clear it between passes.
    std::vector<DrawCall> draws;

    VeResult CreateCamera(IPortImage*) override { return kVeOk; }
    VeResult Slot5() override { return kVeOk; }
    VeResult CreateRasterParams(IVeRwSurfaceParams** out) override { return ui::MakeSurfaceParams(out); }
    VeResult SetRaster(IPortImage*) override { return kVeOk; }
    // Reports no raster: the comma operator stores null in *out and still returns kVeOk.
    VeResult GetRaster(IPortImage** out) override { return *out = nullptr, kVeOk; }
    VeResult BeginUpdate() override { return kVeOk; }
    VeResult EndUpdate() override { return kVeOk; }
    // Only the texture state is accepted and any other state fails, so each recorded texture is
    // the last value set with kRendererTexture, or 0 before one is set.
    VeResult SetRenderState(std::uint32_t state, std::intptr_t value) override {
        if (state != kRendererTexture) return kVeFail;
        texture_ = value;
        return kVeOk;
    }
    VeResult GetRenderState(std::uint32_t, std::intptr_t*) override { return kVeFail; }
    VeResult DrawIndexed(std::int32_t, const gfx::Im2DVertex* vertices, std::int32_t count,
                         const std::uint16_t* indices, std::int32_t indexCount) override {
        // Copies count vertices and indexCount indices; the first argument is ignored.
        draws.push_back({texture_, {vertices, vertices + count}, {indices, indices + indexCount}});
        return kVeOk;
    }
    VeResult Draw(std::int32_t, const gfx::Im2DVertex* vertices, std::int32_t count) override {
        draws.push_back({texture_, {vertices, vertices + count}, {}});
        return kVeOk;
    }

private:
    std::intptr_t texture_ = 0;
};

// A glyph cache that counts the glyphs asked of it.
class CountingCache final : public RefCounted<IVeFontCache> {
public:
    // Wraps a real cache made by CreateFontCache and forwards every call to it, so the text
    // renderer sees normal caching while the test counts requests.
    CountingCache() {
        IVeUnknown* made = nullptr;
        EXPECT_EQ(CreateFontCache(nullptr, &made), kVeOk);
        cache_ = static_cast<IVeFontCache*>(made);
    }
    // Drops the reference that CreateFontCache handed out.
    ~CountingCache() override { cache_->Release(); }
    // Counts GetGlyph calls only; tests set it back to 0 before each step they measure.
    int glyphsAsked = 0;

    VeResult SetProperty(std::uint32_t n, std::intptr_t v) override { return cache_->SetProperty(n, v); }
    VeResult GetProperty(std::uint32_t n, std::intptr_t* v) override { return cache_->GetProperty(n, v); }
    VeResult Reset() override { return cache_->Reset(); }
    VeResult SetPageParams(IVeUnknown* p) override { return cache_->SetPageParams(p); }
    VeResult GetPageParams(IVeUnknown** p) override { return cache_->GetPageParams(p); }
    VeResult GetGlyph(IVeFontReader* f, std::uint32_t c, IPortImage** page, std::int32_t* x, std::int32_t* y,
                      std::int32_t* w, std::int32_t* h) override {
        ++glyphsAsked;
        return cache_->GetGlyph(f, c, page, x, y, w, h);
    }
    VeResult AddFont(IVeFontReader* f) override { return cache_->AddFont(f); }
    VeResult FontState(IVeFontReader* f) override { return cache_->FontState(f); }
    VeResult FlushFont(IVeFontReader* f) override { return cache_->FlushFont(f); }
    VeResult FlushAll() override { return cache_->FlushAll(); }
    VeResult Initialise() override { return cache_->Initialise(); }
    VeResult BeginFrame() override { return cache_->BeginFrame(); }
    VeResult EndFrame() override { return cache_->EndFrame(); }

private:
    IVeFontCache* cache_ = nullptr;
};

// Widens each byte to one 16-bit unit without decoding UTF-8. Going through uint8_t makes "\xE9"
// become 0x00E9 rather than a sign-extended 0xFFE9. The closing 0 ends the string, since DrawText
// gets only a pointer.
std::vector<std::uint16_t> Utf16(const char* text) {
    std::vector<std::uint16_t> out;
    for (const char* at = text; *at; ++at) out.push_back(std::uint8_t(*at));
    out.push_back(0);
    return out;
}

class TextRendererTest : public ::testing::Test {
protected:
    // Both REQUIRE macros assert, so a missing renderer or test face ends SetUp and the test body
    // does not run.
    void SetUp() override {
        REQUIRE_RENDERER();
        REQUIRE_TEST_FACE();
        IVeUnknown* made = nullptr;
        ASSERT_EQ(CreateTextRenderer(nullptr, &made), kVeOk);
        text.object = static_cast<IVeTextRenderer*>(made);
    }
    // Sends drawing to the recorder; tests that inspect quads call this before drawing.
    void UseRecorder() { ASSERT_EQ(text->SetRenderer(recorder.get()), kVeOk); }
    VeResult Draw(const char* string) { return text->DrawText(Utf16(string).data()); }
    // Pen properties come back as an intptr_t bit pattern, which PropertyFloat turns into a float.
    float Pen(std::uint32_t property) {
        std::intptr_t value = 0;
        text->GetProperty(property, &value);
        return PropertyFloat(value);
    }
    // The advance the font reader reports for one character; the tests add these up to predict pen
    // positions.
    int Width(IVeFontReader* font, char c) {
        std::int32_t width = 0;
        font->Measure(std::uint8_t(c), &width);
        return width;
    }
    // The glyph cache the text renderer is using, read back through its property.
    IVeFontCache* Cache() {
        std::intptr_t value = 0;
        text->GetProperty(kTextGlyphCache, &value);
        return reinterpret_cast<IVeFontCache*>(value);
    }

    Held<IVeTextRenderer> text;
    Held<RecordingRenderer> recorder{new RecordingRenderer};
};

TEST_F(TextRendererTest, AFontIsPreloadedOnceByItsKind) {
    Held<CountingCache> cache(new CountingCache);
    ASSERT_EQ(text->SetProperty(kTextGlyphCache, reinterpret_cast<std::intptr_t>(cache.get())), kVeOk);
    UseRecorder();
    Held<IVeFontReader> font(NewFont(kTestFace, 16));
    ASSERT_EQ(text->SetFont(font.get()), kVeOk);
    // Setting a font preloads glyphs through the cache, and setting the same font again asks for
    // none.
    EXPECT_EQ(cache->glyphsAsked, 2 * 77);
    ASSERT_EQ(text->SetFont(font.get()), kVeOk);
    EXPECT_EQ(cache->glyphsAsked, 2 * 77);

    struct Kind {
        std::intptr_t kind;
        int asked;
    };
    // The kind of a newly set font decides how many glyphs are asked for: kind 3 asks 2 * 17, kind
    // 4 none, and kind 7 as many as the default font. A new size-18 font each time keeps earlier
    // preloads out of the count.
    for (const Kind& k : {Kind{3, 2 * 17}, Kind{4, 0}, Kind{7, 2 * 77}}) {
        Held<IVeFontReader> other(NewFont(kTestFace, 18));
        other->SetProperty(kFontKind, k.kind);
        cache->glyphsAsked = 0;
        ASSERT_EQ(text->SetFont(other.get()), kVeOk);
        EXPECT_EQ(cache->glyphsAsked, k.asked) << "kind " << k.kind;
    }
    // The first characters of the list end up most recently used, and the
    // protection flag is back as it was.
    std::intptr_t protect = 0;
    cache->GetProperty(kCacheProtectFrame, &protect);
    // After preloading, kCacheProtectFrame reads 1 again.
    EXPECT_EQ(protect, 1);

    // Inside Begin / End a new font is not preloaded.
    Held<IVeFontReader> late(NewFont(kTestFace, 20));
    cache->glyphsAsked = 0;
    // Between Begin and End, setting a font asks the cache for no glyphs.
    text->Begin();
    ASSERT_EQ(text->SetFont(late.get()), kVeOk);
    text->End();
    EXPECT_EQ(cache->glyphsAsked, 0);
}

TEST_F(TextRendererTest, ThreeHundredCharactersGoOutIn128128And44) {
    UseRecorder();
    Held<IVeFontReader> font(NewFont(kTestFace, 16));
    text->SetFont(font.get());
    std::string many(300, 'e');
    text->Begin();
    ASSERT_EQ(Draw(many.c_str()), kVeOk);
    text->End();
    // 300 quads go out in batches of at most 128: 128 + 128 + 44 = 300, each quad with 4 vertices
    // and 6 indices.
    ASSERT_EQ(recorder->draws.size(), 3u);
    const int quads[3] = {128, 128, 44};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(recorder->draws[i].vertices.size(), std::size_t(quads[i] * 4));
        EXPECT_EQ(recorder->draws[i].indices.size(), std::size_t(quads[i] * 6));
        EXPECT_NE(recorder->draws[i].texture, 0);
    }
    // Indices restart in each batch: the first quad of the third batch uses vertices 0..3 as
    // triangles (1,3,0) and (0,3,2), and the second quad uses the same pattern plus 4.
    const std::vector<std::uint16_t>& indices = recorder->draws[2].indices;
    EXPECT_EQ(std::vector<std::uint16_t>(indices.begin(), indices.begin() + 12),
              (std::vector<std::uint16_t>{1, 3, 0, 0, 3, 2, 5, 7, 4, 4, 7, 6}));
    // The pen starts at its default 50 and moves by the advance of each of the 300 characters,
    // across the batch breaks too.
    EXPECT_FLOAT_EQ(Pen(kTextPenX), 50.0f + 300 * Width(font.get(), 'e'));
}

TEST_F(TextRendererTest, QuadsSitAtThePenAndASpaceOnlyMovesIt) {
    UseRecorder();
    Held<IVeFontReader> font(NewFont(kTestFace, 24));
    text->SetFont(font.get());
    ASSERT_EQ(text->SetProperty(kTextColour, 0x00336699), kVeOk);
    text->SetProperty(kTextPenX, FloatProperty(10));
    text->SetProperty(kTextPenY, FloatProperty(20));
    text->Begin();
    ASSERT_EQ(Draw("a b"), kVeOk);
    text->End();
    ASSERT_EQ(recorder->draws.size(), 1u);
    const std::vector<gfx::Im2DVertex>& v = recorder->draws[0].vertices;
    // The space moves the pen without making a quad, so "a b" gives only two quads.
    ASSERT_EQ(v.size(), 8u);  // two quads
    const float a = float(Width(font.get(), 'a')), space = float(Width(font.get(), ' '));
    const float b = float(Width(font.get(), 'b'));
    // Bottom-left, top-left, bottom-right, top-right.
    EXPECT_FLOAT_EQ(v[0].x, 10);
    // The bottom edge is pen Y plus the font size, 20 + 24 = 44; the top edge is at pen Y.
    EXPECT_FLOAT_EQ(v[0].y, 44);
    EXPECT_FLOAT_EQ(v[1].y, 20);
    EXPECT_FLOAT_EQ(v[2].x, 10 + a);
    // The quad for b starts after the advances of a and of the space.
    EXPECT_FLOAT_EQ(v[4].x, 10 + a + space);
    EXPECT_FLOAT_EQ(v[7].x, 10 + a + space + b);
    EXPECT_FLOAT_EQ(Pen(kTextPenX), 10 + a + space + b);
    // Drawing moves the pen along x only.
    EXPECT_FLOAT_EQ(Pen(kTextPenY), 20);
    for (const gfx::Im2DVertex& vertex : v) {
        EXPECT_EQ(vertex.colour, 0xFF336699u);  // alpha forced to 255
        // Every glyph vertex has z 0.5 and recipZ 1.
        EXPECT_FLOAT_EQ(vertex.z, 0.5f);
        EXPECT_FLOAT_EQ(vertex.recipZ, 1.0f);
    }
    // Texture coordinates are the glyph's box over the 128-texel page.
    IPortImage* page = nullptr;
    std::int32_t x, y, w, h;
    // Asking the cache again for a returns the box its quad was built from.
    ASSERT_EQ(Cache()->GetGlyph(font.get(), 'a', &page, &x, &y, &w, &h), kVeOk);
    EXPECT_FLOAT_EQ(v[1].u, x / 128.0f);
    EXPECT_FLOAT_EQ(v[1].v, y / 128.0f);
    EXPECT_FLOAT_EQ(v[2].u, (x + w) / 128.0f);
    EXPECT_FLOAT_EQ(v[2].v, (y + h) / 128.0f);

    // Slant moves the top edge right by a third of the size; the inset pulls
    // the coordinates inwards; spaces drawn as glyphs make a quad.
    recorder->draws.clear();
    text->SetProperty(kTextSlant, 1);
    text->SetProperty(kTextTexelInset, 1);
    text->SetProperty(kTextDrawSpaces, 1);
    text->SetProperty(kTextPenX, FloatProperty(10));
    text->Begin();
    ASSERT_EQ(Draw("a b"), kVeOk);
    text->End();
    std::vector<gfx::Im2DVertex> s;  // the glyphs may lie on several pages
    for (const RecordingRenderer::DrawCall& call : recorder->draws) s.insert(s.end(), call.vertices.begin(), call.vertices.end());
    // Three quads of 4 vertices each, since the space now makes a quad.
    ASSERT_EQ(s.size(), 12u);
    // With slant, the top-left vertex lies 24 / 3 = 8 right of the bottom-left one at 10.
    EXPECT_FLOAT_EQ(s[1].x, 10 + 8);
    EXPECT_FLOAT_EQ(s[3].x, 10 + a + 8);
    EXPECT_FLOAT_EQ(s[0].x, 10);
    // The inset moves the left u inwards by 0.6 texel, and the right u and both v edges by 0.65
    // texel.
    EXPECT_FLOAT_EQ(s[1].u, (x + 0.6f) / 128.0f);
    EXPECT_FLOAT_EQ(s[2].u, (x + w - 0.65f) / 128.0f);
    EXPECT_FLOAT_EQ(s[1].v, (y + 0.65f) / 128.0f);
    EXPECT_FLOAT_EQ(s[2].v, (y + h - 0.65f) / 128.0f);
}

TEST_F(TextRendererTest, AnEmptyStringWithTheBoxDrawsAZeroWidthBox) {
    UseRecorder();
    Held<IVeFontReader> font(NewFont(kTestFace, 16));
    text->SetFont(font.get());
    text->SetProperty(kTextBox, 1);
    text->SetProperty(kTextBoxColour, 0x00123456);
    text->Begin();
    ASSERT_EQ(Draw(""), kVeOk);
    text->End();
    ASSERT_EQ(recorder->draws.size(), 1u);
    const RecordingRenderer::DrawCall& box = recorder->draws[0];
    // The box is drawn with no texture bound.
    EXPECT_EQ(box.texture, 0);
    ASSERT_EQ(box.vertices.size(), 4u);
    EXPECT_FLOAT_EQ(box.vertices[0].x, box.vertices[2].x);
    // The box spans the pen's row: y from the default pen at 50 to 50 + 16 = 66.
    EXPECT_FLOAT_EQ(box.vertices[0].y, 66);
    EXPECT_FLOAT_EQ(box.vertices[1].y, 50);
    // The box's z of 0.6 differs from the 0.5 of the glyphs.
    EXPECT_FLOAT_EQ(box.vertices[0].z, 0.6f);
    EXPECT_EQ(box.vertices[0].colour, 0xFF123456u);
}

TEST_F(TextRendererTest, OutsideBeginAndEndTextIsOnlyFetched) {
    UseRecorder();
    Held<IVeFontReader> font(NewFont(kTestFace, 16));
    text->SetFont(font.get());
    // Drawn outside Begin and End, the string only loads its glyphs into the cache: nothing
    // reaches the renderer and the pen stays at 50.
    ASSERT_EQ(Draw("\xE9t\xE9"), kVeOk);
    EXPECT_TRUE(recorder->draws.empty());
    EXPECT_FLOAT_EQ(Pen(kTextPenX), 50);
    EXPECT_EQ(Cache()->FontState(font.get()), kVeFontHasPages);
    // With no font a default one is made; with no renderer nothing draws.
    Held<IVeTextRenderer> bare;
    IVeUnknown* made = nullptr;
    ASSERT_EQ(CreateTextRenderer(nullptr, &made), kVeOk);
    bare.object = static_cast<IVeTextRenderer*>(made);
    // A text renderer whose SetRenderer was never called fails to draw.
    EXPECT_EQ(bare->DrawText(Utf16("x").data()), kVeFail);
    IVeFontReader* defaultFont = nullptr;
    // GetFont then returns a default font with a reference, which the test drops.
    ASSERT_EQ(bare->GetFont(&defaultFont), kVeOk);
    ASSERT_NE(defaultFont, nullptr);
    defaultFont->Release();
    EXPECT_EQ(bare->DrawText(nullptr), kVeFail);
    // Property number 12 is rejected.
    EXPECT_EQ(bare->SetProperty(12, 0), kVeFail);
    EXPECT_EQ(bare->SetRenderer(font.get()), kVeFail);  // not a renderer
}

TEST_F(TextRendererTest, TwoFullFramesInARowEmptyTheCacheAndDrawingGoesOn) {
    UseRecorder();
    Held<IVeFontReader> font(NewFont(kTestFace, 64));  // two strips a page
    // Kind 4 preloads nothing, so only the drawn letters fill the cache.
    font->SetProperty(kFontKind, 4);
    text->SetFont(font.get());
    // With one page at most, the alphabet at size 64 does not fit, so the letters that don't fit
    // are skipped.
    ASSERT_EQ(Cache()->SetProperty(kCacheLargestPageCount, 1), kVeOk);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    float expectedPen = 50;
    for (const char* c = alphabet; *c; ++c) expectedPen += float(Width(font.get(), *c));
    for (int frame = 0; frame < 2; ++frame) {
        text->SetProperty(kTextPenX, FloatProperty(50));
        ASSERT_EQ(text->Begin(), kVeOk);
        ASSERT_EQ(Draw(alphabet), kVeOk) << frame;
        EXPECT_FLOAT_EQ(Pen(kTextPenX), expectedPen);  // skipped letters still move the pen
        ASSERT_EQ(text->End(), kVeOk);
        // After each full frame the cache keeps its single page.
        EXPECT_EQ(ui::glyphs::GlyphCachePageCount(Cache()), 1);
    }
    ASSERT_EQ(text->Begin(), kVeOk);
    // After a second full frame in a row, the next Begin empties the cache, so "AB" then fits and
    // goes out in one batch.
    EXPECT_EQ(ui::glyphs::GlyphCachePageCount(Cache()), 0);
    recorder->draws.clear();
    ASSERT_EQ(Draw("AB"), kVeOk);
    EXPECT_EQ(recorder->draws.size(), 1u);
    text->End();
}

TEST_F(TextRendererTest, AFontOnlyTheCacheStillHoldsIsFlushedWhenReplaced) {
    UseRecorder();
    Held<IVeFontReader> kept(NewFont(kTestFace, 16));
    Held<IVeFontReader> empty(NewFont(kTestFace, 17));
    empty->SetProperty(kFontKind, 4);  // preloads nothing
    text->SetFont(kept.get());
    // The pages preloaded for the kept font.
    const int pages = ui::glyphs::GlyphCachePageCount(Cache());
    ASSERT_GT(pages, 0);
    text->SetFont(empty.get());
    EXPECT_EQ(ui::glyphs::GlyphCachePageCount(Cache()), pages);  // its owner still holds it

    IVeFontReader* dropped = NewFont(kTestFace, 18);
    dropped->SetProperty(kFontKind, 3);
    text->SetFont(dropped);
    dropped->Release();  // now the renderer and the cache hold it
    // The kind-3 font's preload added pages.
    ASSERT_GT(ui::glyphs::GlyphCachePageCount(Cache()), pages);
    text->SetFont(empty.get());
    // Replacing a font that only the renderer and the cache still held flushes its pages, back to
    // the kept font's count.
    EXPECT_EQ(ui::glyphs::GlyphCachePageCount(Cache()), pages);
}

// Reads a camera surface back as a mask of pixels equal to `colour`.
std::vector<bool> Mask(IPortImage* surface, int width, int height, Pixel colour) {
    // Points the gfx pixel reads at the surface's raster, then marks each pixel within 8 of
    // colour.
    std::intptr_t raster = 0;
    surface->GetProperty(kSurfaceRasterProperty, &raster);
    gfx::TargetRaster(reinterpret_cast<gfx::Raster*>(raster));
    std::vector<bool> mask(std::size_t(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) mask[std::size_t(y * width + x)] = Near(ReadPixel(x, y), colour, 8);
    return mask;
}

// A 96 x 48 camera surface with a depth raster, drawn into by the real renderer.
struct Screen {
    static constexpr int kWidth = 96, kHeight = 48;
    IPortImage* surface = nullptr;
    IVeRwRenderer* renderer = nullptr;
    Screen() {
        IVeUnknown* made = nullptr;
        EXPECT_EQ(CreateRwRenderer(nullptr, &made), kVeOk);
        renderer = static_cast<IVeRwRenderer*>(made);
        IVeRwSurfaceParams* params = nullptr;
        renderer->CreateRasterParams(&params);
        params->SetValue(kSurfaceType, kSurfaceCamera);
        params->SetValue(kSurfaceWidth, kWidth);
        params->SetValue(kSurfaceHeight, kHeight);
        params->SetValue(kSurfaceDepthRaster, 1);
        EXPECT_EQ(params->CreateSurface(&surface), kVeOk);
        // The params are no longer needed once the surface exists.
        params->Release();
        EXPECT_EQ(renderer->CreateCamera(surface), kVeOk);
    }
    ~Screen() {
        // Releases the two references the constructor made.
        renderer->Release();
        surface->Release();
    }
    void Draw(IVeTextRenderer* text, const char* string) {
        // Each pass clears image and depth to black, turns on texture filtering and starts the pen
        // at (4, 6), so every pass begins from the same state.
        ASSERT_EQ(renderer->BeginUpdate(), kVeOk);
        const gfx::RGBA black = {0, 0, 0, 255};
        gfx::ClearCamera(gfx::GetCurrentCamera(), &black, gfx::kClearImage | gfx::kClearZ);
        renderer->SetRenderState(kRendererTextureFilter, 1);
        text->SetProperty(kTextPenX, FloatProperty(4));
        text->SetProperty(kTextPenY, FloatProperty(6));
        text->Begin();
        EXPECT_EQ(text->DrawText(Utf16(string).data()), kVeOk);
        text->End();
        renderer->EndUpdate();
    }
};

TEST_F(TextRendererTest, TextReadBackEqualsTheFontReadersGlyphsAtThePen) {
    Screen screen;
    ASSERT_EQ(text->SetRenderer(screen.renderer), kVeOk);
    Held<IVeFontReader> font(NewFont(kTestFace, 24));
    text->SetFont(font.get());
    screen.Draw(text.get(), "Hiq");
    const std::vector<bool> drawn = Mask(screen.surface, Screen::kWidth, Screen::kHeight, {255, 255, 255, 255});

    // The reader's glyphs placed at the pen positions.
    Held<IPortImage> expected(NewImage(Screen::kWidth, Screen::kHeight, kImageFormat1555));
    int penX = 4;
    for (char c : std::string("Hiq")) {
        // Each box starts at the pen, is the character's advance wide and the font size high; the
        // pen then moves by that width.
        const VeRect box = {penX, 6, Width(font.get(), c), 24};
        ASSERT_EQ(font->DrawGlyph(std::uint8_t(c), expected.get(), &box), kVeOk);
        penX += box.width;
    }
    int ink = 0, wrong = 0;
    for (int y = 0; y < Screen::kHeight; ++y)
        for (int x = 0; x < Screen::kWidth; ++x) {
            const bool want = Pixel16(expected.get(), x, y) == 0xFFFF;
            ink += want;
            wrong += want != drawn[std::size_t(y * Screen::kWidth + x)];
        }
    // Requiring more than 40 ink pixels keeps a blank picture from passing.
    EXPECT_GT(ink, 40);
    // Every pixel of the rendered text must match the reader's glyphs.
    EXPECT_EQ(wrong, 0);

    // Slant: the top of the stem moves right, its foot stays.
    text->SetProperty(kTextSlant, 1);
    screen.Draw(text.get(), "l");
    const std::vector<bool> slanted = Mask(screen.surface, Screen::kWidth, Screen::kHeight, {255, 255, 255, 255});
    text->SetProperty(kTextSlant, 0);
    screen.Draw(text.get(), "l");
    const std::vector<bool> upright = Mask(screen.surface, Screen::kWidth, Screen::kHeight, {255, 255, 255, 255});
    const auto leftmost = [](const std::vector<bool>& mask, int y) {
        for (int x = 0; x < Screen::kWidth; ++x)
            if (mask[std::size_t(y * Screen::kWidth + x)]) return x;
        return -1;
    };
    const int top = 6 + 5, foot = 6 + 18;  // within the stem of l (ascender to baseline)
    ASSERT_GE(leftmost(upright, top), 0);
    // The slanted stem's top lies at least 5 pixels further right, while its foot moves by at most
    // 2.
    EXPECT_GE(leftmost(slanted, top) - leftmost(upright, top), 5);
    EXPECT_LE(std::abs(leftmost(slanted, foot) - leftmost(upright, foot)), 2);

    // The box fills the text's row behind the glyphs.
    text->SetProperty(kTextBox, 1);
    text->SetProperty(kTextBoxColour, 0xFFFF0000);
    screen.Draw(text.get(), "Hiq");
    const std::vector<bool> white = Mask(screen.surface, Screen::kWidth, Screen::kHeight, {255, 255, 255, 255});
    const std::vector<bool> red = Mask(screen.surface, Screen::kWidth, Screen::kHeight, {255, 0, 0, 255});
    // Drawing the box leaves the glyph pixels unchanged.
    EXPECT_EQ(white, drawn);
    for (int y = 0; y < Screen::kHeight; ++y)
        for (int x = 0; x < Screen::kWidth; ++x) {
            // The box covers x from 4 to the final pen and y from 6 to 6 + 24 = 30.
            const bool inBox = x >= 4 && x < penX && y >= 6 && y < 30;
            const std::size_t at = std::size_t(y * Screen::kWidth + x);
            // Inside the box every pixel that is not white is red, and outside it none is red.
            ASSERT_EQ(inBox && !white[at], bool(red[at])) << x << "," << y;
        }
}

TEST(TextRendererClass, LogsItsCreation) {
    IVeUnknown* made = ui_testing::CreateLogged(CreateTextRenderer, "VeTextRenderer");
    ASSERT_NE(made, nullptr);
    auto* text = static_cast<IVeTextRenderer*>(made);
    std::intptr_t value = 0;
    text->GetProperty(kTextPenX, &value);
    // A new text renderer starts with pen X 50, white text, an opaque black box and texture flag
    // 1, and Reset brings pen X back to 50.
    EXPECT_FLOAT_EQ(PropertyFloat(value), 50);
    text->GetProperty(kTextColour, &value);
    EXPECT_EQ(std::uint32_t(value), 0xFFFFFFFFu);
    text->GetProperty(kTextBoxColour, &value);
    EXPECT_EQ(std::uint32_t(value), 0xFF000000u);
    text->GetProperty(kTextTextureFlag, &value);
    EXPECT_EQ(value, 1);
    text->SetProperty(kTextPenX, FloatProperty(3));
    ASSERT_EQ(text->Reset(), kVeOk);
    text->GetProperty(kTextPenX, &value);
    EXPECT_FLOAT_EQ(PropertyFloat(value), 50);
    // Release returns 0, since the test held the only reference.
    EXPECT_EQ(made->Release(), 0u);
}

}  // namespace
