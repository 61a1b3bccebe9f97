#pragma once
// Page preparation: font readers for the text, rasters for the pictures.
// See prepare.cpp.

#include <string>

#include "framework/ive_storage.h"
#include "platform/images/interfaces.h"
#include "ui/html/model.h"

namespace html {

// What preparation shares with the browser.
struct PrepareContext {
    IVeObjHash* fontCache = nullptr;    // font name -> font reader
    IVeObjHash* rasterCache = nullptr;  // source text -> entry with "_raster", "width", "height"
    IPortImageFactory* images = nullptr;
    IVeStorage* storage = nullptr;
    IPortImageParams* rasterParams = nullptr;  // "rcpCreate"
    std::string pageFolder;
};

// The font cache key of a text object, e.g. "arial|0|1|0|3".
std::string FontName(IVeObjHash* text);

// Whether a source names a scheme or drive ("http:...", "c:...").
bool SourceHasScheme(const std::string& source);

// Readers and rasters for the page, then its links reset.
void PreparePage(IVeObjHash* root, const PrepareContext& context);

}  // namespace html
