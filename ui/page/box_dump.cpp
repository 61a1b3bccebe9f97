// The text dump of a laid-out page: the root cell's "_objs" in order, and
// inside each placed table its cells' "_objs", two spaces deeper.

#include <string>

#include "ui/html/model.h"
#include "ui/page/page_picture.h"

namespace page_tool {

namespace {

// Each object line is indented two spaces per depth. It gives the type, then whichever of x, y,
// width and height are present. A "_br" adds its free width, "_totalwidth" minus "_width", and a
// "frag" adds its quoted text. Inside a table, each cell's header sits one level deeper than the
// table, and its objects sit two levels deeper. Null entries are skipped, but the row and cell
// numbers still count them.
void DumpCell(IVeObjHash* cell, int depth, std::ostream& out) {
    IVeComArray* objs = html::ArrayIn(cell, "_objs");
    for (std::int32_t i = 0, count = objs ? objs->GetCount() : 0; i < count; ++i) {
        IVeObjHash* object = html::HashAt(objs, i);
        if (!object) continue;
        const std::string type = html::TypeOf(object);
        out << std::string(std::size_t(depth) * 2, ' ') << type;
        for (const char* key : {"_x", "_y", "_width", "_height"})
            if (object->Contains(key)) out << ' ' << object->GetInt(key, 0);
        if (type == "_br") out << " free " << object->GetInt("_totalwidth", 0) - object->GetInt("_width", 0);
        if (type == "frag") out << " \"" << object->GetString("_string", "") << '"';
        out << '\n';
        if (type != "table") continue;
        IVeComArray* rows = html::ArrayIn(object, "rows");
        for (std::int32_t r = 0, rowCount = rows ? rows->GetCount() : 0; r < rowCount; ++r) {
            IVeComArray* cells = html::ArrayIn(html::HashAt(rows, r), "cells");
            for (std::int32_t c = 0, cellCount = cells ? cells->GetCount() : 0; c < cellCount; ++c) {
                IVeObjHash* inner = html::HashAt(cells, c);
                if (!inner) continue;
                out << std::string(std::size_t(depth + 1) * 2, ' ') << "cell " << r << ' ' << c << ' '
                    << inner->GetInt("_width", 0) << ' ' << inner->GetInt("_height", 0) << '\n';
                DumpCell(inner, depth + 2, out);
            }
        }
    }
}

}  // namespace

void DumpBoxes(IVeObjHash* root, std::ostream& out) {
    IVeObjHash* body = html::HashIn(root, "cell");
    if (!body) return;
    // The page line shows the root cell's size, and its objects start at depth 1.
    out << "page " << body->GetInt("_width", 0) << ' ' << body->GetInt("_height", 0) << '\n';
    DumpCell(body, 1, out);
}

}  // namespace page_tool
