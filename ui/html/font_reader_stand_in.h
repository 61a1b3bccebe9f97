#pragma once
// The font reader's interface (class FontReader, interface 9) as the text
// components declare it; the browser creates readers by class number only.

#include <cstdint>

#include "framework/unknown.h"
#include "platform/images/interfaces.h"

enum VeFontProperty : std::uint32_t {
    kFontFaceName = 1,
    kFontBold = 2,
    kFontItalic = 3,
    kFontStrikeOut = 4,
    kFontUnderline = 5,
    kFontPitchBits = 6,
    kFontFamilyBits = 7,
    kFontSize = 8,
    kFontKind = 9,
    kFontTextColour = 10,
    kFontBackgroundColour = 11,
    kFontAntialiased = 12,
};

struct IVeFontReader : IVeUnknown {
    virtual VeResult SetProperty(std::uint32_t number, std::intptr_t value) = 0;
    virtual VeResult GetProperty(std::uint32_t number, std::intptr_t* value) = 0;
    virtual VeResult Reset() = 0;
    virtual VeResult DrawGlyph(std::uint32_t character, IPortImage* target, const VeRect* box) = 0;
    virtual VeResult Measure(std::uint32_t character, std::int32_t* width) = 0;
};
