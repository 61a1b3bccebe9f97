#pragma once
// Page layout: cells flowed into lines, tables sized and placed, lines
// aligned. Results go into the model under keys beginning with '_'. See
// layout.cpp and table_layout.cpp.

#include <cstdint>

#include "ui/html/font_use.h"
#include "ui/html/model.h"

namespace html {

// The browser's settings dictionary, read as integers.
struct LayoutSettings {
    std::int64_t brSpacing = 0;
    std::int64_t paragraphSpacing = 3;
    std::int64_t alignmentSpacing = 0;
    std::int64_t tableSpacing = 0;
    std::int64_t wrapSpacing = 2;

    static LayoutSettings From(IVeObjHash* settings);
};

struct LayoutContext {
    LayoutSettings settings;
    Advances advances;
    // Objects a page layout may still visit: a bound on the work of tables
    // nested in tables, each sizing its cells three times.
    std::int64_t budget = std::int64_t(1) << 22;
};

// Lays the cell out in W x H; its "_objs" is replaced. kVeFail for an
// object that is not a cell or when the budget is spent.
VeResult LayoutCell(IVeObjHash* cell, std::int64_t W, std::int64_t H, LayoutContext& context, std::int64_t& width,
                    std::int64_t& height);

// Table sizing for the available size: cells get their "_width",
// "_height" and layouts; the table's fitted size comes back.
VeResult SizeTable(IVeObjHash* table, std::int64_t W, std::int64_t H, LayoutContext& context, std::int64_t& width,
                   std::int64_t& height);

// A column's (or row's) sizes fitted to the target; the fitted target.
struct FitInput {
    std::int64_t target;
    bool targetGiven;  // the table has the attribute
};
std::int64_t FitSizes(std::int64_t* sizes, const bool* fixed, std::size_t count, FitInput input);

// The page's Layout: the root cell in width x height (800 x 600 without a
// size); its "_width" and "_height" hold the result.
VeResult LayoutPage(IVeObjHash* root, std::int32_t width, std::int32_t height, IVeObjHash* settings);

// Stores a layout number, clamped to 32 bits.
void StoreNumber(IVeObjHash* object, const char* key, std::int64_t value);

}  // namespace html
