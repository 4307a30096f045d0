#include "editor/mouse.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "designio/entity.h"
#include "designio/footprint.h"
#include "editor/change.h"
#include "editor/editor.h"
#include "editor/forms.h"
#include "editor/geometry.h"
#include "editor/move.h"
#include "editor/queue_browser.h"
#include "editor/selection.h"
#include "editor/status.h"
#include "editor/tools.h"
#include "host/host.h"
#include "platform/achoice.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "terminal/graphics_terminal.h"

namespace editor {

namespace {

constexpr uint8_t kEitherShift = host::kRightShiftHeld | host::kShiftHeld;

// The screen cell under the pointer.
Pencil cellOf(const Pointer& p) { return {p.y / 16, p.x / 8}; }

// A cell kept inside the design area.
Pencil inDesign(Pencil p) {
    p.row = std::clamp(p.row, kDesignTop, kDesignBottom);
    p.col = std::clamp(p.col, 0, kLastCol);
    return p;
}

// Whether this click, on `row`, `col`, follows the last one closely enough
// to make a double click; remembers it as the last click either way.
bool doubleClick(Editor& ed, int row, int col) {
    MouseState& m = ed.mouse();
    const double now = ed.rt().clock().seconds();
    const bool twice = m.lastClick >= 0 && m.lastRow == row && m.lastCol == col && now >= m.lastClick &&
                       now - m.lastClick <= kDoubleClickSeconds;
    m.lastClick = twice ? -1 : now;  // a third click starts again
    m.lastRow = row;
    m.lastCol = col;
    return twice;
}

// The New Entity menu for a dragged rectangle (design coordinates), then
// the chosen kind's form starting with it.
void newEntityIn(Editor& ed, const Extent& r) {
    const int kind = NEWENTITY(ed);
    if (kind == 0) {
        ed.DRAWENTITY();
        return;
    }
    // A line runs the longer side of the rectangle.
    const int length = std::max(r.bottom - r.top, r.right - r.left) + 1;
    const designio::EntityKind k{kind};
    int bottom = r.bottom, right = r.right;
    if (k == designio::EntityKind::HorizontalLine) bottom = r.top, right = std::min(r.left + length - 1, kLastCol);
    if (k == designio::EntityKind::VerticalLine)
        right = r.left, bottom = std::min(r.top + length - 1, designio::kLastRow);
    change(ed, [&] { openForm(ed, designio::Entity(k, r.top, r.left, bottom, right), -1); });
}

}  // namespace

uint8_t shiftKeys(Editor& ed) {
    pc::Registers r;
    r.ax = 0x0200;
    r = ed.gt().realMode().realModeInterrupt(0x16, r);
    return uint8_t(r.ax & 0xFF);
}

Pointer readPointer(Editor& ed) {
    pc::Registers r;
    r.ax = 0x0003;
    r = ed.gt().realMode().realModeInterrupt(0x33, r);
    return {r.cx, r.dx, r.bx};
}

void watchPointer(Editor& ed) {
    MouseState& m = ed.mouse();
    if (m.pointerShown || !ed.gt().ISMOUSE()) return;
    const Pointer p = readPointer(ed);
    if (!m.firstSeen) m.firstSeen = std::pair{p.x, p.y};
    if (p.buttons == 0 && *m.firstSeen == std::pair{p.x, p.y}) return;
    m.pointerShown = true;
    ed.gt().MOUSEX(uint16_t(p.x));
    ed.gt().MOUSEY(uint16_t(p.y));
    ed.gt().MOUSECURSO(true);
}

void leftPress(Editor& ed, Pencil& pencil) {
    const Pencil start = cellOf(readPointer(ed));
    if (start.row < kDesignTop || start.row > kDesignBottom || start.col < 0 || start.col > kLastCol) return;
    designio::EntityQueue& queue = ed.state.aQueue;
    Selection& selection = ed.selection();
    const std::vector<size_t> wasSelected = selection.positions();
    // With Shift held the drag draws a selection rectangle, wherever it
    // starts; with Ctrl held a click picks or drops one entity.
    const uint8_t shifts = shiftKeys(ed);
    const bool selecting = (shifts & kEitherShift) != 0;
    const bool picking = !selecting && (shifts & host::kCtrlHeld) != 0;
    const std::optional<size_t> hit = selecting ? std::nullopt : topmostAt(queue, start.row - kDesignTop, start.col);

    // A corner of a box or an end of a line resizes it; a handle of a
    // single-cell entity is taken as the entity itself.
    const int startRow = start.row - kDesignTop;
    std::optional<designio::Entity> sized;
    if (hit && !picking) {
        const designio::Entity& e = queue.at(*hit);
        if (isHandle(e, startRow, start.col) && !(e.nY1 == e.nY2 && e.nX1 == e.nX2)) sized = e;
    }
    // A drag of a selected entity carries the whole selection.
    const bool carriesSelection = hit && !sized && selection.contains(*hit);

    // Follow the mouse until the button comes up; a move is shown at once.
    std::optional<Grab> grab;
    Pencil now = start;
    for (;;) {
        const int key = ed.rt().keyboard().inkey();  // one look, no wait: the mouse is followed at once
        const Pencil cell = inDesign(cellOf(readPointer(ed)));
        if (cell != now && !picking) {
            now = cell;
            if (sized) {
                queue.replace(*hit, resized(*sized, startRow, start.col, now.row - kDesignTop, now.col));
                ed.DRAWENTITY();
            } else if (hit) {
                if (!grab) grab.emplace(ed, carriesSelection ? wasSelected : std::vector<size_t>{*hit});
                const Offset got = grab->moveTo({now.row - start.row, now.col - start.col});
                now = {start.row + got.rows, start.col + got.cols};
                grab->show();
            } else {
                ed.DRAWENTITY();
                if (now != start) drawBand(ed, start, now);
            }
            ed.showPosition(now);
            showNote(ed, now);
        }
        if (key == platform::kMouseLeftUp) break;
        if (key == platform::kEsc) {
            if (grab) grab->cancel();
            if (sized) queue.replace(*hit, *sized);
            ed.DRAWENTITY();
            return;
        }
    }

    if (picking) {
        pencil = start;
        if (hit) selection.toggle(*hit);
        ed.DRAWENTITY();
        return;
    }
    if (now == start) {  // a click; elsewhere than on the selection, it drops the selection
        if (grab) grab->cancel();
        if (sized) queue.replace(*hit, *sized);
        if (!hit || !selection.contains(*hit)) selection.clear();
        ed.DRAWENTITY();
        pencil = start;
        if (doubleClick(ed, start.row, start.col) && hit) change(ed, [&] { editEntity(ed, int(*hit)); });
        return;
    }
    ed.mouse().lastClick = -1;
    if (sized) {
        designio::EntityQueue before = queue;
        before.replace(*hit, *sized);
        if (queue.at(*hit) != *sized) recordChange(ed, before, "resize of " + describe(*sized));
        selection.set(wasSelected);  // the same entities, where they were in the queue
        ed.DRAWENTITY();
        pencil = now;
        return;
    }
    if (grab) {
        grab->drop("move of " + (carriesSelection ? entities(grab->count()) : describe(grab->first())));
        if (carriesSelection) selection.set(wasSelected);
        ed.DRAWENTITY();
        pencil = now;
        return;
    }
    ed.DRAWENTITY();
    const Extent r = spanning(start.row - kDesignTop, start.col, now.row - kDesignTop, now.col);
    if (selecting) {
        pencil = now;
        selectInside(ed, r.top, r.left, r.bottom, r.right);
        return;
    }
    pencil = {r.top + kDesignTop, r.left};
    newEntityIn(ed, r);
}

std::pair<int, int> pointerCell(Editor& ed) {
    const Pencil cell = cellOf(readPointer(ed));
    return {cell.row, cell.col};
}

int browserPress(Editor& ed, int nItem, int nListRow) {
    const Pencil cell = cellOf(readPointer(ed));
    if (cell.row < kListTop || cell.row > kListBottom || cell.col < kListLeft || cell.col > kListRight)
        return platform::kAcContinue;
    const int target = nItem - nListRow + (cell.row - kListTop);
    if (target < 1 || size_t(target) > ed.state.aQueue.size()) return platform::kAcContinue;
    const bool twice = doubleClick(ed, cell.row, cell.col);
    if (target == nItem && twice) {
        editEntity(ed, nItem);
        return platform::kAcAbort;
    }
    if (target == nItem) return platform::kAcContinue;
    ed.mouse().browserItem = target;
    ed.mouse().browserRow = cell.row - kListTop;
    return platform::kAcAbort;
}

}  // namespace editor
