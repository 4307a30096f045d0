#include "editor/queue_browser.h"

#include <string>
#include <utility>
#include <vector>

#include "designio/entity.h"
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
constexpr std::string_view kBrowserHelp = "Enter: edit  Ins: insert  Del: delete  Esc: back to the design";

}  // namespace

void editEntity(Editor& ed, int nItem) {
    const designio::Entity e = ed.state.aQueue.at(size_t(nItem));  // a copy: the form replaces the record
    const long pos = nItem;
    switch (e.nKind) {
    case designio::EntityKind::Scroll: ASKSCROLL(ed, e.nY1, e.nX1, e.nY2, e.nX2, e.cColor(), pos); break;
    case designio::EntityKind::DoubleBox: ASKBOXD(ed, e.nY1, e.nX1, e.nY2, e.nX2, e.cColor(), pos); break;
    case designio::EntityKind::SingleBox: ASKBOXS(ed, e.nY1, e.nX1, e.nY2, e.nX2, e.cColor(), pos); break;
    case designio::EntityKind::HorizontalLine: ASKLINEH(ed, e.nY1, e.nX1, e.nY2, e.nX2, e.cColor(), pos); break;
    case designio::EntityKind::VerticalLine: ASKLINEV(ed, e.nY1, e.nX1, e.nY2, e.nX2, e.cColor(), pos); break;
    case designio::EntityKind::Say: ASKSAY(ed, e.nY1, e.nX1, e.cText(), e.cColor(), pos); break;
    case designio::EntityKind::SayGet:
        ASKSAYGET(ed, e.nY1, e.nX1, e.cText(), e.cColor(), e.cVar(), e.cType(), e.cPicture(), e.cWhen(), e.cValid(),
                  e.nSize, pos);
        break;
    case designio::EntityKind::Read: ed.SHOWMSG("Error! the READ entity is not editable", "READ entity"); break;
    case designio::EntityKind::DefaultColor: ASKCOLOR(ed, e.cColor(), pos); break;
    default:  // a kind no form knows, from a design file made elsewhere
        ed.SHOWMSG("Error! an entity of unknown kind is not editable", "Unknown entity");
        break;
    }
}

int USERQUEUE(Editor& ed, int nMode, int nItem, int nListRow) {
    if (nMode != platform::kAcException) return platform::kAcContinue;
    if (nItem < 1 || size_t(nItem) > ed.state.aQueue.size()) return platform::kAcContinue;
    switch (ed.rt().keyboard().lastkey()) {
    case platform::kEsc:
        ed.state.lShowQueue = false;
        return platform::kAcAbort;
    case platform::kEnter:
        editEntity(ed, nItem);
        return platform::kAcAbort;
    case platform::kIns: {
        const int kind = NEWENTITY(ed);
        if (kind == 0 || !ed.INQUIRE("Do you want to add a new entity? (Y/N)", "Add Entity"))
            return platform::kAcContinue;
        ed.state.aQueue.insertPlaceholder(size_t(nItem), designio::EntityKind(kind));
        return platform::kAcAbort;
    }
    case platform::kMouseLeftDown: return browserPress(ed, nItem, nListRow);
    case platform::kDel:
        if (!ed.INQUIRE("Do you want to delete the " + describe(ed.state.aQueue.at(size_t(nItem))) + "? (Y/N)",
                        "Delete Entity"))
            return platform::kAcContinue;
        ed.state.aQueue.remove(size_t(nItem));
        return platform::kAcAbort;
    default: return platform::kAcContinue;
    }
}

void QUEUE(Editor& ed) {
    SavedArea saved(ed, 6, 2, 25, 77);
    WaitingFor waiting(ed, "Select Entity");
    ed.PUSHMSG(kBrowserHelp);
    ed.screen().setcolor(kBrowserColour);
    ed.state.lShowQueue = true;
    while (ed.state.lShowQueue.value_or(false)) {
        library::GTWINBOX(ed.lib(), 6, 2, 25, 77, kBrowserColour, "Select Entity");
        std::vector<std::string>& lines = ed.state.aQueueList;
        lines.clear();
        lines.reserve(ed.state.aQueue.size());
        for (const designio::Entity& e : ed.state.aQueue) lines.push_back(designio::queueLine(e));
        if (!lines.empty()) {
            // A click shows the list again with the clicked line highlighted.
            const std::optional<int> clicked = std::exchange(ed.tools.mouse.browserItem, std::nullopt);
            const std::optional<int> clickedRow = std::exchange(ed.tools.mouse.browserRow, std::nullopt);
            const designio::EntityQueue before = ed.state.aQueue;
            platform::achoice(ed.rt(), 8, 3, 24, 76, lines, {},
                              [&ed](int mode, int item, int row) { return USERQUEUE(ed, mode, item, row); }, clicked, clickedRow);
            ed.tools.history.record(before, ed.state.aQueue);
        } else {
            ed.state.lShowQueue = false;
            ed.SHOWMSG("The entity queue is empty.", "Show Queue");
        }
    }
    ed.POPMSG();
}

}  // namespace editor
