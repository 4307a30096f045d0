/*
 * Reorders entities within their Read group, the run of queue entries between Read entities; a
 * Read is a group of its own. readGroup finds a group's bounds. reorder moves one entity to an end
 * of its group, and reorderAll does that for many positions, group by group. moveInOrder is the
 * one-entity command that wraps reorder in a single recorded change.
 */
#include "editor/order.h"

#include "editor/change.h"
#include "editor/editor.h"
#include "editor/geometry.h"
#include "editor/move.h"
#include "editor/tools.h"
#include "editor/undo.h"

namespace editor {

std::pair<size_t, size_t> readGroup(const designio::EntityQueue& queue, size_t pos) {
    const auto isRead = [&](size_t p) { return queue.at(p).nKind == designio::EntityKind::Read; };
    // Example: for the queue Say, Say, Read, Box, Say, readGroup gives {1,2} at 1, {3,3} at 3 and
    // {4,5} at 5.
    if (isRead(pos)) return {pos, pos};
    size_t first = pos, last = pos;
    while (first > 1 && !isRead(first - 1)) --first;
    while (last < queue.size() && !isRead(last + 1)) ++last;
    return {first, last};
}

size_t reorder(designio::EntityQueue& queue, size_t pos, bool front) {
    const auto [first, last] = readGroup(queue, pos);
    const size_t to = front ? last : first;
    if (to == pos) return pos;
    designio::Entity e = queue.at(pos);
    // Once pos is removed the later entries move up by one, so inserting at last puts the entity
    // at the group's end.
    queue.remove(pos);
    queue.insert(to, std::move(e));
    return to;
}

std::vector<size_t> reorderAll(designio::EntityQueue& queue, const std::vector<size_t>& positions, bool front) {
    std::vector<size_t> moved;
    size_t i = 0;
    // positions must be ascending: each group takes every following position up to its last.
    while (i < positions.size()) {
        // The selected entities of one Read group, then that group rebuilt:
        // the others in their order, the selected before or after them.
        const auto [first, last] = readGroup(queue, positions[i]);
        std::vector<size_t> chosen;
        for (; i < positions.size() && positions[i] <= last; ++i) chosen.push_back(positions[i]);
        std::vector<designio::Entity> mine, others;
        size_t c = 0;
        for (size_t pos = first; pos <= last; ++pos) {
            if (c < chosen.size() && chosen[c] == pos) {
                mine.push_back(queue.at(pos));
                ++c;
            } else {
                others.push_back(queue.at(pos));
            }
        }
        // Example: group 4..8 with 5 and 7 selected and front: the order becomes 4, 6, 8, 5, 7 and
        // moved gets 7, 8. The group keeps its size, so later positions stay valid.
        std::vector<designio::Entity> group = front ? others : mine;
        group.insert(group.end(), (front ? mine : others).begin(), (front ? mine : others).end());
        const size_t start = front ? first + others.size() : first;
        for (size_t k = 0; k < mine.size(); ++k) moved.push_back(start + k);
        // Only the slots whose entity changed are replaced.
        for (size_t k = 0; k < group.size(); ++k)
            if (queue.at(first + k) != group[k]) queue.replace(first + k, group[k]);
    }
    return moved;
}

void moveInOrder(Editor& ed, const Pencil& pencil, bool front) {
    const std::optional<size_t> hit = entityUnderPencil(ed, pencil);
    if (!hit) return;
    const std::string name = describe(ed.state.aQueue.at(*hit));
    const auto [first, last] = readGroup(ed.state.aQueue, *hit);
    // Already at that end: only a note is shown, and no change is recorded.
    if (*hit == (front ? last : first)) {
        ed.note("The " + name + (front ? " is in front already" : " is at the back already"));
        return;
    }
    change(
        ed, [&] { reorder(ed.state.aQueue, *hit, front); },
        (front ? "bringing to the front of " : "sending to the back of ") + name);
    ed.note((front ? "Brought to the front: " : "Sent to the back: ") + name);
}

}  // namespace editor
