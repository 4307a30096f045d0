/*
 * Turns each kind's coordinates into the rectangle it occupies on the design area, sizing a
 * Say/Get's field with placeholderWidth(); coversCell() narrows that rectangle to the frame for
 * the two box kinds.
 */
#include "designio/footprint.h"

#include <algorithm>
#include <climits>

namespace designio {

bool usesCorners(EntityKind kind) {
    const int code = kindCode(kind);
    return code >= kindCode(EntityKind::Scroll) && code <= kindCode(EntityKind::VerticalLine);
}

bool usesStart(EntityKind kind) { return kind == EntityKind::Say || kind == EntityKind::SayGet; }

long placeholderWidth(const Entity& e) {
    const std::string_view type = e.cType();
    // The type must match exactly, so "c" gives 0; sizes below 0 count as 0, above 256 as 256.
    if (type == "C" || type == "M" || type == "N") return std::clamp(e.nSize, 0L, 256L);
    if (type == "D") return 8;
    if (type == "L") return 1;
    return 0;
}

std::optional<Footprint> footprint(const Entity& e) {
    switch (e.nKind) {
    case EntityKind::Scroll:
    case EntityKind::DoubleBox:
    case EntityKind::SingleBox:
        if (e.nY2 < e.nY1 || e.nX2 < e.nX1) return std::nullopt;  // draws nothing
        return Footprint{e.nY1, e.nX1, e.nY2, e.nX2};
    case EntityKind::HorizontalLine:
        if (e.nX2 < e.nX1) return std::nullopt;
        return Footprint{e.nY1, e.nX1, e.nY1, e.nX2};
    case EntityKind::VerticalLine:
        if (e.nY2 < e.nY1) return std::nullopt;
        return Footprint{e.nY1, e.nX1, e.nY2, e.nX1};
    case EntityKind::Say:
    case EntityKind::SayGet: {
        long width = long(e.cParsed().size());
        if (e.nKind == EntityKind::SayGet) {
            const long field = placeholderWidth(e);
            if (field > 0) width += 1 + field;
        }
        // Text "Name:" (5) with a C field of size 10 at column 3 spans 5+1+10 = 16 cells, columns
        // 3..18; empty text still takes one cell, and the cap keeps the edge within int.
        const long right = long(e.nX1) + std::max(width, 1L) - 1;
        return Footprint{e.nY1, e.nX1, e.nY1, int(std::min<long>(right, INT_MAX / 2))};
    }
    default: return std::nullopt;
    }
}

bool coversCell(const Entity& e, int row, int col) {
    const std::optional<Footprint> f = footprint(e);
    if (!f || !f->contains(row, col)) return false;
    if (e.nKind == EntityKind::DoubleBox || e.nKind == EntityKind::SingleBox)
        return row == f->top || row == f->bottom || col == f->left || col == f->right;
    return true;
}

}  // namespace designio
