// The browser's use of font readers. Page text is 8-bit: its bytes go to
// the reader as they are, which reads 0x80 ... 0x9F as Windows-1252.
// Glyph rasters are keyed on 0, so what the reader leaves in its
// background colour (0) lets the page show through.

#include "ui/html/font_use.h"

#include <algorithm>

#include "framework/factory.h"

namespace html {

namespace {

// The reader's work bitmap is 512 pixels high.
constexpr std::int32_t kLargestPixelHeight = 512;

std::uint32_t ReaderCharacter(unsigned char character) { return character == 127 ? ' ' : character; }

}  // namespace

std::int32_t ReaderPixelHeight(std::int64_t wanted) {
    return std::int32_t(std::clamp<std::int64_t>(wanted, 1, kLargestPixelHeight));
}

Ref<IVeFontReader> MakeFontReader(const FontStyle& style) {
    void* out = nullptr;
    if (Ve_CreateInstance(kClassFontReader, kIidFontReader, &out) < 0 || !out) return {};
    Ref<IVeFontReader> reader(static_cast<IVeFontReader*>(out));
    reader->SetProperty(kFontSize, ReaderPixelHeight(style.pixelHeight));
    reader->SetProperty(kFontBold, style.bold);
    reader->SetProperty(kFontItalic, style.italic);
    reader->SetProperty(kFontUnderline, style.underlined);
    reader->SetProperty(kFontFaceName, reinterpret_cast<std::intptr_t>(style.face));
    return reader;
}

std::int32_t Advances::Of(IVeFontReader* reader, unsigned char character) {
    if (!reader) return 0;
    auto [entry, fresh] = measured_.try_emplace(reader);
    if (fresh) entry->second.fill(-1);
    std::int32_t& advance = entry->second[character];
    if (advance < 0) {
        std::int32_t width = 0;
        advance = reader->Measure(ReaderCharacter(character), &width) >= 0 ? std::max(width, 0) : 0;
    }
    return advance;
}

Ref<IPortImage> MakeKeyedRaster(IPortImageParams* rasterParams, std::int32_t width, std::int32_t height) {
    if (!rasterParams || width <= 0 || height <= 0) return {};
    rasterParams->SetValue(kImageKeyWidth, width);
    rasterParams->SetValue(kImageKeyHeight, height);
    IPortImage* raster = nullptr;
    if (rasterParams->CreateImage(&raster) < 0 || !raster) return {};
    Ref<IPortImage> held(raster);
    held->Fill(nullptr, 0);
    held->SetProperty(kImageKeyColourKey, 0);
    return held;
}

Ref<IPortImage> RenderGlyph(IVeFontReader* reader, unsigned char character, std::uint32_t colour, std::int32_t height,
                            IPortImageParams* rasterParams) {
    if (!reader) return {};
    std::int32_t width = 0;
    if (reader->Measure(ReaderCharacter(character), &width) < 0 || width <= 0) return {};
    Ref<IPortImage> raster = MakeKeyedRaster(rasterParams, width, height);
    if (!raster) return {};
    reader->SetProperty(kFontTextColour, std::intptr_t(0xFF000000u | colour));
    const VeRect box{0, 0, width, height};
    if (reader->DrawGlyph(ReaderCharacter(character), raster.get(), &box) < 0) return {};
    return raster;
}

}  // namespace html
