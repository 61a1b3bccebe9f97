// Text drawing. At the surface's own scale each character is a glyph
// raster kept in the font record's "_charcolors", keyed by colour and
// character, blitted at the pen. On a surface enlarged by f > 1 glyphs
// would be blown up, so each fragment is rendered once with a reader f
// times larger and drawn scaled down over the fragment's box; the result
// stays on the fragment while its colour and the scale stay the same.

#include <cmath>
#include <cstdio>
#include <string>

#include "ui/html/draw.h"
#include "ui/html/font_use.h"
#include "ui/html/interfaces.h"

namespace html {

namespace {

// A root attribute that names a link colour, and the colour used when the root lacks it.
struct LinkColour {
    const char* key;
    std::uint32_t fallback;
};
// By link state: highlighted, visited, normal, pressed.
constexpr LinkColour kLinkColours[] = {
    {"alink", 0xFF00FF}, {"vlink", 0xFF0000}, {"link", 0x0000FF}, {"alink", 0x00FFFF}};

IVeFontReader* ReaderOf(IVeUnknown* object) {
    // Only font readers are stored under "_font" and in the font cache.
    return static_cast<IVeFontReader*>(object);
}

// Readers are cached by the text's "_fontname" and the scale in thousandths. For example, scale
// 1.5 gives "name|1500". The pixel size grows with both font size and scale: size 3 at scale 2
// passes (3*2+12)*2 = 36. Returns null when the reader cannot be made or stored.
IVeFontReader* ScaledReader(DrawContext& context, IVeObjHash* text, IVeObjHash* font) {
    const std::string name = std::string(text->GetString("_fontname", "")) + "|" +
                             std::to_string(std::lround(double(context.scale) * 1000));
    if (IVeUnknown* cached = context.fontCache->Get(name.c_str())) return ReaderOf(cached);
    FontStyle style;
    style.pixelHeight =
        ReaderPixelHeight(std::llround((double(font->GetInt("size", 3)) * 2 + 12) * double(context.scale)));
    style.bold = text->GetInt("bold", 0) != 0;
    style.italic = text->GetInt("italic", 0) != 0;
    style.underlined = text->GetInt("underlined", 0) != 0;
    // With no "face" attribute, arial is used.
    style.face = font->Contains("face") ? font->GetString("face", "arial") : "arial";
    Ref<IVeFontReader> reader = MakeFontReader(style);
    if (!reader || !StoreShared(context.fontCache, name.c_str(), reader.get())) return nullptr;
    return reader.get();
}

// The fragment's text rendered by the scaled reader, kept on the fragment.
IPortImage* ScaledFragment(DrawContext& context, IVeObjHash* text, IVeObjHash* font, IVeObjHash* fragment,
                           std::uint32_t colour) {
    // The key is the colour in six hex digits and the scale in thousandths. For example, colour
    // 0x00FF00 at scale 2 gives "00FF00|2000".
    char key[48];
    std::snprintf(key, sizeof key, "%06X|%ld", unsigned(colour), std::lround(double(context.scale) * 1000));
    // compare returns 0 on a match, so the stored raster is reused only when both colour and scale
    // are unchanged.
    if (fragment->Contains("_scaled") && !std::string(fragment->GetString("_scaledkey", "")).compare(key))
        return static_cast<IPortImage*>(fragment->Get("_scaled"));
    IVeFontReader* reader = ScaledReader(context, text, font);
    if (!reader) return nullptr;
    std::intptr_t height = 0;
    reader->GetProperty(kFontSize, &height);
    const std::string characters = fragment->GetString("_string", "");
    Advances advances;
    std::int64_t width = 0;
    // Each character's advance is summed to size the raster.
    for (char c : characters) width += advances.Of(reader, static_cast<unsigned char>(c));
    // This rejects an empty fragment, and any width above 32767 that would not suit the 32-bit
    // raster size.
    if (width <= 0 || width > 0x7FFF) return nullptr;
    Ref<IPortImage> raster = MakeKeyedRaster(context.rasterParams, std::int32_t(width), std::int32_t(height));
    if (!raster) return nullptr;
    // The reader draws in the fragment's colour, made opaque.
    reader->SetProperty(kFontTextColour, std::intptr_t(0xFF000000u | colour));
    std::int32_t pen = 0;
    for (char c : characters) {
        const unsigned char character = static_cast<unsigned char>(c);
        const std::int32_t advance = advances.Of(reader, character);
        const VeRect box{pen, 0, advance, std::int32_t(height)};
        // Character 127 (the non-breaking space from entities) is drawn as a space. Zero-width
        // characters are not drawn but still step through.
        if (advance > 0) reader->DrawGlyph(character == 127 ? ' ' : character, raster.get(), &box);
        pen += advance;
    }
    // The key and raster are stored together, so the check above can reuse them on later draws.
    fragment->SetString("_scaledkey", key);
    StoreShared(fragment, "_scaled", raster.get());
    return raster.get();
}

// Glyph rasters are keyed by colour, character and '|'. For example, red 'A' gives "FF0000A|". A
// missing glyph is rendered once and stored. If rendering or storing fails, that character is left
// out and the pen does not move.
void DrawGlyphs(DrawContext& context, IVeObjHash* text, IVeObjHash* font, IVeObjHash* fragment, std::uint32_t colour,
                std::int32_t penX, std::int32_t penY, const VeRect& clip) {
    IVeObjHash* glyphs = HashIn(font, "_charcolors");
    IVeFontReader* reader = ReaderOf(text->Get("_font"));
    if (!glyphs || !reader) return;
    // Every glyph is blitted at the font's "height", whatever its own raster height.
    const std::int32_t height = font->GetInt("height", 0);
    for (const char* c = fragment->GetString("_string", ""); *c; ++c) {
        const unsigned char character = static_cast<unsigned char>(*c);
        char key[16];
        std::snprintf(key, sizeof key, "%06X%c|", unsigned(colour), char(character));
        IPortImage* glyph = static_cast<IPortImage*>(glyphs->Get(key));
        if (!glyph) {
            Ref<IPortImage> made = RenderGlyph(reader, character, colour, height, context.rasterParams);
            if (!made || !StoreShared(glyphs, key, made.get())) continue;
            glyph = made.get();
        }
        std::int32_t width = 0;
        glyph->GetWidth(&width);
        BlitClipped(context, glyph, {penX, penY, width, height}, {0, 0, width, height}, clip);
        // The pen moves by the glyph raster's own width.
        penX += width;
    }
}

}  // namespace

// A link state from 0 to 3 picks the root's colour for that state, or the fallback. Any other
// state, or none, uses the font's "color". With no font hash, -1 masks to 0xFFFFFF. Only the low
// 24 bits are kept.
std::uint32_t TextColour(IVeObjHash* root, IVeObjHash* text) {
    if (text->Contains("_state")) {
        const std::int32_t state = text->GetInt("_state", kLinkNormal);
        if (state >= 0 && state < 4) {
            const LinkColour& rule = kLinkColours[state];
            return std::uint32_t(root->Contains(rule.key) ? root->GetInt(rule.key, 0) : std::int32_t(rule.fallback)) & 0xFFFFFFu;
        }
    }
    IVeObjHash* font = HashIn(text, "font");
    return std::uint32_t(font ? font->GetInt("color", -1) : -1) & 0xFFFFFFu;
}

void DrawText(DrawContext& context, IVeObjHash* text, std::int32_t originX, std::int32_t originY, const VeRect& clip) {
    IVeObjHash* font = HashIn(text, "font");
    IVeComArray* fragments = ArrayIn(text, "_frags");
    // Nothing is drawn without a font hash, a fragment list and a "_font" reader.
    if (!font || !fragments || !text->Get("_font")) return;
    const std::uint32_t colour = TextColour(context.root, text);
    for (std::int32_t i = 0, count = fragments->GetCount(); i < count; ++i) {
        IVeObjHash* fragment = HashAt(fragments, i);
        if (!fragment) continue;
        const std::int32_t penX = originX + fragment->GetInt("_x", 0), penY = originY + fragment->GetInt("_y", 0);
        // On an enlarged surface, the whole fragment raster is drawn into the fragment's page box,
        // so it appears at the fragment's size in page units.
        if (context.scale > 1) {
            if (IPortImage* rendered = ScaledFragment(context, text, font, fragment, colour)) {
                std::int32_t width = 0, height = 0;
                rendered->GetWidth(&width);
                rendered->GetHeight(&height);
                BlitClipped(context, rendered, {penX, penY, fragment->GetInt("_width", 0), fragment->GetInt("_height", 0)},
                            {0, 0, width, height}, clip);
            }
            // If the scaled render fails, the fragment is not drawn at all; there is no fall back
            // to glyphs.
            continue;
        }
        DrawGlyphs(context, text, font, fragment, colour, penX, penY, clip);
    }
}

}  // namespace html
