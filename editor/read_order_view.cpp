/*
 * Runs the F7 mode that shows and edits the READ order. Each pass repaints the design, writes each
 * field's READ place over its first cell, shows the pencil and waits for one key. + and - move the
 * field under the pencil with moveInReadOrder; S reorders by screen position; other keys move the
 * pencil. Each change goes to recordChange with a copy of the queue taken before the key. A
 * refusal or a count of fields left behind is kept in `note` and shown once on the next pass, in
 * place of the help.
 */
#include "editor/read_order_view.h"

#include <string>

#include "designio/read_order.h"
#include "editor/change.h"
#include "editor/editor.h"
#include "editor/geometry.h"
#include "editor/undo.h"
#include "platform/keys.h"
#include "platform/runtime.h"

namespace editor {

namespace {

constexpr std::string_view kHelp = "+ / -: later / earlier  S: by position  F7, Esc: done";
constexpr std::string_view kNumberColour = "N/GR*";

void drawNumbers(Editor& ed) {
    ed.DRAWENTITY();
    // The order is indexed by queue position and starts at 1. A 0 marks an entity with no READ
    // place, so it gets no number.
    const std::vector<size_t> order = designio::readOrder(ed.state.aQueue);
    platform::Screen& screen = ed.screen();
    for (size_t pos = 1; pos < order.size(); ++pos) {
        if (order[pos] == 0) continue;
        const designio::Entity& e = ed.state.aQueue.at(pos);
        if (!designio::insideDesign(e.nY1, e.nX1)) continue;
        const std::string number = std::to_string(order[pos]);
        // The number is cut to the columns left in the design. With nX1 one before kLastColumn,
        // room is 2 and "123" shows as "12".
        const int room = designio::kLastColumn - e.nX1 + 1;
        screen.say(kDesignTop + e.nY1, e.nX1, number.substr(0, size_t(room)), kNumberColour);
    }
}

}  // namespace

void showReadOrder(Editor& ed, Pencil& pencil) {
    WaitingFor waiting(ed, "READ order");
    ed.PUSHMSG(kHelp);
    std::string note;
    for (;;) {
        drawNumbers(ed);
        if (!note.empty()) {
            ed.PUSHMSG(note);
            note.clear();
        } else {
            ed.PUSHMSG(kHelp);
        }
        ed.showPosition(pencil);
        ed.screen().devpos(pencil.row, pencil.col);
        ed.MYPENCIL(pencil.row, pencil.col, true);
        // Each pass pushes one message and pops it after the key, leaving the help pushed at entry
        // beneath it.
        const int key = ed.OWNINKEY(0);
        ed.MYPENCIL(pencil.row, pencil.col, false);
        ed.POPMSG();
        if (key == platform::kF7 || key == platform::kEsc || key == platform::kEnter) break;
        const designio::EntityQueue before = ed.state.aQueue;
        if (key == '+' || key == '-') {
            // The pencil row is turned into a design row before the hit test.
            const std::optional<size_t> hit = topmostAt(ed.state.aQueue, pencil.row - kDesignTop, pencil.col);
            std::string why = "no field here";
            // moveInReadOrder gives 0 when it refuses and fills `why`. With no hit, `why` keeps
            // "no field here".
            if (const size_t moved =
                    hit ? designio::moveInReadOrder(ed.state.aQueue, *hit, key == '+' ? 1 : -1, why) : 0) {
                // describe looks at `moved`, the field's position after the move.
                recordChange(ed, before, "READ order of " + describe(ed.state.aQueue.at(moved)));
            } else {
                note = "The field cannot move: " + why;
            }
        } else if (key == 's' || key == 'S') {
            const size_t stuck = designio::orderByPosition(ed.state.aQueue);
            recordChange(ed, before, "READ order by position");
            if (stuck > 0)
                note = std::to_string(stuck) + (stuck == 1 ? " field stays" : " fields stay") +
                       " behind a Default Color or an entity it overlaps";
        } else {
            pencil = movePencil(pencil, key);
        }
    }
    ed.POPMSG();
    ed.DRAWENTITY();
}

}  // namespace editor
