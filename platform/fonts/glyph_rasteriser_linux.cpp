// Glyphs through FreeType. GDI takes a positive font height as the cell
// height (the OS/2 table's Windows ascent plus descent), not the em size, so
// the em size is scaled from it; otherwise glyphs would come out larger than
// the game's pages were laid out for. Glyphs are hinted for and drawn as
// 1-bit coverage, as GDI's aliased text is. A bold or italic the face lacks
// is synthesised the way GDI does (emboldened, slanted); underline and
// strike-out take their places from the face's metrics.

#include "platform/fonts/glyph_rasteriser.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/fonts/font_match_linux.h"
#include "startup/log.h"

namespace port {

namespace {

constexpr std::uint16_t kWhite = 0x7FFF;

// One FreeType library for the process, made at the first face; faces are
// opened and closed on the main thread only, as FreeType asks.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) PortLog("Fonts: FreeType could not start");
        return made;
    }();
    return library;
}

struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

// A collection may hold the family at another index than the one asked for
// (private fonts are registered by file): the face of that family with the
// closest style.
FacePtr OpenFace(const FontFile& file, const GlyphFace& wanted) {
    FT_Face raw = nullptr;
    if (FT_New_Face(Library(), file.path.c_str(), file.index, &raw) != 0) return nullptr;
    FacePtr face(raw);
    if (face->num_faces <= 1 || (face->family_name && strcasecmp(face->family_name, wanted.name.c_str()) == 0))
        return face;
    const FT_Long count = face->num_faces;
    FacePtr best;
    int bestScore = -1;
    for (FT_Long index = 0; index < count; ++index) {
        if (FT_New_Face(Library(), file.path.c_str(), index, &raw) != 0) continue;
        FacePtr candidate(raw);
        if (!candidate->family_name || strcasecmp(candidate->family_name, wanted.name.c_str()) != 0) continue;
        const int score = (((candidate->style_flags & FT_STYLE_FLAG_BOLD) != 0) == wanted.bold) +
                          (((candidate->style_flags & FT_STYLE_FLAG_ITALIC) != 0) == wanted.italic);
        if (score > bestScore) best = std::move(candidate), bestScore = score;
    }
    return best ? std::move(best) : std::move(face);
}

// A horizontal band of the face's metrics, in pixels below the cell's top.
struct Band {
    int top = 0;
    int height = 0;
};

class FreeTypeRasteriser final : public GlyphRasteriser {
public:
    FreeTypeRasteriser(FacePtr face, const GlyphFace& wanted) : face_(std::move(face)), work_(kGlyphWorkSize * kGlyphWorkSize) {
        emboldened_ = wanted.bold && !(face_->style_flags & FT_STYLE_FLAG_BOLD);
        slanted_ = wanted.italic && !(face_->style_flags & FT_STYLE_FLAG_ITALIC);
        SetCellHeight(wanted.cellHeight);
        if (wanted.underline) underline_ = UnderlineBand();
        if (wanted.strikeOut) strikeOut_ = StrikeOutBand();
    }

    std::uint16_t* Pixels() override { return work_.data(); }

    bool Draw(std::uint16_t character, int width, int height) override {
        width = std::clamp(width, 0, kGlyphWorkSize);
        height = std::clamp(height, 0, kGlyphWorkSize);
        for (int y = 0; y < height; ++y) std::fill_n(&work_[std::size_t(y) * kGlyphWorkSize], width, std::uint16_t(0));
        int advance = 0;
        if (!LoadGlyph(character, &advance)) return false;
        if (FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_MONO) != 0) return false;

        const FT_Bitmap& bitmap = face_->glyph->bitmap;
        const int left = face_->glyph->bitmap_left, top = ascent_ - face_->glyph->bitmap_top;
        for (int row = 0; row < int(bitmap.rows); ++row) {
            const int y = top + row;
            if (y < 0 || y >= height) continue;
            const unsigned char* bits = bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch;
            for (int column = 0; column < int(bitmap.width); ++column) {
                const int x = left + column;
                if (x < 0 || x >= width) continue;
                if (bits[column >> 3] & (0x80 >> (column & 7))) work_[std::size_t(y) * kGlyphWorkSize + x] = kWhite;
            }
        }
        for (const Band& band : {underline_, strikeOut_}) {
            for (int y = std::max(band.top, 0); y < std::min(band.top + band.height, height); ++y)
                std::fill_n(&work_[std::size_t(y) * kGlyphWorkSize], std::min(advance, width), kWhite);
        }
        return true;
    }

    int Measure(std::uint16_t character) override {
        int advance = 0;
        return LoadGlyph(character, &advance) ? advance : 0;
    }

private:
    void SetCellHeight(int cellHeight) {
        int ascentUnits = face_->ascender, cellUnits = face_->ascender - face_->descender;
        if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_.get(), FT_SFNT_OS2));
            os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
            ascentUnits = os2->usWinAscent;
            cellUnits = os2->usWinAscent + os2->usWinDescent;
        }
        if (cellUnits <= 0) cellUnits = face_->units_per_EM, ascentUnits = face_->units_per_EM * 4 / 5;
        pixelsPerUnit_ = double(cellHeight) / cellUnits;
        const double em = face_->units_per_EM * pixelsPerUnit_;
        FT_Set_Char_Size(face_.get(), 0, FT_F26Dot6(std::lround(em * 64)), 72, 72);
        ascent_ = int(std::lround(ascentUnits * pixelsPerUnit_));
    }

    Band UnderlineBand() const {
        const int thickness = std::max(1, int(std::lround(face_->underline_thickness * pixelsPerUnit_)));
        const int centre = ascent_ - int(std::lround(face_->underline_position * pixelsPerUnit_));
        return {centre - thickness / 2, thickness};
    }

    Band StrikeOutBand() const {
        int position = 0, size = 0;
        if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_.get(), FT_SFNT_OS2));
            os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
            position = os2->yStrikeoutPosition, size = os2->yStrikeoutSize;
        } else {
            position = face_->ascender / 3, size = face_->underline_thickness;
        }
        const int thickness = std::max(1, int(std::lround(size * pixelsPerUnit_)));
        return {ascent_ - int(std::lround(position * pixelsPerUnit_)), thickness};
    }

    bool LoadGlyph(std::uint16_t character, int* advance) {
        const FT_UInt index = FT_Get_Char_Index(face_.get(), UnicodeOfCharacter(character));
        if (FT_Load_Glyph(face_.get(), index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0) return false;
        if (emboldened_) FT_GlyphSlot_Embolden(face_->glyph);
        if (slanted_) FT_GlyphSlot_Oblique(face_->glyph);
        *advance = std::max(0, int((face_->glyph->advance.x + 32) >> 6));
        return true;
    }

    FacePtr face_;
    std::vector<std::uint16_t> work_;
    bool emboldened_ = false;
    bool slanted_ = false;
    double pixelsPerUnit_ = 1;
    int ascent_ = 0;
    Band underline_;
    Band strikeOut_;
};

// Pages open a face for every run of text: a file that fails is logged once.
bool FirstFailureOf(const std::string& path) {
    static std::mutex mutex;
    static std::set<std::string> logged;
    std::lock_guard lock(mutex);
    return logged.insert(path).second;
}

}  // namespace

std::unique_ptr<GlyphRasteriser> GlyphRasteriser::Open(const GlyphFace& face) {
    if (!FaceCanBeOpened(face)) return nullptr;
    if (!Library()) return nullptr;
    const std::optional<FontFile> file = FindFontFile(face);
    if (!file) return nullptr;
    FacePtr opened = OpenFace(*file, face);
    if (!opened || !FT_IS_SCALABLE(opened.get())) {
        if (FirstFailureOf(file->path)) PortLog("Fonts: %s could not be opened as a scalable font", file->path.c_str());
        return nullptr;
    }
    return std::make_unique<FreeTypeRasteriser>(std::move(opened), face);
}

}  // namespace port
