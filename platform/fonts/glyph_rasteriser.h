#pragma once
// The operating system's glyph rasteriser: one face at a pixel height, one
// character at a time, into a work bitmap the font reader turns into glyph
// images. Linux: FreeType, with faces found among the data folder's private
// fonts and then through fontconfig (glyph_rasteriser_linux.cpp,
// font_match_linux.cpp). Windows: GDI, which finds private faces by name
// (glyph_rasteriser_windows.cpp).
//
// The work bitmap is GDI's: 512 x 512 pixels of 16 bits (555: red 0x7C00,
// green 0x3E0, blue 0x1F), rows top first, drawn white on black. FreeType
// draws 1-bit coverage (0x7FFF or 0), so that "any colour bit set" gives the
// same hard edges GDI's aliased text has.

#include <cstdint>
#include <memory>
#include <string>

namespace port {

// What a face is opened with; the fields of GDI's LOGFONT that the font
// reader sets.
struct GlyphFace {
    std::string name;  // family name, at most kMaxFaceNameLength characters
    int cellHeight = 32;  // ascent plus descent in pixels (GDI's positive height)
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint8_t pitchAndFamily = 0;  // GDI's pitch bits (low 2) and family bits (0x10 .. 0x50)
};

inline constexpr int kGlyphWorkSize = 512;
inline constexpr int kGlyphWorkPitch = kGlyphWorkSize * 2;  // bytes per row
inline constexpr int kMaxFaceNameLength = 31;
inline constexpr int kMaxCellHeight = kGlyphWorkSize * 4;

class GlyphRasteriser {
public:
    // Null (with a "Fonts:" log line) when no face at all can be had, the
    // name is too long or the height lies outside 1 .. kMaxCellHeight. An
    // unknown name draws with the system's best match.
    static std::unique_ptr<GlyphRasteriser> Open(const GlyphFace& face);
    virtual ~GlyphRasteriser() = default;

    // The work bitmap (kGlyphWorkSize square, kGlyphWorkPitch bytes a row).
    // The caller may rewrite the pixels a draw made.
    virtual std::uint16_t* Pixels() = 0;
    // Clears the box (0, 0, width, height) to black and draws the character
    // white at (0, 0), clipped to the box. The sizes are cut to the work
    // bitmap. False when the rasteriser fails.
    virtual bool Draw(std::uint16_t character, int width, int height) = 0;
    // The character's advance in pixels, as the rasteriser's width-measuring
    // draw gives it; 0 when it fails.
    virtual int Measure(std::uint16_t character) = 0;
};

// Characters are UTF-16 code units, except that 0x80 .. 0x9F stand for the
// letters Windows-1252 has there (the menu fonts' code page: 0x95 is the
// bullet), as 8-bit page text passes its bytes on unchanged.
std::uint16_t UnicodeOfCharacter(std::uint16_t character);

// Whether a face may be opened at all: a name of at most kMaxFaceNameLength
// characters and a height of 1 .. kMaxCellHeight. Logs the refusal.
bool FaceCanBeOpened(const GlyphFace& face);

}  // namespace port
