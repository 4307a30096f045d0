#include "editor/change.h"

#include "editor/editor.h"
#include "editor/forms.h"

namespace editor {

void openForm(Editor& ed, const designio::Entity& e, long nPos) {
    using designio::EntityKind;
    switch (e.nKind) {
    case EntityKind::Scroll: ASKSCROLL(ed, e.nY1, e.nX1, e.nY2, e.nX2, e.cColor(), nPos); break;
    case EntityKind::DoubleBox: ASKBOXD(ed, e.nY1, e.nX1, e.nY2, e.nX2, e.cColor(), nPos); break;
    case EntityKind::SingleBox: ASKBOXS(ed, e.nY1, e.nX1, e.nY2, e.nX2, e.cColor(), nPos); break;
    case EntityKind::HorizontalLine: ASKLINEH(ed, e.nY1, e.nX1, e.nY2, e.nX2, e.cColor(), nPos); break;
    case EntityKind::VerticalLine: ASKLINEV(ed, e.nY1, e.nX1, e.nY2, e.nX2, e.cColor(), nPos); break;
    case EntityKind::Say: ASKSAY(ed, e.nY1, e.nX1, e.cText(), e.cColor(), nPos); break;
    case EntityKind::SayGet:
        ASKSAYGET(ed, e.nY1, e.nX1, e.cText(), e.cColor(), e.cVar(), e.cType(), e.cPicture(), e.cWhen(), e.cValid(),
                  e.nSize, nPos);
        break;
    case EntityKind::Read:
        if (nPos < 0)
            ASKREAD(ed);
        else
            ed.SHOWMSG("Error! the READ entity is not editable", "READ entity");
        break;
    case EntityKind::DefaultColor: ASKCOLOR(ed, e.cColor(), nPos); break;
    default:  // a kind no form knows, from a design file made elsewhere
        if (nPos >= 0) ed.SHOWMSG("Error! an entity of unknown kind is not editable", "Unknown entity");
        break;
    }
}

void recordChange(Editor& ed, const designio::EntityQueue& before, std::string what) {
    ed.selection().clear();  // positions of another queue
    const size_t dropped = ed.history().record(before, ed.state.aQueue, std::move(what));
    if (dropped > 0)
        ed.note("Undo full: " + std::to_string(dropped) + (dropped == 1 ? " oldest change" : " oldest changes") +
                " dropped");
}

void change(Editor& ed, const std::function<void()>& edit, std::string what) {
    const designio::EntityQueue before = ed.state.aQueue;
    edit();
    recordChange(ed, before, std::move(what));
    ed.DRAWENTITY();
}

}  // namespace editor
