// The drawing order: an entity brought to the front (drawn last) or sent to
// the back (drawn first) within its Read group, so that the Read that edits
// a Say/Get stays the same.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "designio/entity.h"

namespace editor {

class Editor;
struct Pencil;

// The first and last queue positions of the Read group holding `pos`: the
// entities after the Read before it (or from the start) up to the Read after
// it (or the end), that Read not counted. A Read is a group of its own.
std::pair<size_t, size_t> readGroup(const designio::EntityQueue& queue, size_t pos);

// Moves the entity at `pos` to the end of its Read group (`front`) or to its
// start; gives its new position.
size_t reorder(designio::EntityQueue& queue, size_t pos, bool front);

// Moves the entities at `positions` (ascending) each to the end of its Read
// group (`front`) or to its start, keeping their order among themselves;
// gives their new positions, ascending.
std::vector<size_t> reorderAll(designio::EntityQueue& queue, const std::vector<size_t>& positions, bool front);

// Alt+PgUp (`front`) and Alt+PgDn: the topmost entity under the pencil
// brought to the front or sent to the back, one change; the status line says
// so, or that it is there already.
void moveInOrder(Editor& ed, const Pencil& pencil, bool front);

}  // namespace editor
