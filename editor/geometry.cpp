#include "editor/geometry.h"

#include <algorithm>
#include <climits>

namespace editor {

namespace {

constexpr int kLastDesignRow = 24;
constexpr int kLastDesignCol = 79;

// Width of a Say/Get's field placeholder as the renderer draws it.
long fieldWidth(const designio::Entity& e) {
    const std::string_view type = e.cType();
    if (type == "C" || type == "M" || type == "N") return std::clamp(e.nSize, 0L, 256L);
    if (type == "D") return 8;
    if (type == "L") return 1;
    return 0;
}

bool usesCorners(designio::EntityKind kind) {
    const int code = designio::kindCode(kind);
    return code >= designio::kindCode(designio::EntityKind::Scroll) &&
           code <= designio::kindCode(designio::EntityKind::VerticalLine);
}
bool usesStart(designio::EntityKind kind) { return kind == designio::EntityKind::Say || kind == designio::EntityKind::SayGet; }

}  // namespace

Extent spanning(int row1, int col1, int row2, int col2) {
    return {std::min(row1, row2), std::min(col1, col2), std::max(row1, row2), std::max(col1, col2)};
}

std::optional<Extent> extentOf(const designio::Entity& e) {
    switch (e.nKind) {
        case designio::EntityKind::Scroll:
        case designio::EntityKind::DoubleBox:
        case designio::EntityKind::SingleBox:
            if (e.nY2 < e.nY1 || e.nX2 < e.nX1) return std::nullopt;  // draws nothing
            return Extent{e.nY1, e.nX1, e.nY2, e.nX2};
        case designio::EntityKind::HorizontalLine:
            if (e.nX2 < e.nX1) return std::nullopt;
            return Extent{e.nY1, e.nX1, e.nY1, e.nX2};
        case designio::EntityKind::VerticalLine:
            if (e.nY2 < e.nY1) return std::nullopt;
            return Extent{e.nY1, e.nX1, e.nY2, e.nX1};
        case designio::EntityKind::Say:
        case designio::EntityKind::SayGet: {
            long width = long(e.cParsed().size());
            if (e.nKind == designio::EntityKind::SayGet) {
                const long field = fieldWidth(e);
                if (field > 0) width += 1 + field;
            }
            const long right = long(e.nX1) + std::max(width, 1L) - 1;
            return Extent{e.nY1, e.nX1, e.nY1, int(std::min<long>(right, INT_MAX / 2))};
        }
        default:
            return std::nullopt;
    }
}

bool covers(const designio::Entity& e, int row, int col) {
    const std::optional<Extent> extent = extentOf(e);
    if (!extent || !extent->contains(row, col)) return false;
    if (e.nKind == designio::EntityKind::DoubleBox || e.nKind == designio::EntityKind::SingleBox)
        return row == extent->top || row == extent->bottom || col == extent->left || col == extent->right;
    return true;
}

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
    return {clamp(wanted.rows, -long(minRow), kLastDesignRow - long(maxRow)),
            clamp(wanted.cols, -long(minCol), kLastDesignCol - long(maxCol))};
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

}  // namespace editor
