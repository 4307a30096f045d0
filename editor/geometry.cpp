#include "editor/geometry.h"

#include <algorithm>
#include <climits>

namespace editor {

using designio::usesCorners;
using designio::usesStart;

Extent spanning(int row1, int col1, int row2, int col2) {
    return {std::min(row1, row2), std::min(col1, col2), std::max(row1, row2), std::max(col1, col2)};
}

std::optional<Extent> extentOf(const designio::Entity& e) { return designio::footprint(e); }

bool covers(const designio::Entity& e, int row, int col) { return designio::coversCell(e, row, col); }

std::optional<size_t> topmostAt(const designio::EntityQueue& queue, int row, int col) {
    for (size_t pos = queue.size(); pos >= 1; --pos)
        if (covers(queue.at(pos), row, col)) return pos;
    return std::nullopt;
}

std::vector<size_t> entitiesInside(const designio::EntityQueue& queue, const Extent& block) {
    std::vector<size_t> out;
    size_t pos = 0;
    for (const designio::Entity& e : queue) {
        ++pos;
        const std::optional<Extent> extent = extentOf(e);
        if (extent && block.contains(*extent)) out.push_back(pos);
    }
    return out;
}

Offset clampOffset(const std::vector<designio::Entity>& entities, Offset wanted) {
    // Bounds of every coordinate in use; the offset keeps them inside.
    int minRow = INT_MAX, maxRow = INT_MIN, minCol = INT_MAX, maxCol = INT_MIN;
    auto row = [&](int r) { minRow = std::min(minRow, r), maxRow = std::max(maxRow, r); };
    auto col = [&](int c) { minCol = std::min(minCol, c), maxCol = std::max(maxCol, c); };
    for (const designio::Entity& e : entities) {
        if (usesCorners(e.nKind)) {
            row(e.nY1), row(e.nY2), col(e.nX1), col(e.nX2);
        } else if (usesStart(e.nKind)) {
            // The whole footprint: the text and the field after it.
            row(e.nY1), col(e.nX1);
            if (const std::optional<Extent> extent = extentOf(e)) col(extent->right);
        }
    }
    if (minRow > maxRow) return {};
    auto clamp = [](int want, long low, long high) {
        low = std::min(low, 0L), high = std::max(high, 0L);  // staying put is always allowed
        return int(std::clamp(long(want), low, high));
    };
    return {clamp(wanted.rows, -long(minRow), designio::kLastRow - long(maxRow)),
            clamp(wanted.cols, -long(minCol), designio::kLastColumn - long(maxCol))};
}

designio::Entity shifted(const designio::Entity& e, Offset by) {
    designio::Entity out = e;
    if (usesCorners(e.nKind)) {
        out.nY1 += by.rows, out.nY2 += by.rows;
        out.nX1 += by.cols, out.nX2 += by.cols;
    } else if (usesStart(e.nKind)) {
        out.nY1 += by.rows, out.nX1 += by.cols;
    }
    return out;
}

bool isHandle(const designio::Entity& e, int row, int col) {
    using designio::EntityKind;
    if (e.nY1 > e.nY2 || e.nX1 > e.nX2) return false;
    switch (e.nKind) {
    case EntityKind::Scroll:
    case EntityKind::DoubleBox:
    case EntityKind::SingleBox: return (row == e.nY1 || row == e.nY2) && (col == e.nX1 || col == e.nX2);
    case EntityKind::HorizontalLine: return row == e.nY1 && (col == e.nX1 || col == e.nX2);
    case EntityKind::VerticalLine: return col == e.nX1 && (row == e.nY1 || row == e.nY2);
    default: return false;
    }
}

designio::Entity resized(const designio::Entity& e, int fromRow, int fromCol, int toRow, int toCol) {
    using designio::EntityKind;
    if (!isHandle(e, fromRow, fromCol)) return e;
    designio::Entity out = e;
    // The corner across from the handle stays.
    const int stayRow = fromRow == e.nY1 ? e.nY2 : e.nY1;
    const int stayCol = fromCol == e.nX1 ? e.nX2 : e.nX1;
    if (e.nKind == EntityKind::HorizontalLine) toRow = e.nY1;
    if (e.nKind == EntityKind::VerticalLine) toCol = e.nX1;
    const Extent r = spanning(stayRow, stayCol, toRow, toCol);
    out.nY1 = r.top;
    out.nX1 = r.left;
    out.nY2 = r.bottom;
    out.nX2 = r.right;
    return out;
}

}  // namespace editor
