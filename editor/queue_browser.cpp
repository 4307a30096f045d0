/*
 * Runs the entity queue browser. QUEUE redraws the window and rebuilds one line per entity on each
 * pass, then hands the list to achoice with USERQUEUE as its user function. USERQUEUE acts on the
 * last key and returns abort after each action, so the loop shows the changed queue again. A copy
 * of the queue taken before each pass goes to recordChange afterwards. A move or a click leaves
 * the item and row to highlight in ed.mouse(), and the next pass uses them once.
 */
#include "editor/queue_browser.h"

#include <string>
#include <utility>
#include <vector>

#include "designio/entity.h"
#include "editor/change.h"
#include "editor/editor.h"
#include "editor/forms.h"
#include "editor/mouse.h"
#include "editor/saved_area.h"
#include "editor/undo.h"
#include "library/widgets.h"
#include "platform/achoice.h"
#include "platform/keys.h"
#include "platform/runtime.h"

namespace editor {
namespace {

constexpr std::string_view kBrowserColour = "W+/B";
constexpr std::string_view kBrowserHelp = "Enter: edit  Ins: insert  Del: delete  +/-: move  Esc: back";

}  // namespace

void editEntity(Editor& ed, int nItem) {
    const designio::Entity e = ed.state.aQueue.at(size_t(nItem));  // a copy: the form replaces the record
    openForm(ed, e, nItem);
}

// nItem is a 1-based queue position, as the range check below and aQueue.at use it; any mode but
// the exception mode just lets the list go on.
int USERQUEUE(Editor& ed, int nMode, int nItem, int nListRow) {
    if (nMode != platform::kAcException) return platform::kAcContinue;
    if (nItem < 1 || size_t(nItem) > ed.state.aQueue.size()) return platform::kAcContinue;
    switch (ed.rt().keyboard().lastkey()) {
    // Clearing lShowQueue is what ends QUEUE's loop once achoice returns.
    case platform::kEsc: ed.state.lShowQueue = false; return platform::kAcAbort;
    case platform::kEnter: editEntity(ed, nItem); return platform::kAcAbort;
    case platform::kIns: {
        // NEWENTITY gives 0 when no kind was chosen; nothing is inserted then, nor when the
        // question is declined.
        const int kind = NEWENTITY(ed);
        if (kind == 0 || !ed.INQUIRE("Do you want to add a new entity? (Y/N)", "Add Entity"))
            return platform::kAcContinue;
        ed.state.aQueue.insertPlaceholder(size_t(nItem), designio::EntityKind(kind));
        return platform::kAcAbort;
    }
    case platform::kMouseLeftDown: return browserPress(ed, nItem, nListRow);
    case '+':
    case '-': {
        // The entity one place down (up) the queue: later (earlier) drawn and read.
        const size_t from = size_t(nItem);
        // From position 1, '-' gives 0, which the bounds check refuses, so the subtraction never
        // wraps.
        const size_t to = ed.rt().keyboard().lastkey() == '+' ? from + 1 : from - 1;
        if (to < 1 || to > ed.state.aQueue.size()) return platform::kAcContinue;
        // Taking the entity out shifts the later ones up by one, so inserting at `to` lands it
        // exactly there. Moving 3 to 4: the old 4 becomes 3 and the moved entity goes in at 4,
        // after it.
        designio::Entity moved = ed.state.aQueue.at(from);
        ed.state.aQueue.remove(from);
        ed.state.aQueue.insert(to, std::move(moved));
        // The list comes back with the moved entity highlighted.
        ed.mouse().browserItem = int(to);
        // The highlighted row follows the entity one line down or up.
        ed.mouse().browserRow = nListRow + (to > from ? 1 : -1);
        return platform::kAcAbort;
    }
    case platform::kDel:
        if (!ed.INQUIRE("Do you want to delete the " + describe(ed.state.aQueue.at(size_t(nItem))) + "? (Y/N)",
                        "Delete Entity"))
            return platform::kAcContinue;
        // The delete happens only after Y; N keeps the list going unchanged.
        ed.state.aQueue.remove(size_t(nItem));
        return platform::kAcAbort;
    default: return platform::kAcContinue;
    }
}

void QUEUE(Editor& ed) {
    // Puts the screen cells, colour and cursor shape back when QUEUE returns.
    SavedArea saved(ed, kBrowserTop, kBrowserLeft, kBrowserBottom, kBrowserRight);
    WaitingFor waiting(ed, "Select Entity");
    ed.PUSHMSG(kBrowserHelp);
    ed.screen().setcolor(kBrowserColour);
    ed.state.lShowQueue = true;
    while (ed.state.lShowQueue.value_or(false)) {
        library::GTWINBOX(ed.lib(), kBrowserTop, kBrowserLeft, kBrowserBottom, kBrowserRight, kBrowserColour,
                          "Select Entity");
        std::vector<std::string>& lines = ed.state.aQueueList;
        lines.clear();
        lines.reserve(ed.state.aQueue.size());
        for (const designio::Entity& e : ed.state.aQueue) lines.push_back(designio::queueLine(e));
        if (!lines.empty()) {
            // A click shows the list again with the clicked line highlighted.
            const std::optional<int> clicked = std::exchange(ed.mouse().browserItem, std::nullopt);
            const std::optional<int> clickedRow = std::exchange(ed.mouse().browserRow, std::nullopt);
            // recordChange gets the queue as it stood before this pass, whatever the user function
            // did in it.
            const designio::EntityQueue before = ed.state.aQueue;
            platform::achoice(
                ed.rt(), kListTop, kListLeft, kListBottom, kListRight, lines, {},
                [&ed](int mode, int item, int row) { return USERQUEUE(ed, mode, item, row); }, clicked, clickedRow);
            recordChange(ed, before);
        } else {
            // An empty queue leaves the loop at once, with a message in place of the list.
            ed.state.lShowQueue = false;
            ed.SHOWMSG("The entity queue is empty.", "Show Queue");
        }
    }
    ed.POPMSG();
}

}  // namespace editor
