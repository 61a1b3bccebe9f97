// Links: which link lies under a point, and link states. A link owns no
// boxes of its own: its text and image objects are placed wherever the
// layout put them, so a point is tested against every placed box in
// drawing order and the box's object looked up among the links' objects.

#include <cstring>

#include <algorithm>

#include "ui/html/draw.h"
#include "ui/html/interfaces.h"

namespace html {

namespace {

// Inclusive on every edge, so a box 10 wide at x 0 holds x 0 through 10. Origin is the enclosing
// cell's page position.
bool BoxHolds(IVeObjHash* box, std::int64_t originX, std::int64_t originY, std::int64_t x, std::int64_t y) {
    const std::int64_t left = originX + box->GetInt("_x", 0), top = originY + box->GetInt("_y", 0);
    return x >= left && x <= left + box->GetInt("_width", 0) && y >= top && y <= top + box->GetInt("_height", 0);
}

// Compares pointers through every link's "objs". The first link listing the object wins; -1 when
// none does.
std::int32_t LinkHolding(IVeObjHash* root, IVeObjHash* object) {
    IVeComArray* links = ArrayIn(root, "links");
    for (std::int32_t i = 0, count = links ? links->GetCount() : 0; i < count; ++i) {
        IVeComArray* objs = ArrayIn(HashAt(links, i), "objs");
        for (std::int32_t j = 0, held = objs ? objs->GetCount() : 0; j < held; ++j)
            if (HashAt(objs, j) == object) return i;
    }
    return -1;
}

// Declared ahead so tables and their cells can search each other recursively.
std::int32_t LinkAmong(IVeObjHash* root, IVeComArray* objs, std::int64_t originX, std::int64_t originY, std::int64_t x,
                       std::int64_t y);

// A table without "_x" was not placed and holds no links. Rows stack down from the table's top,
// each as high as its tallest cell's "_height". Cells sit left to right by their "_width".
std::int32_t LinkInTable(IVeObjHash* root, IVeObjHash* table, std::int64_t originX, std::int64_t originY, std::int64_t x,
                         std::int64_t y) {
    if (!table->Contains("_x")) return -1;
    IVeComArray* rows = ArrayIn(table, "rows");
    std::int64_t rowY = originY + table->GetInt("_y", 0);
    for (std::int32_t r = 0, rowCount = rows ? rows->GetCount() : 0; r < rowCount; ++r) {
        IVeComArray* cells = ArrayIn(HashAt(rows, r), "cells");
        const std::int32_t cellCount = cells ? cells->GetCount() : 0;
        std::int64_t rowHeight = 0, cellX = originX + table->GetInt("_x", 0);
        for (std::int32_t c = 0; c < cellCount; ++c)
            if (IVeObjHash* cell = HashAt(cells, c)) rowHeight = std::max<std::int64_t>(rowHeight, cell->GetInt("_height", 0));
        for (std::int32_t c = 0; c < cellCount; ++c) {
            IVeObjHash* cell = HashAt(cells, c);
            if (!cell) continue;
            const std::int32_t found = LinkAmong(root, ArrayIn(cell, "objs"), cellX, rowY, x, y);
            if (found >= 0) return found;
            cellX += cell->GetInt("_width", 0);
        }
        rowY += rowHeight;
    }
    return -1;
}

// Objects are tried in list order and the first link found is returned. A box hit by an object in
// no link does not stop the search. Text is tested through its fragments but looked up as the text
// object. Other objects need a placed box.
std::int32_t LinkAmong(IVeObjHash* root, IVeComArray* objs, std::int64_t originX, std::int64_t originY, std::int64_t x,
                       std::int64_t y) {
    for (std::int32_t i = 0, count = objs ? objs->GetCount() : 0; i < count; ++i) {
        IVeObjHash* object = HashAt(objs, i);
        if (!object) continue;
        std::int32_t found = -1;
        if (IsType(object, "text")) {
            IVeComArray* fragments = ArrayIn(object, "_frags");
            for (std::int32_t f = 0, n = fragments ? fragments->GetCount() : 0; f < n && found < 0; ++f)
                if (IVeObjHash* fragment = HashAt(fragments, f); fragment && BoxHolds(fragment, originX, originY, x, y))
                    found = LinkHolding(root, object);
        } else if (IsType(object, "table")) {
            found = LinkInTable(root, object, originX, originY, x, y);
        } else if (object->Contains("_x") && BoxHolds(object, originX, originY, x, y)) {
            found = LinkHolding(root, object);
        }
        if (found >= 0) return found;
    }
    return -1;
}

// Points the "from" entry at the "to" picture, or back at its own.
void SwapRollover(IVeObjHash* root, IVeObjHash* link, std::int32_t state, IVeObjHash* rasterCache) {
    if (!link->Contains("rolloverreplacefrom") || !link->Contains("rolloverreplaceto")) return;
    IVeObjHash* images = HashIn(root, "images");
    const char* fromSource = link->GetString("rolloverreplacefrom", "");
    IVeObjHash* from = HashIn(images, fromSource);
    IVeObjHash* to = HashIn(images, link->GetString("rolloverreplaceto", ""));
    if (!from || !to) return;
    IVeUnknown* raster = nullptr;
    if (state == kLinkVisited || state == kLinkNormal) raster = HashIn(rasterCache, fromSource) ? HashIn(rasterCache, fromSource)->Get("_raster") : nullptr;
    else if (state == kLinkHighlighted || state == kLinkPressed) raster = to->Get("_raster");
    else return;
    if (raster) StoreShared(from, "_raster", raster);
    else Drop(from, "_raster");
}

}  // namespace

// Starts at the root cell with origin 0,0, so x and y are page coordinates.
std::int32_t LinkAtPoint(IVeObjHash* root, std::int32_t x, std::int32_t y) {
    return LinkAmong(root, ArrayIn(HashIn(root, "cell"), "objs"), 0, 0, x, y);
}

// The state value is not range-checked: it is stored on every object of the link, but only the
// four known states swap rollovers.
VeResult SetLinkState(IVeObjHash* root, std::int32_t index, std::int32_t state, IVeObjHash* rasterCache) {
    IVeComArray* links = ArrayIn(root, "links");
    IVeObjHash* link = HashAt(links, index);
    if (!link || index < 0) return kVeFail;
    SwapRollover(root, link, state, rasterCache);
    IVeComArray* objs = ArrayIn(link, "objs");
    for (std::int32_t i = 0, count = objs ? objs->GetCount() : 0; i < count; ++i)
        if (IVeObjHash* object = HashAt(objs, i)) object->SetInt("_state", state);
    return kVeOk;
}

// Objects without "_state" read as 2, kLinkNormal.
VeResult GetLinkState(IVeObjHash* root, std::int32_t index) {
    IVeObjHash* link = HashAt(ArrayIn(root, "links"), index);
    if (!link || index < 0) return kVeFail;
    IVeObjHash* first = HashAt(ArrayIn(link, "objs"), 0);
    return first ? first->GetInt("_state", 2) : 2;
}

}  // namespace html
