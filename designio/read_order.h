// The order in which READ visits the fields: the queue order of the Say/Gets
// between two Reads. Changing it moves entities in the queue, which is also
// the drawing order, so a Say/Get never moves out of its Read group, past a
// Default Color (whose colour it would change) or past an entity it overlaps
// (which would then be drawn over it, or under it).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "designio/entity.h"

namespace designio {

// Each Say/Get's place in the READ that edits it, from 1, by queue
// position (0 for the other entities); a Say/Get after the last Read has
// its place in no READ and 0 too.
std::vector<size_t> readOrder(const EntityQueue& queue);

// Moves the Say/Get at `pos` (from 1) one place earlier (`step` -1) or later
// (+1) among the fields of its READ: to just before the previous Say/Get, or
// just after the next one. Returns its new position, or 0 with `why` set when
// it cannot move (no such field, the end of its Read group, or a Default
// Color or an overlapping entity in the way); the queue is unchanged then.
size_t moveInReadOrder(EntityQueue& queue, size_t pos, int step, std::string& why);

// Puts the fields of every READ in screen order, top to bottom and left to
// right, as far as the rules above allow: a field that would have to pass a
// Default Color or an entity it overlaps stays behind it. Returns the number
// of fields that could not reach their place.
size_t orderByPosition(EntityQueue& queue);

}  // namespace designio
