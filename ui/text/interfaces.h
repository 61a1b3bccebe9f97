#pragma once
// The text components' interfaces in their fixed slot order: the font reader
// (class FontReader, interface 9), the glyph cache (FontCache, 10) and the
// text renderer (TextRenderer, 33), with their property numbers and results.

#include <bit>
#include <cstdint>

#include "framework/unknown.h"
#include "platform/images/interfaces.h"

// Font reader properties (SetProperty / GetProperty numbers).
enum VeFontProperty : std::uint32_t {
    kFontFaceName = 1,        // const char*, at most 31 characters; empty by default
    kFontBold = 2,
    kFontItalic = 3,
    kFontStrikeOut = 4,
    kFontUnderline = 5,
    kFontPitchBits = 6,       // ORed into GDI's pitch-and-family byte
    kFontFamilyBits = 7,      // the same byte
    kFontSize = 8,            // character cell height in pixels, 1 .. 512; 32 by default
    kFontKind = 9,            // which characters the text renderer preloads; 1 by default
    kFontTextColour = 10,     // 0xAARRGGBB, 0xFFFFFFFF by default
    kFontBackgroundColour = 11,  // 0xAARRGGBB, 0 by default
    kFontAntialiased = 12,    // drawn 4 x 4 times larger and averaged into 4444
};

// Characters are UTF-16 code units; 0x80 .. 0x9F are read as Windows-1252
// (8-bit page text passes its bytes on unchanged).
struct IVeFontReader : IVeUnknown {
    virtual VeResult SetProperty(std::uint32_t number, std::intptr_t value) = 0;
    virtual VeResult GetProperty(std::uint32_t number, std::intptr_t* value) = 0;
    virtual VeResult Reset() = 0;
    // Draws the character into the box of the target (through the target's
    // CopyFrom): 1555 glyphs in the packed text and background colours, or
    // with antialiasing 4444 white with coverage alpha. The glyph is as wide
    // as the character's advance, cut to the box. The box must not be
    // negative and must fit 512 x 512 (128 x 128 with antialiasing).
    virtual VeResult DrawGlyph(std::uint32_t character, IPortImage* target, const VeRect* box) = 0;
    // The character's advance in pixels.
    virtual VeResult Measure(std::uint32_t character, std::int32_t* width) = 0;
};

// Glyph cache results and properties.
inline constexpr VeResult kVeFontHasPages = 0x40065;
inline constexpr VeResult kVeFontForgotten = 0x40066;
inline constexpr VeResult kVeCacheFull = static_cast<VeResult>(0x80040064u);
enum VeFontCacheProperty : std::uint32_t {
    kCacheLargestPageCount = 1,  // 20 by default; lowering it evicts fonts
    kCacheProtectFrame = 2,      // while frozen, glyphs of this frame are not evicted; 1 by default
};

struct IVeFontCache : IVeUnknown {
    virtual VeResult SetProperty(std::uint32_t number, std::intptr_t value) = 0;
    virtual VeResult GetProperty(std::uint32_t number, std::intptr_t* value) = 0;
    virtual VeResult Reset() = 0;
    // The parameter object (a RwSurfaceParams) the pages are made from.
    virtual VeResult SetPageParams(IVeUnknown* params) = 0;
    virtual VeResult GetPageParams(IVeUnknown** params) = 0;
    // The page is the cache's (no reference added); it lives until the glyph's
    // font is flushed or evicted.
    virtual VeResult GetGlyph(IVeFontReader* font, std::uint32_t character, IPortImage** page, std::int32_t* x,
                              std::int32_t* y, std::int32_t* width, std::int32_t* height) = 0;
    virtual VeResult AddFont(IVeFontReader* font) = 0;
    // kVeFontHasPages, or kVeFontForgotten once the font's record is gone.
    virtual VeResult FontState(IVeFontReader* font) = 0;
    virtual VeResult FlushFont(IVeFontReader* font) = 0;
    virtual VeResult FlushAll() = 0;
    virtual VeResult Initialise() = 0;
    virtual VeResult BeginFrame() = 0;
    virtual VeResult EndFrame() = 0;
};

// Text renderer properties.
enum VeTextProperty : std::uint32_t {
    kTextColour = 2,        // 0xAARRGGBB, alpha forced to 255
    kTextBoxColour = 3,     // 0xAARRGGBB, alpha forced to 255
    kTextTexelInset = 4,
    kTextSlant = 5,
    kTextBox = 6,
    kTextDrawSpaces = 7,
    kTextTextureFlag = 8,   // key 16 of the page parameters
    kTextPenX = 9,          // float, as its bits
    kTextPenY = 10,         // float, as its bits
    kTextRenderer = 11,     // the renderer component
    kTextGlyphCache = 13,   // the glyph cache object
};

// Float properties travel as the float's bits.
inline std::intptr_t FloatProperty(float value) { return std::intptr_t(std::bit_cast<std::uint32_t>(value)); }
inline float PropertyFloat(std::intptr_t value) { return std::bit_cast<float>(std::uint32_t(value)); }

struct IVeTextRenderer : IVeUnknown {
    virtual VeResult Reset() = 0;
    virtual VeResult SetFont(IVeFontReader* font) = 0;
    virtual VeResult GetFont(IVeFontReader** font) = 0;
    virtual VeResult SetProperty(std::uint32_t number, std::intptr_t value) = 0;
    virtual VeResult GetProperty(std::uint32_t number, std::intptr_t* value) = 0;
    virtual VeResult DrawText(const std::uint16_t* text) = 0;
    virtual VeResult Initialise() = 0;
    virtual VeResult Begin() = 0;
    virtual VeResult End() = 0;
    virtual VeResult SetRenderer(IVeUnknown* renderer) = 0;
};
