// The design area and the cells an entity covers on it: the 25 x 80 screen
// of the generated program, and each kind's rectangle as the designer draws it.
#pragma once

#include <optional>

#include "designio/entity.h"

namespace designio {

// The design area: the screen the generated code paints.
inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kLastRow = kRows - 1;
inline constexpr int kLastColumn = kColumns - 1;

inline constexpr bool insideRows(long row) { return row >= 0 && row <= kLastRow; }
inline constexpr bool insideColumns(long column) { return column >= 0 && column <= kLastColumn; }
inline constexpr bool insideDesign(long row, long column) { return insideRows(row) && insideColumns(column); }

// A rectangle of design cells, corners included.
struct Footprint {
    int top = 0, left = 0, bottom = 0, right = 0;
    bool contains(int row, int col) const { return top <= row && row <= bottom && left <= col && col <= right; }
    bool contains(const Footprint& f) const { return contains(f.top, f.left) && contains(f.bottom, f.right); }
    bool operator==(const Footprint&) const = default;
};

// Whether a kind places itself by two corners (Scroll, the boxes, the lines)
// or by its start alone (Say, Say/Get); Read and Default Color by neither.
bool usesCorners(EntityKind kind);
bool usesStart(EntityKind kind);

// The width of a Say/Get's field as the designer draws its placeholder: the
// size for C, M and N (0..256), 8 for D, 1 for L, 0 for anything else.
long placeholderWidth(const Entity& e);

// The cells an entity draws on: a box or Scroll its rectangle, a line its
// run, a Say its text, a Say/Get its text and field. Nothing for a Read, a
// Default Color, a kind outside 1..9, or corners in the wrong order.
std::optional<Footprint> footprint(const Entity& e);

// Whether the entity shows on the cell: a box on its frame, a Scroll
// anywhere inside, the others anywhere on their footprint.
bool coversCell(const Entity& e, int row, int col);

}  // namespace designio
