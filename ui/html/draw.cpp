// Page drawing: the background (a picture stretched or tiled, or the body
// colour), then the root cell's objects in their parsed order at the page
// origin: pictures, text fragments and tables, whose cells fill their
// colour or tile their picture and draw their own objects clipped to the
// cell. Everything is a fill or a blit; pictures drawn at another size than
// their own are scaled once and kept beside the image object.

#include "ui/html/draw.h"

#include <algorithm>
#include <cstring>

#include "platform/images/side_tables.h"
#include "platform/images/stretch.h"

namespace html {

namespace {

// Backgrounds at least this wide and this high are stretched over the surface when
// context.stretchBackground is set; smaller ones, or a failed stretch, are tiled from the page
// origin instead.
constexpr std::int32_t kStretchedWidth = 600;
constexpr std::int32_t kStretchedHeight = 400;
// Scaled copies of pictures are kept whole; a box far beyond any screen is
// a page asking for memory, not for a picture.
constexpr std::int32_t kLargestFittedSide = 2048;

// Declared ahead because DrawTable draws each cell's objects through it, so tables nest to any
// depth.
void DrawObjects(DrawContext& context, IVeComArray* objs, std::int32_t originX, std::int32_t originY, const VeRect& clip);

// A null entry gives null, so callers can pass HashIn results straight in and test only the
// raster.
IPortImage* RasterOf(IVeObjHash* entry) {
    // Only images are stored under "_raster".
    return static_cast<IPortImage*>(entry ? entry->Get("_raster") : nullptr);
}

// Width and height start at 0, so a raster whose getters fail reports an empty size, which Tile
// and BlitClipped treat as nothing to draw; the origin is always 0,0, so the result doubles as the
// whole-raster source rectangle.
VeRect SizeOf(IPortImage* raster) {
    std::int32_t width = 0, height = 0;
    raster->GetWidth(&width);
    raster->GetHeight(&height);
    return {0, 0, width, height};
}

// Layout stores positions relative to the enclosing cell; missing keys count as 0.
VeRect PlacedBox(IVeObjHash* object, std::int32_t originX, std::int32_t originY) {
    return {originX + object->GetInt("_x", 0), originY + object->GetInt("_y", 0), object->GetInt("_width", 0),
            object->GetInt("_height", 0)};
}

// Copies of pictures made once and kept on a model object under a key,
// with the picture they were made from: a new picture makes a new copy.
IPortImage* KeptCopy(IVeObjHash* owner, const char* key, IPortImage* source) {
    // Gives null when there is no record, or the record was made from another picture (a reloaded
    // raster, or a switch between src and rolloversrc), so the caller rebuilds and KeepCopy
    // replaces the record under the same key.
    IVeObjHash* kept = HashIn(owner, key);
    IPortImage* copy = RasterOf(kept);
    return copy && kept->GetPointer("from", nullptr) == source ? copy : nullptr;
}

// An empty raster of the size, keyed as the source is.
Ref<IPortImage> NewCopyRaster(DrawContext& context, IPortImage* source, std::int32_t width, std::int32_t height) {
    // The width and height are written into the parameter set before each CreateImage, overwriting
    // whatever it held from the last call.
    if (!context.rasterParams || width <= 0 || height <= 0) return {};
    context.rasterParams->SetValue(kImageKeyWidth, width);
    context.rasterParams->SetValue(kImageKeyHeight, height);
    IPortImage* made = nullptr;
    if (context.rasterParams->CreateImage(&made) < 0 || !made) return {};
    Ref<IPortImage> copy(made);
    std::intptr_t key = 0;
    // A source without a colour key gets the new raster as created.
    if (source->GetProperty(kImageKeyColourKey, &key) < 0) return copy;
    // Keyed pixels are left alone by copies: start from the key.
    void* pixels = nullptr;
    std::int32_t pitch = 0;
    std::uint32_t format = 0;
    if (copy->Lock(1, &pixels, &pitch) < 0 || copy->GetFormat(&format) < 0) return {};
    // Treats the low byte of the format as bits per pixel and rounds up to whole bytes: 16 gives
    // 2, 15 gives (15 + 7) / 8 = 2, 24 gives 3.
    const int bytes = int((format & 0xFF) + 7) / 8;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            std::memcpy(static_cast<std::uint8_t*>(pixels) + std::ptrdiff_t(y) * pitch + x * bytes, &key, std::size_t(bytes));
    copy->Unlock();
    // The copy carries the same key, so blits from it skip the same pixels as blits from the
    // source.
    copy->SetProperty(kImageKeyColourKey, key);
    return copy;
}

// The record compares the source only by pointer and holds a shared reference to the copy. Take
// gives up the local reference only after Set succeeds; on failure the Ref still releases it. The
// returned pointer is kept alive by the record, not by the local Ref.
IPortImage* KeepCopy(IVeObjHash* owner, const char* key, IPortImage* source, Ref<IPortImage> copy) {
    Ref<IVeObjHash> record = NewHash();
    if (!record || !copy) return nullptr;
    record->SetPointer("from", source);
    StoreShared(record.get(), "_raster", copy.get());
    if (owner->Set(key, record.get()) < 0) return nullptr;
    record.Take();
    return copy.get();
}

// Small pictures tile through a larger copy of themselves, kept on their
// raster entry: a page background of a few pixels would otherwise cost a
// blit per few pixels of the page every frame.
constexpr std::int32_t kSmallestTile = 64;

// Both sides must reach 64 for the picture to tile as it is. An 8 x 5 picture gives across = (64 +
// 7) / 8 = 8 and down = (64 + 4) / 5 = 13, so the tile is 64 x 65 and holds 104 copies; a 100 x 10
// picture gives 1 x 7, a 100 x 70 tile.
IPortImage* TileOf(DrawContext& context, IVeObjHash* entry, IPortImage* raster) {
    const VeRect size = SizeOf(raster);
    if (size.width >= kSmallestTile && size.height >= kSmallestTile) return raster;
    if (IPortImage* tile = KeptCopy(entry, "_tile", raster)) return tile;
    const std::int32_t across = (kSmallestTile + size.width - 1) / size.width;
    const std::int32_t down = (kSmallestTile + size.height - 1) / size.height;
    Ref<IPortImage> tile = NewCopyRaster(context, raster, across * size.width, down * size.height);
    // When no copy can be made, drawing still works with the small raster, only with more blits.
    if (!tile) return raster;
    for (std::int32_t row = 0; row < down; ++row)
        for (std::int32_t column = 0; column < across; ++column) {
            const VeRect at{column * size.width, row * size.height, size.width, size.height};
            tile->CopyFrom(&at, raster, nullptr);
        }
    IPortImage* kept = KeepCopy(entry, "_tile", raster, std::move(tile));
    return kept ? kept : raster;
}

// Copy (0,0) of the tile sits at the origin; only pixels inside the visible rectangle reach the
// surface.
void Tile(DrawContext& context, IVeObjHash* entry, std::int32_t originX, std::int32_t originY, const VeRect& visible) {
    IPortImage* picture = RasterOf(entry);
    if (!picture) return;
    IPortImage* raster = TileOf(context, entry, picture);
    const VeRect size = SizeOf(raster);
    if (size.width <= 0 || size.height <= 0) return;
    // Only the copies that meet the visible rectangle.
    const std::int64_t firstColumn = std::max<std::int64_t>(0, (std::int64_t(visible.x) - originX) / size.width);
    const std::int64_t firstRow = std::max<std::int64_t>(0, (std::int64_t(visible.y) - originY) / size.height);
    const std::int64_t right = std::int64_t(visible.x) + visible.width, bottom = std::int64_t(visible.y) + visible.height;
    for (std::int64_t y = originY + firstRow * size.height; y < bottom; y += size.height)
        for (std::int64_t x = originX + firstColumn * size.width; x < right; x += size.width)
            BlitClipped(context, raster, {std::int32_t(x), std::int32_t(y), size.width, size.height}, size, visible);
}

// The picture at the box's size: the raster itself (a surface with a
// display transform scales as it copies), or a copy scaled once and kept
// on the image object.
IPortImage* FittedRaster(DrawContext& context, IVeObjHash* image, IPortImage* raster, const VeRect& box) {
    // Only one fitted copy is kept per image, so an image whose src and rolloversrc differ in size
    // rescales on each switch between them.
    const VeRect size = SizeOf(raster);
    if (context.surfaceTransformed || (size.width == box.width && size.height == box.height)) return raster;
    if (IPortImage* fitted = KeptCopy(image, "_fitted", raster)) return fitted;
    // A null result means DrawImage draws nothing for this image.
    if (box.width > kLargestFittedSide || box.height > kLargestFittedSide) return nullptr;
    Ref<IPortImage> scaled = NewCopyRaster(context, raster, box.width, box.height);
    if (!scaled || port::images::StretchToImage(scaled.get(), raster, size.width, size.height, nullptr) < 0) return nullptr;
    return KeepCopy(image, "_fitted", raster, std::move(scaled));
}

// Objects without "_x" were not placed by layout and are skipped. In states 0 and 3 the
// rolloversrc entry replaces src when the image has one.
void DrawImage(DrawContext& context, IVeObjHash* image, std::int32_t originX, std::int32_t originY, const VeRect& clip) {
    if (!image->Contains("_x")) return;
    IVeObjHash* entry = HashIn(image, "src");
    const std::int32_t state = image->GetInt("_state", -1);
    if (image->Contains("_state") && (state == 0 || state == 3) && image->Contains("rolloversrc"))
        entry = HashIn(image, "rolloversrc");
    IPortImage* raster = RasterOf(entry);
    if (!raster) return;
    const VeRect box = PlacedBox(image, originX, originY);
    IPortImage* drawn = FittedRaster(context, image, raster, box);
    if (drawn) BlitClipped(context, drawn, box, SizeOf(drawn), clip);
}

// Row height is the tallest cell's "_height", so every cell in a row fills the same height. Cells
// are placed left to right by adding up their "_width", rows top to bottom by adding up row
// heights; positions are summed in 64 bits and clamped to 32.
void DrawTable(DrawContext& context, IVeObjHash* table, std::int32_t originX, std::int32_t originY, const VeRect& clip) {
    if (!table->Contains("_x")) return;
    VeRect visible;
    // A table wholly outside the clip is skipped with all its cells.
    if (!Intersect(PlacedBox(table, originX, originY), clip, visible)) return;
    IVeComArray* rows = ArrayIn(table, "rows");
    std::int64_t rowY = std::int64_t(originY) + table->GetInt("_y", 0);
    for (std::int32_t r = 0, rowCount = rows ? rows->GetCount() : 0; r < rowCount; ++r) {
        IVeComArray* cells = ArrayIn(HashAt(rows, r), "cells");
        const std::int32_t cellCount = cells ? cells->GetCount() : 0;
        std::int32_t rowHeight = 0;
        for (std::int32_t c = 0; c < cellCount; ++c)
            if (IVeObjHash* cell = HashAt(cells, c)) rowHeight = std::max(rowHeight, cell->GetInt("_height", 0));
        std::int64_t cellX = std::int64_t(originX) + table->GetInt("_x", 0);
        for (std::int32_t c = 0; c < cellCount; ++c) {
            IVeObjHash* cell = HashAt(cells, c);
            if (!cell) continue;
            const VeRect box{std::int32_t(std::clamp<std::int64_t>(cellX, INT32_MIN, INT32_MAX)),
                             std::int32_t(std::clamp<std::int64_t>(rowY, INT32_MIN, INT32_MAX)), cell->GetInt("_width", 0),
                             rowHeight};
            // Advances before the clip test, so cells after a hidden one keep their places.
            cellX += box.width;
            VeRect cellVisible;
            if (!Intersect(box, clip, cellVisible)) continue;
            // Cell paint order is colour fill, then tiled picture, then objects, each limited to
            // the part of the cell inside the clip.
            if (cell->Contains("bgcolor")) context.surface->Fill(&cellVisible, std::uint32_t(cell->GetInt("bgcolor", 0)));
            if (IVeObjHash* background = HashIn(cell, "background")) Tile(context, background, box.x, box.y, cellVisible);
            DrawObjects(context, ArrayIn(cell, "objs"), box.x, box.y, cellVisible);
        }
        rowY += rowHeight;
    }
}

// Objects of any other type are passed over.
void DrawObjects(DrawContext& context, IVeComArray* objs, std::int32_t originX, std::int32_t originY, const VeRect& clip) {
    const std::int32_t count = objs ? objs->GetCount() : 0;
    for (std::int32_t i = 0; i < count; ++i) {
        IVeObjHash* object = HashAt(objs, i);
        const char* type = TypeOf(object);
        if (!std::strcmp(type, "image")) DrawImage(context, object, originX, originY, clip);
        else if (!std::strcmp(type, "text")) DrawText(context, object, originX, originY, clip);
        else if (!std::strcmp(type, "table")) DrawTable(context, object, originX, originY, clip);
    }
}

// covers is true when the page holds the whole clip. Then a stretch gets no clip and a colour
// fill, with stretching on, gets no rectangle, both covering the surface; otherwise both stay
// inside the visible part. A root with neither a picture nor "bgcolor" draws no background.
void DrawBackground(DrawContext& context, const VeRect& page, const VeRect& visible, bool covers) {
    IVeObjHash* root = context.root;
    IVeObjHash* background = HashIn(root, "background");
    if (IPortImage* picture = RasterOf(background)) {
        const VeRect size = SizeOf(picture);
        if (size.width >= kStretchedWidth && size.height >= kStretchedHeight && context.stretchBackground) {
            // The stretch clip is given as left, top, right and bottom edges, not as a width and
            // height.
            const port::images::ImageClip clip{float(visible.x), float(visible.y), float(visible.x + visible.width),
                                               float(visible.y + visible.height)};
            if (port::images::StretchToImage(context.surface, picture, size.width, size.height, covers ? nullptr : &clip) >= 0)
                return;
        }
        Tile(context, background, page.x, page.y, visible);
    } else if (root->Contains("bgcolor")) {
        const std::uint32_t colour = std::uint32_t(root->GetInt("bgcolor", 0));
        context.surface->Fill(covers && context.stretchBackground ? nullptr : &visible, colour);
    }
}

}  // namespace

// 64-bit edges keep x + width from overflowing. Rectangles that only touch, or are empty, give
// false and leave out untouched. {0,0,10,10} and {5,5,10,10} give {5,5,5,5}.
bool Intersect(const VeRect& a, const VeRect& b, VeRect& out) {
    const std::int64_t left = std::max<std::int64_t>(a.x, b.x), top = std::max<std::int64_t>(a.y, b.y);
    const std::int64_t right = std::min(std::int64_t(a.x) + a.width, std::int64_t(b.x) + b.width);
    const std::int64_t bottom = std::min(std::int64_t(a.y) + a.height, std::int64_t(b.y) + b.height);
    if (right <= left || bottom <= top) return false;
    out = {std::int32_t(left), std::int32_t(top), std::int32_t(right - left), std::int32_t(bottom - top)};
    return true;
}

// Edges may coincide: a rectangle contains itself.
bool Contains(const VeRect& outer, const VeRect& inner) {
    return std::int64_t(outer.x) <= inner.x && std::int64_t(outer.y) <= inner.y &&
           std::int64_t(outer.x) + outer.width >= std::int64_t(inner.x) + inner.width &&
           std::int64_t(outer.y) + outer.height >= std::int64_t(inner.y) + inner.height;
}

void BlitClipped(DrawContext& context, IPortImage* raster, const VeRect& destination, const VeRect& source,
                 const VeRect& clip) {
    VeRect visible;
    if (destination.width <= 0 || destination.height <= 0 || source.width <= 0 || source.height <= 0 ||
        !Intersect(destination, clip, visible))
        return;
    VeRect part = source;
    // At equal sizes the source part is the visible part moved by the same offset.
    if (source.width == destination.width && source.height == destination.height) {
        part = {source.x + (visible.x - destination.x), source.y + (visible.y - destination.y), visible.width, visible.height};
    } else {
        auto scaled = [](std::int64_t length, std::int32_t from, std::int32_t to) {
            return std::int32_t(length * from / to);
        };
        // Destination 200 wide from a source 100 wide: a visible part starting 50 in and 60 wide
        // takes source x 50 * 100 / 200 = 25 and width 30. The max with 1 keeps one source pixel
        // when heavy enlargement rounds the width to 0.
        part.x = source.x + scaled(visible.x - destination.x, source.width, destination.width);
        part.y = source.y + scaled(visible.y - destination.y, source.height, destination.height);
        part.width = std::max(1, scaled(visible.width, source.width, destination.width));
        part.height = std::max(1, scaled(visible.height, source.height, destination.height));
    }
    context.surface->CopyFrom(&visible, raster, &part);
}

// The page box is the body cell's "_totalwidth" and "_totalheight" at (x, y). A page outside the
// clip draws nothing and still succeeds.
VeResult DrawPage(std::int32_t x, std::int32_t y, DrawContext& context) {
    IVeObjHash* body = HashIn(context.root, "cell");
    if (!context.surface || !body) return kVeFail;
    const VeRect page{x, y, body->GetInt("_totalwidth", 0), body->GetInt("_totalheight", 0)};
    VeRect visible;
    if (!Intersect(page, context.clip, visible)) return kVeOk;
    // Read on every draw, before any picture is fitted, because FittedRaster skips scaled copies
    // when the surface transforms.
    context.scale = port::images::LargestDisplayScale(context.surface);
    context.surfaceTransformed = port::images::DisplayTransformOf(context.surface).has_value();
    DrawBackground(context, page, visible, Contains(page, context.clip));
    DrawObjects(context, ArrayIn(body, "objs"), x, y, visible);
    return kVeOk;
}

}  // namespace html
