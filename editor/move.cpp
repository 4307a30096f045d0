/*
 * Carries entities of the design live with the pencil keys. A Grab snapshots the whole queue and
 * keeps copies of the taken entities. Every move then rewrites their queue slots from those
 * copies, shifted by one clamped offset. carry() is the modal loop that turns keys into Grab
 * calls, and every way out of it ends in either drop (one history change from the snapshot) or
 * cancel (the snapshot put back). takeEntity, markBlock and placeEntities build the Grab for
 * F3/F4, F5 and paste; drawBand paints the band while a block is marked.
 */
#include "editor/move.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

#include "editor/change.h"
#include "editor/clipboard.h"
#include "editor/editor.h"
#include "editor/forms.h"
#include "editor/mouse.h"
#include "editor/saved_area.h"
#include "editor/selection.h"
#include "library/widgets.h"
#include "platform/achoice.h"
#include "editor/renderer.h"
#include "editor/tools.h"
#include "host/host.h"
#include "pc/machine.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "platform/strings.h"

namespace editor {

namespace {

constexpr std::string_view kBandColour = "GR+/N";
constexpr std::string_view kMoveHelp = "Moving: arrows move, Enter drops, F4 copies, Esc puts back";
constexpr std::string_view kBlockHelp = "Block: arrows, Enter, F4, Del, Alt+C copy, Alt+X cut, Alt+L align, Esc";

std::string at(int row, int col) { return std::to_string(row) + "," + std::to_string(col); }

// Clipper tells names apart by their first 10 characters, in any case.
constexpr size_t kSignificant = 10;

// Trims, upper-cases and cuts to kSignificant, so "  total_amount " and "TOTAL_AMOUNT2" both give
// "TOTAL_AMOU" and count as one name.
std::string significant(std::string_view name) {
    return platform::upper(platform::alltrim(name)).substr(0, kSignificant);
}

// The name of a Say/Get copy: the first of NAME2, NAME3, ... (trailing
// digits of NAME replaced, NAME cut to make room) whose first 10 characters
// no Say/Get of the queue has. A field of another work area (ALIAS->NAME)
// keeps its name: the copy shows the same field.
std::string copyName(const designio::EntityQueue& queue, std::string_view var) {
    const std::string name = platform::alltrim(var);
    // An empty name or an alias field comes back untouched, with its original padding.
    if (name.empty() || name.find("->") != std::string::npos) return std::string(var);
    std::set<std::string> taken;
    for (const designio::Entity& e : queue)
        if (e.nKind == designio::EntityKind::SayGet) taken.insert(significant(e.cVar()));
    // Strips trailing digits: for "TOTAL3" the stem is "TOTAL", so candidates run TOTAL2, TOTAL3
    // and so on. A name of digits only gives npos + 1 = 0 and an empty stem, and the next line
    // keeps the whole name instead.
    std::string stem = name.substr(0, name.find_last_not_of("0123456789") + 1);
    if (stem.empty()) stem = name;
    for (long n = 2;; ++n) {
        const std::string suffix = std::to_string(n);
        // The stem is cut so stem plus suffix fits the significant length: for "CUSTOMERNAME" and
        // n = 2 the candidate is "CUSTOMERN2", and for n = 10 it is "CUSTOMER10".
        const std::string candidate = stem.substr(0, kSignificant - suffix.size()) + suffix;
        if (!taken.contains(significant(candidate)))
            return platform::padr(candidate, long(std::max(var.size(), candidate.size())));
    }
}

// One wait of a modal loop over the design: position, pencil, key.
int waitKey(Editor& ed, const Pencil& pencil) {
    ed.showPosition(pencil);
    ed.screen().devpos(pencil.row, pencil.col);
    // The pencil mark is shown only for the wait and is taken off again before the key goes back
    // to the caller.
    ed.MYPENCIL(pencil.row, pencil.col, true);
    const int key = ed.OWNINKEY(0);
    ed.MYPENCIL(pencil.row, pencil.col, false);
    return key;
}

}  // namespace

std::optional<Alignment> chooseAlignment(Editor& ed) {
    static const std::vector<std::string> items = {"Left edges",      "Right edges",  "Top edges",   "Bottom edges",
                                                   "Centres, column", "Centres, row", "Even across", "Even down"};
    constexpr int kTop = 8, kLeft = 28, kBottom = kTop + 11, kRight = 52;
    SavedArea saved(ed, kTop, kLeft, kBottom, kRight);
    WaitingFor waiting(ed, "Align");
    ed.screen().setcolor("N/BG");
    library::GTWINBOX(ed.lib(), kTop, kLeft, kBottom, kRight, "N/BG", "Align");
    const int chosen = platform::achoice(
        ed.rt(), kTop + 2, kLeft + 2, kBottom - 1, kRight - 2, items, {},
        [&ed](int mode, int item, int row) { return USERNEW(ed, mode, item, row); }, std::nullopt, std::nullopt,
        [&ed] { return pointerCell(ed); });
    // achoice gives a 1-based item, or below 1 after Esc. Item k maps to Alignment(k - 1), so the
    // list must stay in the order of the Alignment values.
    if (chosen < 1) return std::nullopt;
    return Alignment(chosen - 1);
}

namespace {

// Moves the grab with the pencil keys until Enter drops it, Esc puts it
// back, or (a block) Del deletes it; F4 copies it.
void carry(Editor& ed, Pencil& pencil, Grab& grab, bool block, const std::string& dropped = {}) {
    // Each pencil step asks for base plus the pencil's whole travel from anchor, not for an
    // increment, so a move the design edge clamps never makes the pencil drift from the grab.
    const Pencil anchor = pencil;
    const Offset base = grab.offset();
    WaitingFor waiting(ed, block ? kBlockHelp : kMoveHelp);
    ed.PUSHMSG(block ? kBlockHelp : kMoveHelp);
    grab.show();
    bool done = false;
    while (!done) {
        const int key = editingKey(ed, waitKey(ed, pencil));
        switch (key) {
        case platform::kAltL: {
            // Alt+L, Alt+C, Alt+X and Del act only on a block; for a single entity they are
            // ignored.
            if (!block) break;
            const std::optional<Alignment> how = chooseAlignment(ed);
            if (!how) break;
            const std::string what = "alignment of " + entities(grab.count());
            grab.align(*how);
            grab.drop(what);
            done = true;
            break;
        }
        case platform::kAltC:
        case platform::kAltX: {
            if (!block) break;
            const bool cut = key == platform::kAltX;
            if (!putOnClipboard(ed, grab.entities(), cut)) break;
            // A copy to the clipboard keeps the loop running; only a successful cut removes the
            // block and ends it.
            if (!cut) break;
            const std::string what = "cut of " + entities(grab.count());
            grab.remove();
            grab.drop(what);
            done = true;
            break;
        }
        case platform::kEnter: {
            // The history text: the one placeEntities passes for a paste wins, otherwise it tells
            // block from single and copy from move.
            const std::string what =
                !dropped.empty() ? dropped
                : block ? std::string(grab.copied() ? "block copy of " : "block move of ") + entities(grab.count())
                        : std::string(grab.copied() ? "copy of " : "move of ") + describe(grab.first());
            // A copy still on the entity it was copied from is not placed.
            if (grab.onPlaced()) {
                // Only the carried copies go, so copies left by earlier F4 presses are still
                // recorded by the drop.
                grab.remove();
                ed.note("A copy on its original is not placed");
            }
            grab.drop(what);
            done = true;
            break;
        }
        case platform::kEsc:
            // The whole queue snapshot is restored, so copies made with F4 vanish too.
            grab.cancel();
            done = true;
            break;
        case platform::kF4:
            // The copies left so far stay in place and fresh copies are carried, shown
            // highlighted.
            grab.copy();
            grab.show();
            break;
        case platform::kDel:
            if (!block) break;
            if (ed.INQUIRE("Delete the " + entities(grab.count()) + " of the block? (Y/N)", "Delete Block")) {
                const std::string what = "block deletion of " + entities(grab.count());
                grab.remove();
                grab.drop(what);
                done = true;
            }
            break;
        default: {
            // Example: anchor (10,5) and base {0,0}; Right gives next (10,6) and wants {0,1}. If
            // the edge clamps that to {0,0}, the pencil goes back to (10,5) and stays on the same
            // cell of the grab.
            const Pencil next = movePencil(pencil, key);
            if (next == pencil) break;
            const Offset got = grab.moveTo({base.rows + next.row - anchor.row, base.cols + next.col - anchor.col});
            pencil = {anchor.row + got.rows - base.rows, anchor.col + got.cols - base.cols};
            grab.show();
            break;
        }
        }
    }
    // However the loop ended, the message pushed on entry is popped and the design is redrawn
    // without the highlight.
    ed.POPMSG();
    ed.DRAWENTITY();
}

}  // namespace

void drawBand(Editor& ed, const Pencil& from, const Pencil& to) {
    // The corners are normalised, so the band can be dragged in any direction.
    const int top = std::min(from.row, to.row), bottom = std::max(from.row, to.row);
    const int left = std::min(from.col, to.col), right = std::max(from.col, to.col);
    // The band's character on a cell of its edge.
    const auto edge = [&](int row, int col) -> char {
        // A one-row or one-column band is a straight line. Otherwise corner cells get corner
        // characters and the sides get line characters.
        if (top == bottom) return '\xC4';
        if (left == right) return '\xB3';
        if (row == top) return col == left ? '\xDA' : col == right ? '\xBF' : '\xC4';
        if (row == bottom) return col == left ? '\xC0' : col == right ? '\xD9' : '\xC4';
        return '\xB3';
    };
    // The cells of its edges that an entity shows on (a Scroll aside, which
    // shows nothing of its own) keep the entity: the band passes under them.
    const int rows = bottom - top + 1, cols = right - left + 1;
    // One flag per cell of the band's bounding box, indexed (row - top) * cols + (col - left);
    // only edge cells are ever set or read.
    std::vector<bool> covered(size_t(rows) * size_t(cols), false);
    // The band in design rows (screen row minus kDesignTop), the coordinates that extentOf and
    // covers use.
    const Extent band = spanning(top - kDesignTop, left, bottom - kDesignTop, right);
    for (const designio::Entity& e : ed.state.aQueue) {
        const std::optional<Extent> extent = extentOf(e);
        if (!extent || e.nKind == designio::EntityKind::Scroll) continue;
        // The overlap of the entity with the band; when it is empty, the loops below do not run.
        const int r0 = std::max(extent->top, band.top), r1 = std::min(extent->bottom, band.bottom);
        const int c0 = std::max(extent->left, band.left), c1 = std::min(extent->right, band.right);
        const auto look = [&](int r, int c) {
            if (covers(e, r, c)) covered[size_t(r - band.top) * size_t(cols) + size_t(c - left)] = true;
        };
        for (int r = r0; r <= r1; ++r) {
            // On the top and bottom rows every overlapping column is an edge cell; on the rows
            // between, only the left and right columns are.
            if (r == band.top || r == band.bottom) {
                for (int c = c0; c <= c1; ++c) look(r, c);
            } else {
                if (c0 <= band.left && band.left <= c1) look(r, band.left);
                if (c0 <= band.right && band.right <= c1) look(r, band.right);
            }
        }
    }
    platform::Screen& s = ed.screen();
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) {
            const bool onEdge = r == top || r == bottom || c == left || c == right;
            // Interior cells are never written, so the design inside the band stays as it was
            // drawn.
            if (onEdge && !covered[size_t(r - top) * size_t(cols) + size_t(c - left)])
                s.say(r, c, std::string(1, edge(r, c)), kBandColour);
        }
}

std::string entities(size_t n) { return std::to_string(n) + (n == 1 ? " entity" : " entities"); }

Grab::Grab(Editor& ed, std::vector<size_t> positions)
    : ed_(ed), before_(ed.state.aQueue), positions_(std::move(positions)) {
    originals_.reserve(positions_.size());
    for (size_t pos : positions_) originals_.push_back(ed_.state.aQueue.at(pos));
}

Grab::Grab(Editor& ed, std::vector<size_t> positions, designio::EntityQueue before) : Grab(ed, std::move(positions)) {
    // The delegating constructor snapshots the queue that already holds the new entities; the
    // given queue without them replaces that snapshot.
    before_ = std::move(before);
}

Offset Grab::moveTo(Offset wanted) {
    // Every move starts from originals_, never from the current entities, so repeated moves do not
    // add up; clampOffset may give less than wanted.
    offset_ = clampOffset(originals_, wanted);
    for (size_t i = 0; i < positions_.size(); ++i)
        ed_.state.aQueue.replace(positions_[i], shifted(originals_[i], offset_));
    return offset_;
}

void Grab::copy() {
    designio::EntityQueue& queue = ed_.state.aQueue;
    if (copied_ && offset_ == placed_) return;  // a copy would lie on the last one placed
    if (!copied_) {
        // The originals go back; the copies are carried from here on.
        for (size_t i = 0; i < positions_.size(); ++i) queue.replace(positions_[i], originals_[i]);
    }
    // Each copy goes right after the entity it copies (the original, or the
    // copy placed last), so it keeps the screen's order and its Read.
    std::vector<size_t> order(positions_.size());
    // Example: positions {7, 3} are handled as 3 then 7. The copy of 3 goes to 4, which pushes 7
    // to 8, so its copy goes to 7 + 1 + 1 = 9, and positions_ become {9, 4}.
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return positions_[a] < positions_[b]; });
    size_t inserted = 0;
    for (size_t i : order) {
        const size_t at = positions_[i] + inserted + 1;
        // base is a reference: a copied Say/Get's new name is written into originals_, so later
        // moves and copies start from the renamed entity. copyName sees the copies inserted so
        // far, so two copies of one name get different names.
        designio::Entity& base = originals_[i];
        if (base.nKind == designio::EntityKind::SayGet)
            base.setField(designio::Entity::kVar, copyName(queue, base.cVar()));
        queue.insert(at, shifted(base, offset_));
        positions_[i] = at;
        ++inserted;
    }
    // After the first F4 the originals lie at offset zero; after a later one, the copies just left
    // lie at the current offset.
    placed_ = copied_ ? offset_ : Offset{};
    copied_ = true;
}

void Grab::remove() {
    std::vector<size_t> order = positions_;
    // Descending order, so each removal shifts no position still to be removed.
    std::sort(order.rbegin(), order.rend());
    for (size_t pos : order) ed_.state.aQueue.remove(pos);
    positions_.clear();
}

void Grab::cancel() {
    // Pasted entities also go, since their before_ is the queue without them.
    ed_.state.aQueue = before_;
    positions_.clear();
    cancelled_ = true;
}

void Grab::drop(const std::string& what) { recordChange(ed_, before_, what); }

std::vector<designio::Entity> Grab::entities() const {
    std::vector<designio::Entity> out;
    std::vector<size_t> order = positions_;
    // positions_ need not be in queue order (they follow the taken order), so they are sorted
    // first.
    std::sort(order.begin(), order.end());
    for (size_t pos : order) out.push_back(ed_.state.aQueue.at(pos));
    return out;
}

void Grab::align(Alignment how) {
    std::vector<size_t> order = positions_;
    std::sort(order.begin(), order.end());
    // aligned() gets the entities in queue order; its i-th result goes back to the i-th smallest
    // position.
    const std::vector<designio::Entity> lined = aligned(entities(), how);
    for (size_t i = 0; i < order.size(); ++i) ed_.state.aQueue.replace(order[i], lined[i]);
}

void Grab::show() {
    ed_.DRAWENTITY();
    const std::optional<std::string> colour{std::string(kHighlight)};
    for (size_t pos : positions_) paintEntity(ed_.screen(), ed_.state.aQueue.at(pos), colour);
}

std::optional<size_t> entityUnderPencil(Editor& ed, const Pencil& pencil) {
    // Pencil rows are screen rows; subtracting kDesignTop gives design rows.
    const std::optional<size_t> hit = topmostAt(ed.state.aQueue, pencil.row - kDesignTop, pencil.col);
    if (!hit) ed.note("No entity under the pencil");
    return hit;
}

void takeEntity(Editor& ed, Pencil& pencil, bool copy) {
    const std::optional<size_t> hit = entityUnderPencil(ed, pencil);
    if (!hit) return;
    ed.selection().clear();  // a copy carried moves the positions on
    Grab grab(ed, {*hit});
    // F4 copies at offset zero, leaving the original in place and carrying the copy.
    if (copy) grab.copy();
    carry(ed, pencil, grab, false);
}

namespace {

// The marking of a block from the pencil; false when Esc cancelled it.
bool markUntilF5(Editor& ed, const Pencil& anchor, Pencil& pencil) {
    WaitingFor waiting(ed, "Block: F5 takes it, Esc cancels");
    for (;;) {
        // Each pass redraws the design before the band, so the old band vanishes as the pencil
        // moves.
        ed.DRAWENTITY();
        drawBand(ed, anchor, pencil);
        const std::string message = "Block from " + at(anchor.row - kDesignTop, anchor.col) + " to " +
                                    at(pencil.row - kDesignTop, pencil.col) + ": F5 takes it, Esc cancels";
        ed.PUSHMSG(message);
        const int key = waitKey(ed, pencil);
        ed.POPMSG();
        if (key == platform::kEsc) {
            // The redraw erases the band.
            ed.DRAWENTITY();
            return false;
        }
        if (key == platform::kF5) return true;
        pencil = movePencil(pencil, key);
    }
}

}  // namespace

void markBlock(Editor& ed, Pencil& pencil) {
    const Pencil anchor = pencil;
    if (!markUntilF5(ed, anchor, pencil)) return;
    std::vector<size_t> inside = entitiesInside(
        ed.state.aQueue, spanning(anchor.row - kDesignTop, anchor.col, pencil.row - kDesignTop, pencil.col));
    if (inside.empty()) {
        // The redraw erases the band left by the marking.
        ed.DRAWENTITY();
        ed.note("No entity inside the block");
        return;
    }
    Grab grab(ed, std::move(inside));
    carryBlock(ed, pencil, grab);
}

void carryBlock(Editor& ed, Pencil& pencil, Grab& grab) { carry(ed, pencil, grab, true); }

void placeEntities(Editor& ed, Pencil& pencil, std::vector<designio::Entity> pasted) {
    if (pasted.empty()) return;
    ed.selection().clear();  // the pasted entities move the positions on
    designio::EntityQueue& queue = ed.state.aQueue;
    const designio::EntityQueue before = queue;
    // The top left corner of what has coordinates.
    int top = designio::kLastRow, left = designio::kLastColumn;
    for (const designio::Entity& e : pasted) {
        if (!extentOf(e)) continue;
        top = std::min(top, e.nY1);
        left = std::min(left, e.nX1);
    }
    // The paste goes before the last Read, found from the end; size() + 1 appends when there is
    // none. Example: with a Read at 5 in a queue of 8, the pasted entities take 5, 6 and so on,
    // and the Read moves after them.
    size_t at = queue.size() + 1;
    for (size_t pos = queue.size(); pos >= 1; --pos)
        if (queue.at(pos).nKind == designio::EntityKind::Read) {
            at = pos;
            break;
        }
    std::vector<size_t> positions;
    for (designio::Entity& e : pasted) {
        if (e.nKind == designio::EntityKind::SayGet) {
            // A pasted Say/Get is renamed only on a clash of significant names; the queue already
            // holds the earlier pasted ones, so clashes among them count too.
            bool taken = false;
            for (const designio::Entity& other : queue)
                taken = taken || (other.nKind == designio::EntityKind::SayGet &&
                                  significant(other.cVar()) == significant(e.cVar()));
            if (taken) e.setField(designio::Entity::kVar, copyName(queue, e.cVar()));
        }
        queue.insert(at, e);
        positions.push_back(at++);
    }
    Grab grab(ed, std::move(positions), before);
    // Example: pasted corner at design row 4, column 10, pencil on design row 12, column 20, so
    // the wanted offset is {8, 10}, clamped by moveTo.
    const Offset got = grab.moveTo({pencil.row - kDesignTop - top, pencil.col - left});
    (void)got;
    carry(ed, pencil, grab, false, "paste of " + entities(grab.count()));
}

void deleteEntity(Editor& ed, const Pencil& pencil) {
    const std::optional<size_t> hit = entityUnderPencil(ed, pencil);
    if (!hit) return;
    if (!ed.INQUIRE("Delete the " + describe(ed.state.aQueue.at(*hit)) + "? (Y/N)", "Delete Entity")) return;
    Grab grab(ed, {*hit});
    const std::string what = "deletion of " + describe(grab.first());
    grab.remove();
    // The deletion becomes one change in the history.
    grab.drop(what);
    ed.DRAWENTITY();
}

}  // namespace editor
