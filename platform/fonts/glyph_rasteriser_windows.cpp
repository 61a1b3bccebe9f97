// Glyphs through GDI: a memory drawing context holding a top-down 16-bit
// section bitmap (555) and the font, white text on an opaque black
// background. Private faces (the data folder's, registered at start-up) are
// found by name. Characters are drawn and measured as UTF-16, so the menu
// fonts' Windows-1252 letters come out the same whatever the system's own
// code page is.

#include "platform/fonts/glyph_rasteriser.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "startup/log.h"

namespace port {

namespace {

// DrawTextW takes the same flags in Draw and Measure, so the measured width matches the drawn one.
// DT_NOPREFIX draws an ampersand as itself rather than as an underline marker.
constexpr UINT kTextFlags = DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP;

// CreateDIBSection with BI_BITFIELDS reads three DWORD colour masks straight after the header, so
// this struct stands in for a BITMAPINFO.
struct SectionInfo {
    BITMAPINFOHEADER header;
    DWORD masks[3];
};

class GdiRasteriser final : public GlyphRasteriser {
public:
    // The original objects go back into the context before it is deleted, and only then are the
    // font and bitmap deleted. Every handle is checked, because a failed Make leaves some of them
    // null.
    ~GdiRasteriser() override {
        if (dc_) {
            if (oldFont_) SelectObject(dc_, oldFont_);
            if (oldBitmap_) SelectObject(dc_, oldBitmap_);
            DeleteDC(dc_);
        }
        if (font_) DeleteObject(font_);
        if (bitmap_) DeleteObject(bitmap_);
    }

    // Each step needs the one before it: the context, then the section selected into it, then the
    // font. A false return leaves the partly made objects for the destructor.
    bool Make(const GlyphFace& face) {
        dc_ = CreateCompatibleDC(nullptr);
        if (!dc_) return false;
        SectionInfo info = {};
        info.header.biSize = sizeof(BITMAPINFOHEADER);
        info.header.biWidth = kGlyphWorkSize;
        info.header.biHeight = -kGlyphWorkSize;  // rows top first
        info.header.biPlanes = 1;
        info.header.biBitCount = 16;
        info.header.biCompression = BI_BITFIELDS;
        info.masks[0] = 0x7C00, info.masks[1] = 0x3E0, info.masks[2] = 0x1F;
        void* bits = nullptr;
        // GDI owns the memory behind bits, and Pixels hands that memory out.
        bitmap_ = CreateDIBSection(dc_, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap_ || !bits) return false;
        pixels_ = static_cast<std::uint16_t*>(bits);
        oldBitmap_ = SelectObject(dc_, bitmap_);

        LOGFONTA logFont = {};
        // A positive lfHeight makes GDI treat it as the cell height, not the em size.
        logFont.lfHeight = face.cellHeight;
        logFont.lfWeight = face.bold ? FW_BOLD : FW_NORMAL;
        logFont.lfItalic = face.italic;
        logFont.lfUnderline = face.underline;
        logFont.lfStrikeOut = face.strikeOut;
        logFont.lfCharSet = DEFAULT_CHARSET;
        logFont.lfPitchAndFamily = face.pitchAndFamily;
        // FaceCanBeOpened limits names to 31 characters and logFont starts zeroed, so the
        // 32-character field keeps its terminator.
        std::memcpy(logFont.lfFaceName, face.name.c_str(), face.name.size());
        font_ = CreateFontIndirectA(&logFont);
        if (!font_) return false;
        oldFont_ = SelectObject(dc_, font_);
        SetTextColor(dc_, RGB(255, 255, 255));
        SetBkColor(dc_, RGB(0, 0, 0));
        SetBkMode(dc_, OPAQUE);
        return true;
    }

    std::uint16_t* Pixels() override {
        // Flushes queued GDI drawing so the caller reads finished pixels.
        GdiFlush();
        return pixels_;
    }

    bool Draw(std::uint16_t character, int width, int height) override {
        width = std::clamp(width, 0, kGlyphWorkSize);
        height = std::clamp(height, 0, kGlyphWorkSize);
        // Flushing before the clear keeps a queued GDI operation from landing on top of it
        // afterwards.
        GdiFlush();
        // The opaque background covers the character's cell only.
        for (int y = 0; y < height; ++y) std::fill_n(pixels_ + std::size_t(y) * kGlyphWorkSize, width, std::uint16_t(0));
        RECT box = {0, 0, width, height};
        // For example, 0x95 becomes U+2022, the bullet, whatever the system code page is.
        const wchar_t text = wchar_t(UnicodeOfCharacter(character));
        const bool drawn = DrawTextW(dc_, &text, 1, &box, kTextFlags) != 0;
        GdiFlush();
        return drawn;
    }

    int Measure(std::uint16_t character) override {
        RECT box = {0, 0, 0, 0};
        const wchar_t text = wchar_t(UnicodeOfCharacter(character));
        // DT_CALCRECT only sets box to the text's extent, so the width is right minus left.
        if (DrawTextW(dc_, &text, 1, &box, kTextFlags | DT_CALCRECT) == 0) return 0;
        return std::max(0, int(box.right - box.left));
    }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    HGDIOBJ oldFont_ = nullptr;
    std::uint16_t* pixels_ = nullptr;
};

}  // namespace

std::unique_ptr<GlyphRasteriser> GlyphRasteriser::Open(const GlyphFace& face) {
    if (!FaceCanBeOpened(face)) return nullptr;
    // When Make fails, the unique_ptr releases whatever it created.
    auto rasteriser = std::make_unique<GdiRasteriser>();
    if (!rasteriser->Make(face)) {
        PortLog("Fonts: GDI could not make the drawing objects for face \"%s\"", face.name.c_str());
        return nullptr;
    }
    return rasteriser;
}

}  // namespace port
