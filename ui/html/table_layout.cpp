// Table sizing. Columns take the widest of their cells (a cell's "width"
// attribute, else its content laid out at the available size) and are
// fitted to the table's width; rows likewise with heights, each cell's
// content laid out at its column's width; then every cell is laid out once
// more at its final size. Borders, padding and spacing take no room.

#include <algorithm>
#include <memory>
#include <vector>

#include "ui/html/layout.h"

namespace html {

namespace {

using Grid = std::vector<std::vector<IVeObjHash*>>;

// Builds rows of non-null cells. A null cell is skipped, so later cells in that row move one
// column left. A row with no "cells" array still adds an empty row.
Grid CellsOf(IVeObjHash* table) {
    Grid grid;
    IVeComArray* rows = ArrayIn(table, "rows");
    const std::int32_t rowCount = rows ? rows->GetCount() : 0;
    for (std::int32_t r = 0; r < rowCount; ++r) {
        std::vector<IVeObjHash*>& row = grid.emplace_back();
        IVeComArray* cells = ArrayIn(HashAt(rows, r), "cells");
        const std::int32_t cellCount = cells ? cells->GetCount() : 0;
        for (std::int32_t c = 0; c < cellCount; ++c)
            if (IVeObjHash* cell = HashAt(cells, c)) row.push_back(cell);
    }
    return grid;
}

}  // namespace

// Shrinks sizes to fit a target below their sum, and grows them only to a given target. When the
// fixed sizes alone exceed the target, every size is scaled. Otherwise only the unfixed sizes
// share what the fixed ones leave. Example: {100 fixed, 300} at target 300 gives {100, 200}.
// Growing scales every size, fixed ones too: {100, 200} at a given 600 gives {200, 400}. Division
// truncates, so the sizes can sum to less than the returned target.
std::int64_t FitSizes(std::int64_t* sizes, const bool* fixed, std::size_t count, FitInput input) {
    std::int64_t sum = 0, fixedSum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum += sizes[i];
        if (fixed[i]) fixedSum += sizes[i];
    }
    const std::int64_t target = input.target;
    if (target < sum) {
        // With nothing positive to divide by, the sizes stay as they are but the target is still
        // reported.
        if (sum <= 0) return target;
        if (target < fixedSum) {
            for (std::size_t i = 0; i < count; ++i) sizes[i] = target * sizes[i] / sum;
        } else if (sum > fixedSum) {
            for (std::size_t i = 0; i < count; ++i)
                if (!fixed[i]) sizes[i] = (target - fixedSum) * sizes[i] / (sum - fixedSum);
        }
        return target;
    }
    // A table with no size attribute of its own is not stretched up to the available size.
    if (!input.targetGiven) return sum;
    for (std::size_t i = 0; i < count; ++i) sizes[i] = sum == 0 ? 0 : target * sizes[i] / sum;
    return target;
}

// Makes three passes over the cells. First, column widths come from cells laid out at the full W
// by H. Second, row heights come from cells laid out at their fitted column width. Third, every
// cell is laid out at its final width and height.
VeResult SizeTable(IVeObjHash* table, std::int64_t W, std::int64_t H, LayoutContext& context, std::int64_t& width,
                   std::int64_t& height) {
    width = height = 0;
    const Grid grid = CellsOf(table);
    std::size_t columnCount = 0;
    for (const auto& row : grid) columnCount = std::max(columnCount, row.size());
    for (const auto& row : grid)
        for (IVeObjHash* cell : row) {
            // Before measuring, every cell is offered the whole available area.
            StoreNumber(cell, "_width", W);
            StoreNumber(cell, "_height", H);
        }

    // Page attributes are read clamped to +-1e9, so products of two stay in
    // 64 bits.
    std::vector<std::int64_t> columns(columnCount, 0);
    // One flag per column. The trailing () sets every flag to false.
    std::unique_ptr<bool[]> fixedColumns(new bool[columnCount + 1]());
    std::int64_t laidWidth = 0, laidHeight = 0;
    for (const auto& row : grid) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            IVeObjHash* cell = row[c];
            std::int64_t cellWidth = 0;
            // A width attribute is taken as given without laying the cell out, and it marks the
            // whole column as fixed for FitSizes.
            if (cell->Contains("width")) {
                cellWidth = cell->GetInt("width", 0);
                fixedColumns[c] = true;
            } else {
                if (LayoutCell(cell, cell->GetInt("_width", 0), cell->GetInt("_height", 0), context, laidWidth,
                               laidHeight) < 0)
                    return kVeFail;
                cellWidth = laidWidth;
            }
            columns[c] = std::max(columns[c], cellWidth);
        }
    }
    // The table's own width attribute is the target and must be met. Without it, W is only a
    // ceiling.
    width = FitSizes(columns.data(), fixedColumns.get(), columnCount,
                     {table->Contains("width") ? table->GetInt("width", 0) : W, table->Contains("width") != 0});
    // The fitted width is stored on every cell, so the height pass lays content out at its
    // column's width.
    for (const auto& row : grid)
        for (std::size_t c = 0; c < row.size(); ++c) StoreNumber(row[c], "_width", columns[c]);

    std::vector<std::int64_t> rows(grid.size(), 0);
    std::unique_ptr<bool[]> fixedRows(new bool[grid.size() + 1]());
    for (std::size_t r = 0; r < grid.size(); ++r) {
        for (IVeObjHash* cell : grid[r]) {
            std::int64_t cellHeight = 0;
            if (cell->Contains("height")) {
                cellHeight = cell->GetInt("height", 0);
                fixedRows[r] = true;
            } else {
                // "_height" is still H from the first loop, so only the width is constrained here.
                if (LayoutCell(cell, cell->GetInt("_width", 0), cell->GetInt("_height", 0), context, laidWidth,
                               laidHeight) < 0)
                    return kVeFail;
                cellHeight = laidHeight;
            }
            rows[r] = std::max(rows[r], cellHeight);
        }
    }
    // Row heights are fitted the same way as the columns: the table's height attribute is the
    // target, or H serves as a ceiling.
    height = FitSizes(rows.data(), fixedRows.get(), rows.size(),
                      {table->Contains("height") ? table->GetInt("height", 0) : H, table->Contains("height") != 0});
    for (std::size_t r = 0; r < grid.size(); ++r) {
        for (IVeObjHash* cell : grid[r]) {
            StoreNumber(cell, "_height", rows[r]);
            // This final layout at the settled width and row height is what the cell keeps; its
            // results are not read back.
            if (LayoutCell(cell, cell->GetInt("_width", 0), rows[r], context, laidWidth, laidHeight) < 0) return kVeFail;
        }
    }
    return kVeOk;
}

}  // namespace html
