// What the rasterisers of both systems share: the code page of 8-bit text and
// the limits of a face.

#include "platform/fonts/glyph_rasteriser.h"

#include "startup/log.h"

namespace port {

namespace {

// Windows-1252 at 0x80 .. 0x9F; 0 where the code page has no letter.
constexpr std::uint16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

std::uint16_t UnicodeOfCharacter(std::uint16_t character) {
    if (character < 0x80 || character > 0x9F) return character;
    const std::uint16_t letter = kWindows1252High[character - 0x80];
    return letter ? letter : character;
}

bool FaceCanBeOpened(const GlyphFace& face) {
    if (face.name.size() <= std::size_t(kMaxFaceNameLength) && face.cellHeight >= 1 && face.cellHeight <= kMaxCellHeight)
        return true;
    PortLog("Fonts: face \"%.40s\" at %d pixels refused (names up to %d characters, heights 1 to %d)",
            face.name.c_str(), face.cellHeight, kMaxFaceNameLength, kMaxCellHeight);
    return false;
}

}  // namespace port
