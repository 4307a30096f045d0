/*
 * Works out where entities lie on the design and how they move. Extents and cell coverage come
 * from the designio footprint functions. topmostAt and entitiesInside walk the queue with 1-based
 * positions, the same ones queue.at takes. shifted, resized and aligned return new entities and
 * leave their input as it is. aligned first works out a wanted offset for each entity, then passes
 * each one through clampOffset and shifted on its own, so every entity is kept inside the design
 * area separately.
 */
#include "editor/geometry.h"

#include <algorithm>
#include <climits>

namespace editor {

using designio::usesCorners;
using designio::usesStart;

// Taking the min and max on each axis puts the corners in order: (5,10) and (2,3) give top 2, left
// 3, bottom 5, right 10.
Extent spanning(int row1, int col1, int row2, int col2) {
    return {std::min(row1, row2), std::min(col1, col2), std::max(row1, row2), std::max(col1, col2)};
}

std::optional<Extent> extentOf(const designio::Entity& e) { return designio::footprint(e); }

bool covers(const designio::Entity& e, int row, int col) { return designio::coversCell(e, row, col); }

std::optional<size_t> topmostAt(const designio::EntityQueue& queue, int row, int col) {
    // Walks from the back because later entities draw over earlier ones. pos is unsigned, so the
    // loop stops once it falls to 0. An empty queue skips the loop and gives nullopt.
    for (size_t pos = queue.size(); pos >= 1; --pos)
        if (covers(queue.at(pos), row, col)) return pos;
    return std::nullopt;
}

std::vector<size_t> entitiesInside(const designio::EntityQueue& queue, const Extent& block) {
    std::vector<size_t> out;
    // Counted from 1 to match the positions queue.at takes. An entity without an extent is never
    // reported.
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
    // Each lambda widens the running bounds to take in one coordinate.
    auto row = [&](int r) { minRow = std::min(minRow, r), maxRow = std::max(maxRow, r); };
    auto col = [&](int c) { minCol = std::min(minCol, c), maxCol = std::max(maxCol, c); };
    for (const designio::Entity& e : entities) {
        if (usesCorners(e.nKind)) {
            row(e.nY1), row(e.nY2), col(e.nX1), col(e.nX2);
        } else if (usesStart(e.nKind)) {
            // The whole footprint: the text and the field after it.
            row(e.nY1), col(e.nX1);
            // The right edge comes from the footprint, so the text and the field both stay on the
            // design.
            if (const std::optional<Extent> extent = extentOf(e)) col(extent->right);
        }
    }
    // No coordinate was seen (an empty list, or only kinds that use neither corners nor a start),
    // so there is nothing to keep in bounds and the offset is zero.
    if (minRow > maxRow) return {};
    auto clamp = [](int want, long low, long high) {
        // Example: minRow 3 gives low -3, so a wanted -5 rows becomes -3. If minRow is already -2,
        // low becomes 2 and is then cut to 0, so the entity is never pushed further down.
        low = std::min(low, 0L), high = std::max(high, 0L);  // staying put is always allowed
        return int(std::clamp(long(want), low, high));
    };
    // The low bound takes the smallest coordinate to 0 at most. The high bound takes the largest
    // to the last row or column.
    return {clamp(wanted.rows, -long(minRow), designio::kLastRow - long(maxRow)),
            clamp(wanted.cols, -long(minCol), designio::kLastColumn - long(maxCol))};
}

designio::Entity shifted(const designio::Entity& e, Offset by) {
    designio::Entity out = e;
    if (usesCorners(e.nKind)) {
        out.nY1 += by.rows, out.nY2 += by.rows;
        out.nX1 += by.cols, out.nX2 += by.cols;
    } else if (usesStart(e.nKind)) {
        // A start-only kind moves only its start. Its second corner is not used, so it is left as
        // it is.
        out.nY1 += by.rows, out.nX1 += by.cols;
    }
    return out;
}

bool isHandle(const designio::Entity& e, int row, int col) {
    using designio::EntityKind;
    // Corners out of order never count as a handle, so resized leaves such an entity unchanged.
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
    // Pinning the row of a horizontal line, or the column of a vertical one, keeps the line
    // straight whatever the drag.
    if (e.nKind == EntityKind::HorizontalLine) toRow = e.nY1;
    if (e.nKind == EntityKind::VerticalLine) toCol = e.nX1;
    const Extent r = spanning(stayRow, stayCol, toRow, toCol);
    out.nY1 = r.top;
    out.nX1 = r.left;
    out.nY2 = r.bottom;
    out.nX2 = r.right;
    return out;
}

std::vector<designio::Entity> aligned(const std::vector<designio::Entity>& entities, Alignment how) {
    std::vector<designio::Entity> out = entities;
    std::vector<size_t> placed;  // the entities with an extent
    std::vector<Extent> extents;
    for (size_t i = 0; i < entities.size(); ++i)
        if (const std::optional<Extent> x = extentOf(entities[i])) {
            placed.push_back(i);
            extents.push_back(*x);
        }
    // With fewer than two placed entities there is nothing to line up against.
    if (placed.size() < 2) return out;
    // The bounds start from the opposite limits of the design, so the first extent always replaces
    // them.
    int minLeft = designio::kLastColumn, maxRight = 0, minTop = designio::kLastRow, maxBottom = 0;
    for (const Extent& x : extents) {
        minLeft = std::min(minLeft, x.left);
        maxRight = std::max(maxRight, x.right);
        minTop = std::min(minTop, x.top);
        maxBottom = std::max(maxBottom, x.bottom);
    }
    const Extent& first = extents.front();
    // The centre alignments use the first placed entity's centre, found by integer division:
    // columns 4..9 give 6.
    const int centreCol = (first.left + first.right) / 2, centreRow = (first.top + first.bottom) / 2;
    std::vector<Offset> wanted(placed.size());
    const bool across = how == Alignment::SpreadAcross;
    if (how == Alignment::SpreadAcross || how == Alignment::SpreadDown) {
        // In order along the axis; the room left by the extents shared out
        // evenly between them.
        std::vector<size_t> order(placed.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        const auto start = [&](size_t i) { return across ? extents[i].left : extents[i].top; };
        const auto size = [&](size_t i) {
            return across ? extents[i].right - extents[i].left + 1 : extents[i].bottom - extents[i].top + 1;
        };
        // A stable sort keeps queue order between extents that start at the same cell.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return start(a) < start(b); });
        const int from = start(order.front());
        const int to = across ? extents[order.back()].right : extents[order.back()].bottom;
        int total = 0;
        for (size_t i : order) total += size(i);
        const int gaps = int(order.size()) - 1;
        // Overlapping extents would make the room negative, so it is floored at 0. gaps is at
        // least 1 here, because at least two entities are placed.
        const int room = std::max(0, to - from + 1 - total);
        int at = from;
        for (size_t k = 0; k < order.size(); ++k) {
            const size_t i = order[k];
            const int shift = at - start(i);
            wanted[i] = across ? Offset{0, shift} : Offset{shift, 0};
            // The remainder goes one cell at a time to the earliest gaps. Example: widths 3, 2 and
            // 4 between cells 0 and 19 leave room 11, so the gaps are 6 and 5. The entities start
            // at 0, 9 and 16, and the last ends on 19.
            at += size(i) + room / gaps + (int(k) < room % gaps ? 1 : 0);
        }
    } else {
        for (size_t i = 0; i < placed.size(); ++i) {
            const Extent& x = extents[i];
            switch (how) {
            case Alignment::Left: wanted[i] = {0, minLeft - x.left}; break;
            case Alignment::Right: wanted[i] = {0, maxRight - x.right}; break;
            case Alignment::Top: wanted[i] = {minTop - x.top, 0}; break;
            case Alignment::Bottom: wanted[i] = {maxBottom - x.bottom, 0}; break;
            case Alignment::CentreAcross: wanted[i] = {0, centreCol - (x.left + x.right) / 2}; break;
            case Alignment::CentreDown: wanted[i] = {centreRow - (x.top + x.bottom) / 2, 0}; break;
            default: break;
            }
        }
    }
    for (size_t i = 0; i < placed.size(); ++i) {
        const designio::Entity& e = entities[placed[i]];
        // Each entity is clamped on its own, so one near the edge may stop short of the line while
        // the others reach it.
        out[placed[i]] = shifted(e, clampOffset({e}, wanted[i]));
    }
    return out;
}

}  // namespace editor
