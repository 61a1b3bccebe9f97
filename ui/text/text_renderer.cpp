// The text renderer (class TextRenderer): a UTF-16 string laid out as a row
// of textured quads, one per character, at the pen, drawn through the
// renderer component. The mission's text and the cockpit's counters use it.
//
// Glyphs come from the glyph cache, which it makes (class FontCache, with a
// largest page count of 30) when the renderer is set, handing it the page
// parameters made from the renderer. Quads of one page go out together, up
// to 128 a draw, through one index table shared by every renderer. A full
// cache never fails a draw: the character only moves the pen, and two full
// frames in a row empty the cache at the next Begin. Outside Begin / End
// the characters are only fetched into the cache (a warm-up).

#include <array>
#include <string_view>

#include "framework/framework_object.h"
#include "startup/log.h"
#include "ui/renderer/interfaces.h"
#include "ui/text/classes.h"

namespace ui::text {

namespace {

constexpr int kQuadsPerBatch = 128;
constexpr float kTextZ = 0.5f, kBoxZ = 0.6f;
// Draws still set this state to 1 for the span of each DrawText and then put back the value read
// before, but only when that read succeeded.
constexpr std::uint32_t kDrawingState = 9;  // refused by the renderer component: remembered and restored only
// This replaces the cache's default largest page count of 20, and is applied only to a cache the
// renderer makes itself in SetRenderer.
constexpr std::int32_t kCachePageCount = 30;

// Each quad's vertices: bottom-left 0, top-left 1, bottom-right 2, top-right 3.
constexpr std::array<std::uint16_t, kQuadsPerBatch * 6> MakeQuadIndices() {
    // Quad q uses vertices 4q .. 4q+3, so 128 quads reach vertex 511 and every index fits 16 bits.
    // For q = 1 the six entries are 5, 7, 4, 4, 7, 6: triangles top-left, top-right, bottom-left
    // and bottom-left, top-right, bottom-right.
    std::array<std::uint16_t, kQuadsPerBatch * 6> indices = {};
    constexpr std::uint16_t kCorners[6] = {1, 3, 0, 0, 3, 2};
    for (int quad = 0; quad < kQuadsPerBatch; ++quad)
        for (int i = 0; i < 6; ++i) indices[std::size_t(quad * 6 + i)] = std::uint16_t(quad * 4 + kCorners[i]);
    return indices;
}
// Built at compile time. DrawBox also uses its first six entries for the single box quad.
constexpr std::array<std::uint16_t, kQuadsPerBatch * 6> kQuadIndices = MakeQuadIndices();

// Kind 3: digits and signs (counters); kind 4: nothing; others: English
// letters by frequency, then the rest.
constexpr char kDigitPreload[] = ".:'2415079683/+-=";
// Preload walks this list forwards and then backwards, fetching every character twice.
constexpr char kTextPreload[] = "etoairsnhlcdupgfmy.wbvTkB,PICA:S'!RNEDVOYHFjGLMWx2?q\"UJ() z41K50;796X/Q83Z+-=";

// Reset restores these defaults: pen at (50, 50), white text, black box, texture flag on.
struct Settings {
    float penX = 50, penY = 50;
    std::uint32_t textColour = 0xFFFFFFFF;
    std::uint32_t boxColour = 0xFF000000;
    bool texelInset = false, slant = false, box = false, drawSpaces = false;
    bool textureFlag = true;
};

// The new object gets its reference before the old one is released, so replacing an object with
// itself never drops its count to zero.
template <class T>
void Replace(T*& held, T* with) {
    if (with) with->AddRef();
    if (held) held->Release();
    held = with;
}

class TextRenderer final : public FrameworkObject<IVeTextRenderer, kIidTextRenderer> {
public:
    // The font may be one DrawText made itself; the reference from its creation is released here
    // too.
    ~TextRenderer() override {
        if (font_) font_->Release();
        if (cache_) cache_->Release();
        if (renderer_) renderer_->Release();
        if (pageParams_) pageParams_->Release();
    }

    // Only the settings return to their defaults; font, cache, renderer, page parameters and the
    // frame flags stay.
    VeResult Reset() override {
        settings_ = Settings();
        return kVeOk;
    }

    VeResult SetFont(IVeFontReader* font) override {
        if (font == font_) return kVeOk;
        IVeFontReader* previous = font_;
        font_ = font;
        if (font_) font_->AddRef();
        if (previous) {
            const bool cacheHoldsIt = cache_ && cache_->FontState(previous) == kVeFontHasPages;
            // Release returns the count left. When one reference remains and the cache held pages
            // for the font, those pages are flushed and the cache record dropped.
            if (previous->Release() == 1 && cacheHoldsIt) {
                cache_->FlushFont(previous);
                cache_->FontState(previous);  // lets go of the record and its reference
            }
        }
        // Preloading happens only outside Begin / End, and only when the cache has no pages for
        // the new font.
        if (font_ && cache_ && !drawing_ && cache_->FontState(font_) != kVeFontHasPages) Preload();
        return kVeOk;
    }

    VeResult GetFont(IVeFontReader** font) override {
        if (!font) return kVeFail;
        *font = font_;
        // The caller gets a reference of its own and must release it.
        if (font_) font_->AddRef();
        return kVeOk;
    }

    VeResult SetProperty(std::uint32_t number, std::intptr_t value) override {
        switch (number) {
            // For example 0x00123456 is stored as 0xFF123456.
            case kTextColour: settings_.textColour = std::uint32_t(value) | 0xFF000000u; return kVeOk;
            case kTextBoxColour: settings_.boxColour = std::uint32_t(value) | 0xFF000000u; return kVeOk;
            case kTextTexelInset: settings_.texelInset = value != 0; return kVeOk;
            case kTextSlant: settings_.slant = value != 0; return kVeOk;
            case kTextBox: settings_.box = value != 0; return kVeOk;
            case kTextDrawSpaces: settings_.drawSpaces = value != 0; return kVeOk;
            case kTextTextureFlag: settings_.textureFlag = value != 0; return kVeOk;
            case kTextPenX: settings_.penX = PropertyFloat(value); return kVeOk;
            case kTextPenY: settings_.penY = PropertyFloat(value); return kVeOk;
            case kTextRenderer: return SetRenderer(reinterpret_cast<IVeUnknown*>(value));
            case kTextGlyphCache: {
                IVeFontCache* cache = nullptr;
                auto* object = reinterpret_cast<IVeUnknown*>(value);
                // A null value clears the cache. A non-null object that is not a glyph cache fails
                // and leaves the current cache in place.
                if (object && object->QueryInterface(kIidFontCache, reinterpret_cast<void**>(&cache)) < 0) return kVeFail;
                Replace(cache_, cache);
                // QueryInterface added a reference and Replace added another, so the query's
                // reference is dropped here.
                if (cache) cache->Release();
                return kVeOk;
            }
            default: return kVeFail;
        }
    }

    VeResult GetProperty(std::uint32_t number, std::intptr_t* value) override {
        if (!value) return kVeFail;
        switch (number) {
            case kTextColour: *value = std::intptr_t(settings_.textColour); return kVeOk;
            case kTextBoxColour: *value = std::intptr_t(settings_.boxColour); return kVeOk;
            case kTextTexelInset: *value = settings_.texelInset; return kVeOk;
            case kTextSlant: *value = settings_.slant; return kVeOk;
            case kTextBox: *value = settings_.box; return kVeOk;
            case kTextDrawSpaces: *value = settings_.drawSpaces; return kVeOk;
            case kTextTextureFlag: *value = settings_.textureFlag; return kVeOk;
            case kTextPenX: *value = FloatProperty(settings_.penX); return kVeOk;
            case kTextPenY: *value = FloatProperty(settings_.penY); return kVeOk;
            case kTextRenderer: *value = reinterpret_cast<std::intptr_t>(renderer_); return kVeOk;
            case kTextGlyphCache: *value = reinterpret_cast<std::intptr_t>(cache_); return kVeOk;
            default: return kVeFail;
        }
    }

    VeResult DrawText(const std::uint16_t* text) override {
        if (!text) return kVeFail;
        if (!font_) {
            IVeUnknown* made = nullptr;
            // A font made here has the reader's defaults, size 32 among them.
            if (VeResult result = CreateFontReader(nullptr, &made); result < 0) return result;
            font_ = static_cast<IVeFontReader*>(made);
        }
        if (!cache_) return kVeFail;
        std::intptr_t size = 0;
        if (VeResult result = font_->GetProperty(kFontSize, &size); result < 0) return result;
        // Outside Begin / End nothing is drawn and the pen does not move.
        if (!drawing_) return WarmUp(text);
        if (!renderer_) return kVeFail;

        std::intptr_t drawingState = 0;
        const bool stateKnown = renderer_->GetRenderState(kDrawingState, &drawingState) >= 0;
        renderer_->SetRenderState(kDrawingState, 1);
        // For size 32 the row runs from penY to penY + 32. With slant on, the top corners move 32
        // / 3 ≈ 10.67 pixels right.
        const Row row = {settings_.penY, settings_.penY + float(size), settings_.slant ? float(size) / 3 : 0.0f};
        const float startX = settings_.penX;
        VeResult result = kVeOk;
        for (const std::uint16_t* at = text; *at; ++at) {
            IPortImage* page = nullptr;
            std::int32_t x = 0, y = 0, width = 0, height = 0;
            const VeResult got = cache_->GetGlyph(font_, *at, &page, &x, &y, &width, &height);
            // The character still takes its measured advance, so the text keeps its layout with a
            // gap. The flag feeds the cache emptying in Begin.
            if (got == kVeCacheFull) {
                std::int32_t advance = 0;
                font_->Measure(*at, &advance);
                settings_.penX += float(advance);
                fullThisFrame_ = true;
                continue;
            }
            // Other failures stop the loop. Quads already batched are still flushed below, and the
            // box is skipped.
            if (got < 0) {
                result = got;
                break;
            }
            if (*at != ' ' || settings_.drawSpaces) {
                // A change of page ends the batch, because each draw binds one page as its
                // texture.
                if (quads_ > 0 && page != batchPage_) Flush();
                batchPage_ = page;
                AddQuad(row, x, y, width, height);
                if (quads_ == kQuadsPerBatch) Flush();
            }
            // The pen moves by the width the cache reports, including for undrawn spaces.
            settings_.penX += float(width);
        }
        Flush();
        // The box spans from the pen at entry to the pen after the last character, over the same
        // row.
        if (settings_.box && result >= 0) DrawBox(row, startX);
        if (stateKnown) renderer_->SetRenderState(kDrawingState, drawingState);
        return result;
    }

    VeResult Initialise() override { return kVeOk; }

    // drawing_ is set even with no cache. At this point fullThisFrame_ describes the frame just
    // ended and fullLastFrame_ the one before it. If both were full, the cache is emptied before
    // this frame's draws.
    VeResult Begin() override {
        drawing_ = true;
        if (!cache_) return kVeOk;
        cache_->BeginFrame();
        if (fullThisFrame_ && fullLastFrame_) cache_->FlushAll();
        fullLastFrame_ = fullThisFrame_;
        fullThisFrame_ = false;
        return kVeOk;
    }

    VeResult End() override {
        // Draws after this call only warm up the cache.
        drawing_ = false;
        if (cache_) cache_->EndFrame();
        return kVeOk;
    }

    VeResult SetRenderer(IVeUnknown* object) override {
        IVeRwRenderer* renderer = nullptr;
        // A null object or a non-renderer fails, and the current renderer and page parameters stay
        // as they are.
        if (!object || object->QueryInterface(kIidRwRenderer, reinterpret_cast<void**>(&renderer)) < 0) return kVeFail;
        Replace(renderer_, renderer);
        renderer->Release();
        IVeRwSurfaceParams* params = nullptr;
        // If this fails, the new renderer is kept, but the cache keeps the previous page
        // parameters.
        if (VeResult made = renderer_->CreateRasterParams(&params); made < 0) return made;
        constexpr std::uint32_t kPageKeys[][2] = {{kSurfaceType, kSurfaceTexture}, {kSurfaceKey8, 1}, {kSurfaceKey7, 1}};
        for (const auto& key : kPageKeys) params->SetValue(key[0], key[1]);
        params->SetValue(kSurfaceWidth, kPageSize);
        params->SetValue(kSurfaceHeight, kPageSize);
        // The texture flag is read only here, so changing it takes effect at the next SetRenderer.
        params->SetValue(kSurfaceFallbackOrder, settings_.textureFlag);
        if (pageParams_) pageParams_->Release();
        pageParams_ = params;
        // A cache set earlier through kTextGlyphCache is kept and only receives the new page
        // parameters.
        if (!cache_) {
            IVeUnknown* made = nullptr;
            if (VeResult result = CreateFontCache(nullptr, &made); result < 0) return result;
            cache_ = static_cast<IVeFontCache*>(made);
            cache_->SetProperty(kCacheLargestPageCount, kCachePageCount);
        }
        return cache_->SetPageParams(pageParams_);
    }

private:
    struct Row {
        float top, bottom, slant;
    };

    // A full cache is not an error here, so a warm-up fetches what fits and still succeeds.
    VeResult WarmUp(const std::uint16_t* text) {
        for (const std::uint16_t* at = text; *at; ++at) {
            IPortImage* page = nullptr;
            std::int32_t x = 0, y = 0, width = 0, height = 0;
            const VeResult got = cache_->GetGlyph(font_, *at, &page, &x, &y, &width, &height);
            if (got < 0 && got != kVeCacheFull) return got;
        }
        return kVeOk;
    }

    void Preload() {
        // Both values default to 1 in case the property reads fail.
        std::intptr_t kind = 1, protect = 1;
        font_->GetProperty(kFontKind, &kind);
        if (kind == 4) return;
        const std::string_view list = kind == 3 ? std::string_view(kDigitPreload) : std::string_view(kTextPreload);
        cache_->GetProperty(kCacheProtectFrame, &protect);
        // Frame protection is switched off for the preload fetches and restored afterwards. The
        // reverse pass fetches the list's first characters last.
        cache_->SetProperty(kCacheProtectFrame, 0);
        IPortImage* page = nullptr;
        std::int32_t x, y, width, height;
        // Each byte becomes a code unit below 0x80. Fetch results are ignored.
        for (char c : list) cache_->GetGlyph(font_, std::uint8_t(c), &page, &x, &y, &width, &height);
        for (auto c = list.rbegin(); c != list.rend(); ++c)
            cache_->GetGlyph(font_, std::uint8_t(*c), &page, &x, &y, &width, &height);
        cache_->SetProperty(kCacheProtectFrame, protect);
    }

    void AddQuad(const Row& row, int x, int y, int width, int height) {
        // Texture coordinates are fractions of the 128-pixel page. For x = 16 and width 8, left is
        // 0.125 and right is 0.1875.
        float left = float(x) / kPageSize, right = float(x + width) / kPageSize;
        float top = float(y) / kPageSize, bottom = float(y + height) / kPageSize;
        if (settings_.texelInset) {
            // The inset pulls each edge about two thirds of a texel inward.
            left += 0.6f / kPageSize, right -= 0.65f / kPageSize;
            top += 0.65f / kPageSize, bottom -= 0.65f / kPageSize;
        }
        // Screen height comes from the row (the font size), while the texture height comes from
        // the glyph's height.
        const float penX = settings_.penX, glyphRight = penX + float(width);
        // The flush in DrawText at 128 quads keeps quads_ below kQuadsPerBatch here.
        gfx::Im2DVertex* quad = &vertices_[std::size_t(quads_) * 4];
        const std::uint32_t colour = settings_.textColour;
        quad[0] = {penX, row.bottom, kTextZ, 1, colour, 0, left, bottom};
        quad[1] = {penX + row.slant, row.top, kTextZ, 1, colour, 0, left, top};
        quad[2] = {glyphRight, row.bottom, kTextZ, 1, colour, 0, right, bottom};
        quad[3] = {glyphRight + row.slant, row.top, kTextZ, 1, colour, 0, right, top};
        ++quads_;
    }

    void Flush() {
        if (quads_ == 0) return;
        // The page of the pending quads is bound as the texture before they are drawn.
        renderer_->SetRenderState(kRendererTexture, reinterpret_cast<std::intptr_t>(batchPage_));
        renderer_->DrawIndexed(kRendererTriangleList, vertices_.data(), quads_ * 4, kQuadIndices.data(), quads_ * 6);
        quads_ = 0;
    }

    // The box is drawn untextured, after the glyphs, at its own depth.
    void DrawBox(const Row& row, float startX) {
        const std::uint32_t colour = settings_.boxColour;
        const float endX = settings_.penX;
        const gfx::Im2DVertex box[4] = {{startX, row.bottom, kBoxZ, 1, colour, 0, 0, 0},
                                        {startX, row.top, kBoxZ, 1, colour, 0, 0, 0},
                                        {endX, row.bottom, kBoxZ, 1, colour, 0, 0, 0},
                                        {endX, row.top, kBoxZ, 1, colour, 0, 0, 0}};
        renderer_->SetRenderState(kRendererTexture, 0);
        renderer_->DrawIndexed(kRendererTriangleList, box, 4, kQuadIndices.data(), 6);
    }

    // The page's width and height in pixels, and the divisor for texture coordinates.
    static constexpr int kPageSize = 128;

    Settings settings_;
    IVeFontReader* font_ = nullptr;
    IVeFontCache* cache_ = nullptr;
    IVeRwRenderer* renderer_ = nullptr;
    IVeRwSurfaceParams* pageParams_ = nullptr;
    // True between Begin and End.
    bool drawing_ = false;
    bool fullThisFrame_ = false;
    bool fullLastFrame_ = false;
    int quads_ = 0;
    // Page of the quads waiting in vertices_. It is meaningful only while quads_ > 0.
    IPortImage* batchPage_ = nullptr;
    std::array<gfx::Im2DVertex, kQuadsPerBatch * 4> vertices_ = {};
};

}  // namespace

}  // namespace ui::text

VeResult CreateTextRenderer(IVeUnknown* outer, IVeUnknown** out) {
    const VeResult result = CreateFrameworkObject<ui::text::TextRenderer>(outer, out);
    // The new object's address is logged only on success.
    if (result >= 0) PortLog("%s_Create: %p", "VeTextRenderer", static_cast<void*>(*out));
    return result;
}
