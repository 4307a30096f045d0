// Where entities lie on the design: the cells an entity covers, the topmost
// entity on a cell, the entities inside a block, an entity moved.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "designio/entity.h"
#include "designio/footprint.h"

namespace editor {

// A rectangle of design cells, corners included.
using Extent = designio::Footprint;

// The rectangle through two corners given in any order.
Extent spanning(int row1, int col1, int row2, int col2);

// The cells an entity draws on: a box or Scroll its rectangle, a line its
// run, a Say its text, a Say/Get its text and field. Nothing for a Read, a
// Default Color or a kind outside 1..9.
std::optional<Extent> extentOf(const designio::Entity& e);

// Whether the entity shows on the design cell: a box on its frame, a Scroll
// anywhere inside, the others anywhere on their extent.
bool covers(const designio::Entity& e, int row, int col);

// The position (1-based) of the last entity in the queue that covers the cell.
std::optional<size_t> topmostAt(const designio::EntityQueue& queue, int row, int col);

// The positions of the entities wholly inside the block, in queue order.
std::vector<size_t> entitiesInside(const designio::EntityQueue& queue, const Extent& block);

// An offset of rows and columns.
struct Offset {
    int rows = 0, cols = 0;
    bool operator==(const Offset&) const = default;
};

// The offset nearest `wanted` that keeps every coordinate the entities use,
// and the whole text and field of a Say or Say/Get, inside the design area
// (designio::kLastRow, kLastColumn). Coordinates already outside it never
// make the offset go against the move.
Offset clampOffset(const std::vector<designio::Entity>& entities, Offset wanted);

// The entity moved by `by`: every coordinate its kind uses. Read, Default
// Color and unknown kinds are returned as they are.
designio::Entity shifted(const designio::Entity& e, Offset by);

// How a block's entities are lined up: their extents' edges or centres
// made equal, or spread so that the gaps between them are equal (the first
// and last staying where they are).
enum class Alignment { Left, Right, Top, Bottom, CentreAcross, CentreDown, SpreadAcross, SpreadDown };

// The entities lined up; each stays inside the design area (as near the
// line as that allows). Entities without an extent stay as they are.
std::vector<designio::Entity> aligned(const std::vector<designio::Entity>& entities, Alignment how);

// Whether design cell (row, col) is a handle of the entity: a corner of a
// Scroll or box, an end of a line (corners in order only).
bool isHandle(const designio::Entity& e, int row, int col);

// The entity with its handle at (fromRow, fromCol) dragged to (toRow,
// toCol): the opposite corner (or end) stays and the corners are put back
// in order; a line stays straight. An entity without that handle is
// returned as it is.
designio::Entity resized(const designio::Entity& e, int fromRow, int fromCol, int toRow, int toCol);

}  // namespace editor
