#pragma once
// The glyph cache's own helpers beside its interface (ui/text/interfaces.h)
// and create function (ui/text/classes.h). See glyph_cache.cpp.

#include "ui/text/interfaces.h"

namespace ui::glyphs {

// The pages the cache holds; -1 for other objects.
int GlyphCachePageCount(IVeFontCache* cache);

}  // namespace ui::glyphs
