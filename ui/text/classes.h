#pragma once
// Create functions of the text components for the class table. Each refuses
// an outer object (0x80020001) and returns 0x80000000 without memory.

#include "framework/unknown.h"

// "FontReader" (24): a font reader (IVeFontReader, interface 9).
VeResult CreateFontReader(IVeUnknown* outer, IVeUnknown** out);
