#pragma once
// Create functions of the text components for the class table. Each refuses
// an outer object (0x80020001) and returns 0x80000000 without memory.

#include "framework/unknown.h"

// "FontReader" (24): a font reader (IVeFontReader, interface 9).
VeResult CreateFontReader(IVeUnknown* outer, IVeUnknown** out);

// "FontCache" (23): a glyph cache (IVeFontCache, interface 10).
VeResult CreateFontCache(IVeUnknown* outer, IVeUnknown** out);

// "TextRenderer" (69): a text renderer (IVeTextRenderer, interface 33).
VeResult CreateTextRenderer(IVeUnknown* outer, IVeUnknown** out);
