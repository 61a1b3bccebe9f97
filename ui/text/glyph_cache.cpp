// The glyph cache (class FontCache): characters of many fonts drawn once into
// texture pages and handed out as a page and a box. The text renderer asks
// it for every character it draws.
//
// Each font owns its pages; a page is cut into strips one cell high, opened
// as needed, and a strip holds glyphs side by side, ordered by x. A new glyph
// takes the first gap wide enough in the font's strips, else a new strip,
// else a new page while the cache has fewer than its largest page count,
// else the room of a least recently used glyph of the font that is wide
// enough, else the whole of the least recently used font. Between BeginFrame
// and EndFrame (frozen), with protection on (property 2), nothing used in the
// frame is freed; at EndFrame, fonts that ran out of room lose the glyphs the
// frame did not use and their strips are compacted.
//
// Glyphs are drawn by the font reader into a processor-side image of each
// page, which is then copied whole into the page's texture (a drawing
// surface made from the page parameters the text renderer hands over).
// Records come from fixed-size pools (glyph_records.h). The cache holds a
// reference to each font reader it has a record of, and owns its pages.

#include <algorithm>

#include "framework/framework_object.h"
#include "platform/images/classes.h"
#include "startup/log.h"
#include "ui/renderer/interfaces.h"
#include "ui/text/glyph_cache.h"
#include "ui/text/glyph_records.h"

namespace ui::glyphs {

namespace {

constexpr std::int32_t kDefaultLargestPageCount = 20;

class GlyphCache final : public FrameworkObject<IVeFontCache, kIidFontCache> {
public:
    GlyphCache() {
        IVeUnknown* factory = nullptr;
        if (CreateImageFactory(nullptr, &factory) >= 0) factory_ = static_cast<IPortImageFactory*>(factory);
    }
    ~GlyphCache() override {
        FlushAll();
        if (params_) params_->Release();
        if (factory_) factory_->Release();
    }

    VeResult SetProperty(std::uint32_t number, std::intptr_t value) override {
        switch (number) {
            case kCacheLargestPageCount:
                if (value < 0 || value > 0xFFFF) return kVeFail;
                largestPageCount_ = std::int32_t(value);
                EvictToFit();
                return kVeOk;
            case kCacheProtectFrame: protect_ = value != 0; return kVeOk;
            default: return kVeFail;
        }
    }

    VeResult GetProperty(std::uint32_t number, std::intptr_t* value) override {
        if (!value) return kVeFail;
        switch (number) {
            case kCacheLargestPageCount: *value = largestPageCount_; return kVeOk;
            case kCacheProtectFrame: *value = protect_; return kVeOk;
            default: return kVeFail;
        }
    }

    VeResult Reset() override {
        largestPageCount_ = kDefaultLargestPageCount;
        protect_ = true;
        EvictToFit();
        return kVeOk;
    }

    VeResult SetPageParams(IVeUnknown* object) override {
        IVeRwSurfaceParams* params = nullptr;
        if (!object || object->QueryInterface(kIidRwSurfaceParams, reinterpret_cast<void**>(&params)) < 0) return kVeFail;
        FlushAll();
        if (VeResult valid = params->Validate(); valid < 0) {
            params->Release();
            return valid;
        }
        std::intptr_t width = 0, height = 0, format = 0, textureFlag = 0;
        params->GetValue(kSurfaceWidth, &width);
        params->GetValue(kSurfaceHeight, &height);
        params->GetValue(kSurfaceFormat, &format);
        params->GetValue(kSurfaceFallbackOrder, &textureFlag);
        const int bits = int(format & 0xFF);
        if (bits < 16) {
            format = kImageFormat1555;
            params->SetValue(kSurfaceFallbackOrder, 0);
        } else if (textureFlag) {
            if (bits == 16) format = kImageFormat4444;
            if (bits == 32) format = 32;
        }
        params->SetValue(kSurfaceFormat, format);
        if (params_) params_->Release();
        params_ = params;
        pageWidth_ = int(width);
        pageHeight_ = int(height);
        return kVeOk;
    }

    VeResult GetPageParams(IVeUnknown** params) override {
        if (!params) return kVeFail;
        *params = params_;
        if (!params_) return kVeFail;
        params_->AddRef();
        return kVeOk;
    }

    VeResult GetGlyph(IVeFontReader* reader, std::uint32_t character, IPortImage** page, std::int32_t* x,
                      std::int32_t* y, std::int32_t* width, std::int32_t* height) override {
        if (!reader || !page || !x || !y || !width || !height || character > 0xFFFF) return kVeFail;
        Font* font = Find(reader);
        if (!font && !(font = Add(reader))) return kVeFail;
        MoveToFront(font);
        font->usedFrame = frame_;
        const std::uint16_t code = std::uint16_t(character);
        Glyph* glyph = nullptr;
        if (auto known = font->byCharacter.find(code); known != font->byCharacter.end()) {
            glyph = known->second;
            Touch(font, glyph);
        } else {
            const VeResult made = MakeGlyph(font, code, &glyph);
            if (made < 0) return made;
        }
        *page = glyph->strip->page->texture;
        *x = glyph->x;
        *y = glyph->strip->y;
        *width = glyph->width;
        *height = font->cellHeight;
        return kVeOk;
    }

    VeResult AddFont(IVeFontReader* reader) override {
        if (!reader) return kVeFail;
        return Find(reader) || Add(reader) ? kVeOk : kVeFail;
    }

    VeResult FontState(IVeFontReader* reader) override {
        Font* font = Find(reader);
        if (font && !font->pages.empty()) return kVeFontHasPages;
        if (font) RemoveFont(font);
        return kVeFontForgotten;
    }

    VeResult FlushFont(IVeFontReader* reader) override {
        Font* font = Find(reader);
        if (font) Empty(font);
        return kVeOk;
    }

    VeResult FlushAll() override {
        while (!fonts_.empty()) RemoveFont(fonts_.back());
        return kVeOk;
    }

    VeResult Initialise() override { return kVeOk; }

    VeResult BeginFrame() override {
        frozen_ = true;
        ++frame_;
        return kVeOk;
    }

    VeResult EndFrame() override {
        frozen_ = false;
        std::vector<Font*> shrunk;
        for (Font* font : std::vector<Font*>(fonts_)) {
            if (!font->ranOutOfRoom) continue;
            font->ranOutOfRoom = false;
            for (Glyph* glyph = font->oldest; glyph;) {
                Glyph* newer = glyph->newer;
                if (glyph->usedFrame != frame_) RemoveGlyph(font, glyph);
                glyph = newer;
            }
            if (!font->newest)
                RemoveFont(font);
            else
                shrunk.push_back(font);
        }
        for (Font* font : shrunk) Compact(font);
        return kVeOk;
    }

    int PageCount() const { return pagesInUse_; }

private:
    Font* Find(IVeFontReader* reader) const {
        for (Font* font : fonts_)
            if (font->reader == reader) return font;
        return nullptr;
    }

    Font* Add(IVeFontReader* reader) {
        std::intptr_t size = 0;
        if (reader->GetProperty(kFontSize, &size) < 0 || size < 1) return nullptr;
        Font* font = fontPool_.Take();
        font->reader = reader;
        font->cellHeight = int(size);
        font->usedFrame = frame_;
        reader->AddRef();
        fonts_.insert(fonts_.begin(), font);
        return font;
    }

    void MoveToFront(Font* font) {
        auto at = std::find(fonts_.begin(), fonts_.end(), font);
        std::rotate(fonts_.begin(), at, at + 1);
    }

    void Unlink(Font* font, Glyph* glyph) {
        (glyph->newer ? glyph->newer->older : font->newest) = glyph->older;
        (glyph->older ? glyph->older->newer : font->oldest) = glyph->newer;
        glyph->newer = glyph->older = nullptr;
    }

    void LinkNewest(Font* font, Glyph* glyph) {
        glyph->older = font->newest;
        glyph->newer = nullptr;
        (font->newest ? font->newest->newer : font->oldest) = glyph;
        font->newest = glyph;
    }

    void Touch(Font* font, Glyph* glyph) {
        if (font->newest != glyph) {
            Unlink(font, glyph);
            LinkNewest(font, glyph);
        }
        glyph->usedFrame = frame_;
    }

    bool Protected(std::uint32_t usedFrame) const { return frozen_ && protect_ && usedFrame == frame_; }

    VeResult MakeGlyph(Font* font, std::uint16_t code, Glyph** out) {
        if (!params_ || !factory_) return kVeFail;
        std::int32_t width = 0;
        if (VeResult measured = font->reader->Measure(code, &width); measured < 0) return measured;
        if (width < 0 || width > pageWidth_ || font->cellHeight > pageHeight_) return kVeFail;

        Strip* strip = nullptr;
        int x = 0;
        for (int attempt = 0; !FindRoom(font, width, &strip, &x); ++attempt) {
            if (pagesInUse_ < largestPageCount_) {
                if (VeResult made = MakePage(font); made < 0) return made;
                continue;
            }
            if (frozen_) font->ranOutOfRoom = true;
            if (attempt > largestPageCount_ + 1 || !FreeRoom(font, width)) return kVeCacheFull;
        }

        Glyph* glyph = glyphPool_.Take();
        glyph->character = code;
        glyph->x = x;
        glyph->width = width;
        glyph->strip = strip;
        glyph->usedFrame = frame_;
        strip->glyphs.insert(std::upper_bound(strip->glyphs.begin(), strip->glyphs.end(), x,
                                              [](int at, const Glyph* g) { return at < g->x; }),
                             glyph);
        LinkNewest(font, glyph);
        font->byCharacter[code] = glyph;

        Page* page = strip->page;
        const VeRect box = {x, strip->y, width, font->cellHeight};
        VeResult drawn = width > 0 ? font->reader->DrawGlyph(code, page->pixels, &box) : kVeOk;
        if (drawn >= 0) drawn = page->texture->CopyFrom(nullptr, page->pixels, nullptr);
        if (drawn < 0) {
            RemoveGlyph(font, glyph);
            return drawn;
        }
        *out = glyph;
        return kVeOk;
    }

    // The first gap in the font's strips at least `width` wide, else the
    // start of a new strip in a page with strips to spare.
    bool FindRoom(Font* font, int width, Strip** strip, int* x) {
        for (Page* page : font->pages) {
            for (Strip* candidate : page->strips) {
                int end = 0;
                for (Glyph* glyph : candidate->glyphs) {
                    if (glyph->x - end >= width) break;
                    end = glyph->x + glyph->width;
                }
                if (pageWidth_ - end >= width) {
                    *strip = candidate;
                    *x = end;
                    return true;
                }
            }
        }
        for (Page* page : font->pages) {
            if (page->freeStrips == 0) continue;
            Strip* opened = stripPool_.Take();
            opened->page = page;
            opened->y = page->strips.empty() ? 0 : page->strips.back()->y + font->cellHeight;
            page->strips.push_back(opened);
            --page->freeStrips;
            *strip = opened;
            *x = 0;
            return true;
        }
        return false;
    }

    VeResult MakePage(Font* font) {
        IPortImage* texture = nullptr;
        if (VeResult made = params_->CreateSurface(&texture); made < 0) return made;
        std::int32_t width = 0, height = 0;
        std::uint32_t format = 0;
        texture->GetWidth(&width);
        texture->GetHeight(&height);
        texture->GetFormat(&format);
        IPortImageParams* imageParams = nullptr;
        IPortImage* pixels = nullptr;
        VeResult result = factory_->CreateParams(&imageParams);
        if (result >= 0) {
            imageParams->SetValue(kImageKeyWidth, width);
            imageParams->SetValue(kImageKeyHeight, height);
            imageParams->SetValue(kImageKeyFormat, std::intptr_t(format));
            result = imageParams->CreateImage(&pixels);
            imageParams->Release();
        }
        if (result < 0) {
            texture->Release();
            return result;
        }
        Page* page = pagePool_.Take();
        page->texture = texture;
        page->pixels = pixels;
        page->freeStrips = pageHeight_ / font->cellHeight;
        font->pages.push_back(page);
        ++pagesInUse_;
        return kVeOk;
    }

    // Room for a glyph of `width` once the font is out of pages: a least
    // recently used glyph of the font as wide, else the least recently used
    // font as a whole. Nothing the frame in progress used, when protected.
    bool FreeRoom(Font* font, int width) {
        for (Glyph* glyph = font->oldest; glyph; glyph = glyph->newer) {
            if (glyph->width >= width && !Protected(glyph->usedFrame)) {
                RemoveGlyph(font, glyph);
                return true;
            }
        }
        for (auto it = fonts_.rbegin(); it != fonts_.rend(); ++it) {
            Font* victim = *it;
            if (victim->pages.empty()) continue;
            if (victim == font ? HasProtectedGlyph(font) : Protected(victim->usedFrame)) continue;
            if (victim == font)
                Empty(font);
            else
                RemoveFont(victim);
            return true;
        }
        return false;
    }

    bool HasProtectedGlyph(Font* font) const { return font->newest && Protected(font->newest->usedFrame); }

    void RemoveGlyph(Font* font, Glyph* glyph) {
        Unlink(font, glyph);
        font->byCharacter.erase(glyph->character);
        std::erase(glyph->strip->glyphs, glyph);
        glyphPool_.Give(glyph);
    }

    // The font's glyphs and pages go; its record stays.
    void Empty(Font* font) {
        while (font->newest) RemoveGlyph(font, font->newest);
        for (Page* page : font->pages) {
            for (Strip* strip : page->strips) stripPool_.Give(strip);
            page->texture->Release();
            page->pixels->Release();
            pagePool_.Give(page);
            --pagesInUse_;
        }
        font->pages.clear();
    }

    void RemoveFont(Font* font) {
        Empty(font);
        std::erase(fonts_, font);
        font->reader->Release();
        fontPool_.Give(font);
    }

    void EvictToFit() {
        while (pagesInUse_ > largestPageCount_ && !fonts_.empty()) RemoveFont(fonts_.back());
    }

    // Glyphs slide left over the gaps freed glyphs left in their strips.
    void Compact(Font* font) {
        for (Page* page : font->pages) {
            bool moved = false;
            for (Strip* strip : page->strips) {
                int end = 0;
                for (Glyph* glyph : strip->glyphs) {
                    if (glyph->x != end) {
                        const VeRect from = {glyph->x, strip->y, glyph->width, font->cellHeight};
                        const VeRect to = {end, strip->y, glyph->width, font->cellHeight};
                        page->pixels->CopyFrom(&to, page->pixels, &from);
                        glyph->x = end;
                        moved = true;
                    }
                    end += glyph->width;
                }
            }
            if (moved) page->texture->CopyFrom(nullptr, page->pixels, nullptr);
        }
    }

    IPortImageFactory* factory_ = nullptr;
    IVeRwSurfaceParams* params_ = nullptr;
    int pageWidth_ = 0;
    int pageHeight_ = 0;
    std::int32_t largestPageCount_ = kDefaultLargestPageCount;
    int pagesInUse_ = 0;
    bool protect_ = true;
    bool frozen_ = false;
    std::uint32_t frame_ = 1;
    std::vector<Font*> fonts_;  // most recently used first
    RecordPool<Font, kFontsPerBlock> fontPool_;
    RecordPool<Page, kPagesPerBlock> pagePool_;
    RecordPool<Strip, kStripsPerBlock> stripPool_;
    RecordPool<Glyph, kGlyphsPerBlock> glyphPool_;
};

}  // namespace

int GlyphCachePageCount(IVeFontCache* cache) {
    auto* glyphCache = dynamic_cast<GlyphCache*>(cache);
    return glyphCache ? glyphCache->PageCount() : -1;
}

}  // namespace ui::glyphs

VeResult CreateFontCache(IVeUnknown* outer, IVeUnknown** out) {
    const VeResult result = CreateFrameworkObject<ui::glyphs::GlyphCache>(outer, out);
    if (result >= 0) PortLog("%s_Create: %p", "VeFontCache", static_cast<void*>(*out));
    return result;
}
