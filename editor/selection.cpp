/*
 * Holds the set of selected queue positions and runs the keys that act on them. Selection keeps
 * its positions sorted and unique, which contains relies on for binary search and set and toggle
 * keep. actOnSelection clears a selection that reaches past the queue, then sends each key to its
 * action. The actions build on Grab, reorderAll and recordChange. After a change, keep sets the
 * new positions again and repaints, since recordChange drops them.
 */
#include "editor/selection.h"

#include <algorithm>
#include <utility>

#include "editor/change.h"
#include "editor/clipboard.h"
#include "editor/editor.h"
#include "editor/geometry.h"
#include "editor/move.h"
#include "editor/order.h"
#include "editor/tools.h"
#include "platform/keys.h"

namespace editor {

bool Selection::contains(size_t pos) const { return std::binary_search(positions_.begin(), positions_.end(), pos); }

// Sorting before std::unique removes every duplicate: {5, 2, 5} becomes {2, 5}.
void Selection::set(std::vector<size_t> positions) {
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    positions_ = std::move(positions);
}

void Selection::toggle(size_t pos) {
    // lower_bound finds the place that keeps the order, whether pos is removed or inserted.
    const auto at = std::lower_bound(positions_.begin(), positions_.end(), pos);
    if (at != positions_.end() && *at == pos)
        positions_.erase(at);
    else
        positions_.insert(at, pos);
}

std::string selectionNote(const Selection& selection) {
    return "Selected: " + entities(selection.size()) + " (Esc drops)";
}

namespace {

// The copies come in ascending queue order.
std::vector<designio::Entity> selected(Editor& ed) {
    std::vector<designio::Entity> out;
    for (size_t pos : ed.selection().positions()) out.push_back(ed.state.aQueue.at(pos));
    return out;
}

// The selection after a change it made: set again (recordChange drops it)
// and shown.
void keep(Editor& ed, std::vector<size_t> positions) {
    ed.selection().set(std::move(positions));
    ed.DRAWENTITY();
}

// F5: the selection taken as a block and carried; what was dropped stays
// selected, what Esc put back is selected as it was.
void takeSelection(Editor& ed, Pencil& pencil) {
    // The positions are copied before clearing, so Esc can restore them.
    const std::vector<size_t> positions = ed.selection().positions();
    ed.selection().clear();  // a copy carried moves the positions on
    Grab grab(ed, positions);
    carryBlock(ed, pencil, grab);
    // A drop that placed nothing leaves the selection empty.
    if (grab.cancelled())
        keep(ed, positions);
    else if (grab.count() > 0)
        keep(ed, grab.positions());
}

void removeSelection(Editor& ed, const std::string& what) {
    // The selection is not set again; the deleted positions are gone.
    Grab grab(ed, ed.selection().positions());
    grab.remove();
    grab.drop(what);
    ed.DRAWENTITY();
}

void alignSelection(Editor& ed) {
    const std::optional<Alignment> how = chooseAlignment(ed);
    if (!how) return;
    // The same positions are selected again after the alignment.
    const std::vector<size_t> positions = ed.selection().positions();
    Grab grab(ed, positions);
    grab.align(*how);
    grab.drop("alignment of " + entities(positions.size()));
    keep(ed, positions);
}

void reorderSelection(Editor& ed, bool front) {
    const designio::EntityQueue before = ed.state.aQueue;
    // The count is taken before reorderAll, for the undo label and the note.
    const size_t n = ed.selection().size();
    const std::vector<size_t> moved = reorderAll(ed.state.aQueue, ed.selection().positions(), front);
    if (moved == ed.selection().positions()) {  // each where it is already
        ed.note(front ? "The selection is in front already" : "The selection is at the back already");
        return;
    }
    recordChange(ed, before, (front ? "bringing to the front of " : "sending to the back of ") + entities(n));
    ed.note((front ? "Brought to the front: " : "Sent to the back: ") + entities(n));
    keep(ed, moved);
}

}  // namespace

// Gives false for keys it does not handle, and whenever there is no usable selection, so the
// caller can treat the key itself.
bool actOnSelection(Editor& ed, int key, Pencil& pencil) {
    Selection& selection = ed.selection();
    if (selection.empty()) return false;
    // positions() is sorted, so back() is the largest; one past the queue's end means the whole
    // selection is stale.
    if (selection.positions().back() > ed.state.aQueue.size()) {  // the queue changed under it
        selection.clear();
        return false;
    }
    switch (key) {
    case platform::kEsc:
        selection.clear();
        ed.DRAWENTITY();
        ed.note("Selection dropped");
        return true;
    case platform::kF5: takeSelection(ed, pencil); return true;
    case platform::kDel:
        if (ed.INQUIRE("Delete the " + entities(selection.size()) + " selected? (Y/N)", "Delete Block"))
            removeSelection(ed, "deletion of " + entities(selection.size()));
        return true;
    case platform::kAltC:
    case platform::kAltX: {
        const bool cut = key == platform::kAltX;
        // The note says what went to the clipboard, unless the history had to drop steps.
        if (putOnClipboard(ed, selected(ed), cut) && cut) removeSelection(ed, "cut of " + entities(selection.size()));
        return true;
    }
    case platform::kAltL: alignSelection(ed); return true;
    case platform::kAltPgUp:
    case platform::kAltPgDn: reorderSelection(ed, key == platform::kAltPgUp); return true;
    default: return false;
    }
}

void selectAll(Editor& ed) {
    std::vector<size_t> all;
    // Only entities for which extentOf gives a value can be selected.
    for (size_t pos = 1; pos <= ed.state.aQueue.size(); ++pos)
        if (extentOf(ed.state.aQueue.at(pos))) all.push_back(pos);
    if (all.empty()) {
        ed.note("No entity to select");
        return;
    }
    keep(ed, std::move(all));
}

void selectInside(Editor& ed, int top, int left, int bottom, int right) {
    std::vector<size_t> inside = entitiesInside(ed.state.aQueue, spanning(top, left, bottom, right));
    if (inside.empty()) {
        // An empty rectangle drops any earlier selection and repaints.
        ed.selection().clear();
        ed.DRAWENTITY();
        ed.note("No entity inside the rectangle");
        return;
    }
    keep(ed, std::move(inside));
}

}  // namespace editor
