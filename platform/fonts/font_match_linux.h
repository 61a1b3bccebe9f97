#pragma once
// Which font file serves a face on Linux. See font_match_linux.cpp.

#include <optional>
#include <string>

#include "platform/fonts/glyph_rasteriser.h"

namespace port {

struct FontFile {
    std::string path;
    int index = 0;  // the face within a collection
};

// The private font of the face's family, else fontconfig's best match for the
// name, its style and (for names it does not know) the generic family the
// pitch and family bits ask for. Logs once per face name which file serves it.
std::optional<FontFile> FindFontFile(const GlyphFace& face);

}  // namespace port
