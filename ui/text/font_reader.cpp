// The font reader (class FontReader): one font (face, size, style, colours)
// that draws single characters into images. The glyph cache draws its page
// glyphs through it and the HTML browser its page text.
//
// The glyphs come from the system's rasteriser (platform/fonts), opened
// lazily at the first draw or measure and dropped whenever a property
// changes, so a font can be reconfigured freely between draws. Without
// antialiasing a glyph is 1555: every work pixel with any colour bit set
// becomes the packed text colour, the rest the packed background colour.
// With antialiasing the character is drawn four times larger and each 4 x 4
// block is averaged into a 4444 pixel, white with the block's coverage as
// alpha. The glyph image wraps the rasteriser's work bitmap, which is
// rewritten in place (block rows are read before they are written), and is
// copied into the target's box through the target's CopyFrom, so any
// image-shaped target (images, drawing surfaces) takes it.

#include "ui/text/font_reader.h"

#include <algorithm>
#include <cstring>

#include "framework/framework_object.h"
#include "platform/fonts/glyph_rasteriser.h"
#include "platform/images/formats.h"
#include "platform/images/object.h"
#include "startup/log.h"
#include "ui/text/classes.h"

namespace {

constexpr int kMaxFontSize = port::kGlyphWorkSize;
constexpr int kAntialiasScale = 4;

struct FontSettings {
    char faceName[port::kMaxFaceNameLength + 1] = {};
    bool bold = false, italic = false, strikeOut = false, underline = false;
    std::uint8_t pitchBits = 0, familyBits = 0;
    std::int32_t size = 32;
    std::int32_t kind = 1;
    std::uint32_t textColour = 0xFFFFFFFF;
    std::uint32_t backgroundColour = 0;
    bool antialiased = false;
};

class FontReader final : public FrameworkObject<IVeFontReader, kIidFontReader> {
public:
    VeResult SetProperty(std::uint32_t number, std::intptr_t value) override {
        FontSettings changed = settings_;
        switch (number) {
            case kFontFaceName: {
                const char* name = reinterpret_cast<const char*>(value);
                const std::size_t length = name ? std::strlen(name) : 0;
                if (length > std::size_t(port::kMaxFaceNameLength)) return kVeFail;
                std::memset(changed.faceName, 0, sizeof changed.faceName);
                if (name) std::memcpy(changed.faceName, name, length);
                break;
            }
            case kFontBold: changed.bold = value != 0; break;
            case kFontItalic: changed.italic = value != 0; break;
            case kFontStrikeOut: changed.strikeOut = value != 0; break;
            case kFontUnderline: changed.underline = value != 0; break;
            case kFontPitchBits: changed.pitchBits = std::uint8_t(value); break;
            case kFontFamilyBits: changed.familyBits = std::uint8_t(value); break;
            case kFontSize:
                if (value < 1 || value > kMaxFontSize) return kVeFail;
                changed.size = std::int32_t(value);
                break;
            case kFontKind: changed.kind = std::int32_t(value); break;
            case kFontTextColour: changed.textColour = std::uint32_t(value); break;
            case kFontBackgroundColour: changed.backgroundColour = std::uint32_t(value); break;
            case kFontAntialiased: changed.antialiased = value != 0; break;
            default: return kVeFail;
        }
        settings_ = changed;
        rasteriser_.reset();
        return kVeOk;
    }

    VeResult GetProperty(std::uint32_t number, std::intptr_t* value) override {
        if (!value) return kVeFail;
        switch (number) {
            case kFontFaceName: *value = reinterpret_cast<std::intptr_t>(settings_.faceName); break;
            case kFontBold: *value = settings_.bold; break;
            case kFontItalic: *value = settings_.italic; break;
            case kFontStrikeOut: *value = settings_.strikeOut; break;
            case kFontUnderline: *value = settings_.underline; break;
            case kFontPitchBits: *value = settings_.pitchBits; break;
            case kFontFamilyBits: *value = settings_.familyBits; break;
            case kFontSize: *value = settings_.size; break;
            case kFontKind: *value = settings_.kind; break;
            case kFontTextColour: *value = std::intptr_t(settings_.textColour); break;
            case kFontBackgroundColour: *value = std::intptr_t(settings_.backgroundColour); break;
            case kFontAntialiased: *value = settings_.antialiased; break;
            default: return kVeFail;
        }
        return kVeOk;
    }

    VeResult Reset() override {
        settings_ = FontSettings();
        rasteriser_.reset();
        return kVeOk;
    }

    VeResult DrawGlyph(std::uint32_t character, IPortImage* target, const VeRect* box) override {
        if (!target || !box || character > 0xFFFF) return kVeFail;
        const int scale = Scale();
        if (box->width < 0 || box->height < 0 || box->width * scale > port::kGlyphWorkSize ||
            box->height * scale > port::kGlyphWorkSize)
            return kVeFail;
        if (!MakeDrawingObjects()) return kVeFail;
        const std::uint16_t code = std::uint16_t(character);
        if (!rasteriser_->Draw(code, box->width * scale, box->height * scale)) return kVeFail;
        const int drawnWidth = std::min(rasteriser_->Measure(code), box->width * scale);

        port::images::ImageShape shape;
        shape.height = box->height;
        shape.pitch = port::kGlyphWorkPitch;
        shape.wrapped = reinterpret_cast<std::uint8_t*>(rasteriser_->Pixels());
        if (settings_.antialiased) {
            shape.width = drawnWidth / kAntialiasScale;
            shape.format = kImageFormat4444;
            AverageCoverageBlocks(rasteriser_->Pixels(), shape.width, shape.height);
        } else {
            shape.width = drawnWidth;
            shape.format = kImageFormat1555;
            Colour(rasteriser_->Pixels(), shape.width, shape.height);
        }
        if (shape.width == 0 || shape.height == 0) return kVeOk;
        port::images::PortImage* glyph = nullptr;
        if (VeResult made = port::images::PortImage::Make(shape, &glyph); made < 0) return made;
        const VeResult copied = target->CopyFrom(box, glyph, nullptr);
        glyph->Release();
        return copied < 0 ? copied : kVeOk;
    }

    VeResult Measure(std::uint32_t character, std::int32_t* width) override {
        if (!width || character > 0xFFFF) return kVeFail;
        if (!MakeDrawingObjects()) return kVeFail;
        *width = rasteriser_->Measure(std::uint16_t(character)) / Scale();
        return kVeOk;
    }

    bool HasDrawingObjects() const { return rasteriser_ != nullptr; }

private:
    int Scale() const { return settings_.antialiased ? kAntialiasScale : 1; }

    bool MakeDrawingObjects() {
        if (rasteriser_) return true;
        port::GlyphFace face;
        face.name = settings_.faceName;
        face.cellHeight = settings_.size * Scale();
        face.bold = settings_.bold;
        face.italic = settings_.italic;
        face.underline = settings_.underline;
        face.strikeOut = settings_.strikeOut;
        face.pitchAndFamily = settings_.pitchBits | settings_.familyBits;
        rasteriser_ = port::GlyphRasteriser::Open(face);
        const std::uint32_t format = settings_.antialiased ? kImageFormat4444 : kImageFormat1555;
        packedText_ = std::uint16_t(port::images::ColourToPixel(settings_.textColour, format));
        packedBackground_ = std::uint16_t(port::images::ColourToPixel(settings_.backgroundColour, format));
        return rasteriser_ != nullptr;
    }

    void Colour(std::uint16_t* pixels, int width, int height) const {
        for (int y = 0; y < height; ++y) {
            std::uint16_t* row = pixels + std::size_t(y) * port::kGlyphWorkSize;
            for (int x = 0; x < width; ++x) row[x] = (row[x] & 0x7FFF) ? packedText_ : packedBackground_;
        }
    }

    FontSettings settings_;
    std::unique_ptr<port::GlyphRasteriser> rasteriser_;
    std::uint16_t packedText_ = 0;
    std::uint16_t packedBackground_ = 0;
};

}  // namespace

// Each output pixel lies at or before the block it is made from, so the
// blocks are read before anything overwrites them.
void AverageCoverageBlocks(std::uint16_t* work, int width, int height) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t sum = 0;
            for (int by = 0; by < kAntialiasScale; ++by) {
                const std::uint16_t* row = work + std::size_t(y * kAntialiasScale + by) * port::kGlyphWorkSize;
                for (int bx = 0; bx < kAntialiasScale; ++bx) sum += row[x * kAntialiasScale + bx] & 0x7FFFu;
            }
            work[std::size_t(y) * port::kGlyphWorkSize + x] = std::uint16_t(sum == 0 ? 0x0FFF : ((sum / 8) | 0x0FFF));
        }
    }
}

bool FontReaderHasDrawingObjects(IVeFontReader* font) {
    auto* reader = dynamic_cast<FontReader*>(font);
    return reader && reader->HasDrawingObjects();
}

VeResult CreateFontReader(IVeUnknown* outer, IVeUnknown** out) {
    const VeResult result = CreateFrameworkObject<FontReader>(outer, out);
    if (result >= 0) PortLog("VeFontReader_Create: %p", static_cast<void*>(*out));
    return result;
}
