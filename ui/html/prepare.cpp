// Page preparation. Text objects share font readers through the browser's
// font cache, keyed by face, styles and size; each raster entry of the page
// takes its picture from the browser's raster cache, which loads every
// source once (relative to the page's folder) into a raster made from
// "rcpCreate". Sources with a scheme or drive are never read: pages are
// outside data, and such a source names something outside the game folder.

#include "ui/html/prepare.h"

#include <cstdio>

#include "startup/log.h"
#include "ui/html/font_use.h"
#include "ui/html/parser.h"
#include "ui/html/values.h"

namespace html {

namespace {

// Longer paths are logged with their first 64 characters and never loaded.
constexpr std::size_t kLongestPicturePath = 259;

// Finds or makes the font reader for the text's FontName, shares it as "_font", and writes the
// pixel height into the font record; size 3 passes 3*2+12 = 18 to ReaderPixelHeight.
void PrepareText(IVeObjHash* text, const PrepareContext& context) {
    IVeObjHash* font = HashIn(text, "font");
    if (!font) return;
    const std::string name = FontName(text);
    text->SetString("_fontname", name.c_str());
    const std::int32_t pixelHeight = ReaderPixelHeight(std::int64_t(font->GetInt("size", 3)) * 2 + 12);

    // Texts with the same name share one reader, built from the style of the first text prepared.
    IVeUnknown* reader = context.fontCache->Get(name.c_str());
    if (!reader) {
        FontStyle style;
        style.pixelHeight = pixelHeight;
        style.bold = text->GetInt("bold", 0) != 0;
        style.italic = text->GetInt("italic", 0) != 0;
        style.underlined = text->GetInt("underlined", 0) != 0;
        style.face = font->Contains("face") ? font->GetString("face", "arial") : "arial";
        Ref<IVeFontReader> made = MakeFontReader(style);
        // The reader is used only once the cache holds it; if storing fails it is released and the
        // text gets no "_font".
        if (made && StoreShared(context.fontCache, name.c_str(), made.get())) reader = made.get();
    }
    if (reader) StoreShared(text, "_font", reader);
    font->SetInt("height", pixelHeight);
    // Each prepared text gives its font record a new, empty "_charcolors" hash.
    if (Ref<IVeObjHash> glyphs = NewHash(); glyphs && font->Set("_charcolors", glyphs.get()) >= 0) glyphs.Take();
}

// Loads the file at the page folder plus the unquoted source, then copies it into a new raster of
// the same size made from rasterParams, keeping a colour key if the picture has one; on any
// failure the cache entry gets no "_raster".
void LoadPicture(IVeObjHash* cached, const std::string& source, const PrepareContext& context) {
    const std::string path = context.pageFolder + WithoutQuotes(source);
    if (path.size() > kLongestPicturePath) {
        PortLog("Menus: picture path longer than %d characters: %.64s...", int(kLongestPicturePath), path.c_str());
        return;
    }
    IPortImage* loaded = nullptr;
    if (!context.images || context.images->LoadImageFile(context.storage, path.c_str(), context.rasterParams, &loaded) < 0 ||
        !loaded) {
        // The page still shows, with nothing in the picture's place.
        PortLog("Menus: cannot read the picture %s", path.c_str());
        return;
    }
    Ref<IPortImage> image(loaded);
    std::int32_t width = 0, height = 0;
    image->GetWidth(&width);
    image->GetHeight(&height);
    if (!context.rasterParams || width <= 0 || height <= 0) return;
    context.rasterParams->SetValue(kImageKeyWidth, width);
    context.rasterParams->SetValue(kImageKeyHeight, height);
    IPortImage* made = nullptr;
    if (context.rasterParams->CreateImage(&made) < 0 || !made) return;
    Ref<IPortImage> raster(made);
    std::intptr_t key = 0;
    const bool keyed = image->GetProperty(kImageKeyColourKey, &key) >= 0;
    if (raster->CopyFrom(nullptr, image.get(), nullptr) < 0) return;
    if (keyed) raster->SetProperty(kImageKeyColourKey, key);
    cached->SetInt("width", width);
    cached->SetInt("height", height);
    StoreShared(cached, "_raster", raster.get());
}

struct RasterWalk {
    const PrepareContext* context;
};

// Called for each entry of the page's "images", keyed by the source text as written; it always
// returns kVeOk, so one bad picture never ends the walk.
VeResult PrepareRasterEntry(const char* source, IVeUnknown* object, void* user) {
    const PrepareContext& context = *static_cast<RasterWalk*>(user)->context;
    IVeObjHash* entry = AsHash(object);
    // Entries already given a raster are left alone, so preparing a page twice loads nothing.
    if (!entry || entry->Contains("_raster")) return kVeOk;
    IVeObjHash* cached = HashIn(context.rasterCache, source);
    if (!cached) {
        Ref<IVeObjHash> made = NewHash();
        // The cache entry is stored before loading, so a source that failed or was refused is
        // remembered and never tried again.
        if (!made || !StoreShared(context.rasterCache, source, made.get())) return kVeOk;
        cached = made.get();
        if (!SourceHasScheme(WithoutQuotes(source))) LoadPicture(cached, source, context);
    }
    for (const char* key : {"width", "height"})
        if (cached->Contains(key)) entry->SetInt(key, cached->GetInt(key, 0));
    if (IVeUnknown* raster = cached->Get("_raster")) StoreShared(entry, "_raster", raster);
    return kVeOk;
}

}  // namespace

// Flags are written as 0 or 1 and the size as stored, so bold text whose font has size 5 and no
// face gives "default|1|0|0|5".
std::string FontName(IVeObjHash* text) {
    IVeObjHash* font = HashIn(text, "font");
    const char* face = font && font->Contains("face") ? font->GetString("face", "default") : "default";
    char flags[64];
    std::snprintf(flags, sizeof flags, "|%d|%d|%d|%d", text->GetInt("bold", 0) ? 1 : 0, text->GetInt("italic", 0) ? 1 : 0,
                  text->GetInt("underlined", 0) ? 1 : 0, font ? font->GetInt("size", 3) : 3);
    return std::string(face) + flags;
}

// Any colon after the first character counts, e.g. "c:x.png" or "a/b:c"; ":x", with the colon
// first, does not.
bool SourceHasScheme(const std::string& source) {
    const std::size_t colon = source.find(':');
    return colon != std::string::npos && colon > 0;
}

// Texts are reached only through the root's "objs"; link states are reset after fonts and rasters
// are in place.
void PreparePage(IVeObjHash* root, const PrepareContext& context) {
    if (!root || !context.fontCache || !context.rasterCache) return;
    IVeComArray* objs = ArrayIn(root, "objs");
    const std::int32_t count = objs ? objs->GetCount() : 0;
    for (std::int32_t i = 0; i < count; ++i) {
        IVeObjHash* object = HashAt(objs, i);
        if (IsType(object, "text")) PrepareText(object, context);
    }
    if (IVeObjHash* images = HashIn(root, "images")) {
        RasterWalk walk{&context};
        images->ForEach(PrepareRasterEntry, &walk);
    }
    ResetLinkStates(root);
}

}  // namespace html
