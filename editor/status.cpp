/*
 * Builds the note for the status line. showNote takes, in order, the note the editor holds, a
 * count of the selection, or the name nameOf gives for the topmost entity under the pencil.
 * Whatever it picks is cut or padded to kNoteWidth, so a short note overwrites a longer one left
 * from before.
 */
#include "editor/status.h"

#include "editor/editor.h"
#include "editor/geometry.h"
#include "editor/selection.h"
#include "editor/tools.h"
#include "platform/runtime.h"
#include "platform/strings.h"

namespace editor {

namespace {

constexpr std::string_view kStatusColour = "N/W";

std::string at(int row, int col) { return std::to_string(row) + "," + std::to_string(col); }

}  // namespace

std::string nameOf(const designio::Entity& e) {
    std::string kind(designio::kindName(e.nKind));
    switch (e.nKind) {
    case designio::EntityKind::Say: return kind + ": " + platform::alltrim(e.cParsed());
    case designio::EntityKind::SayGet:
        return kind + " " + platform::alltrim(e.cVar()) + ": " + platform::alltrim(e.cParsed());
    case designio::EntityKind::HorizontalLine:
    case designio::EntityKind::VerticalLine:
    case designio::EntityKind::Scroll:
    case designio::EntityKind::DoubleBox:
    case designio::EntityKind::SingleBox: return kind + " " + at(e.nY1, e.nX1) + " to " + at(e.nY2, e.nX2);
    default: return kind;
    }
}

void showNote(Editor& ed, const Pencil& pencil) {
    std::string text = ed.note();
    if (text.empty() && !ed.selection().empty()) text = selectionNote(ed.selection());
    if (text.empty()) {
        // The pencil's screen row less kDesignTop is the design row; the column is used as it
        // stands. When nothing lies there, text stays empty and the note is all blanks.
        const std::optional<size_t> hit = topmostAt(ed.state.aQueue, pencil.row - kDesignTop, pencil.col);
        if (hit) text = nameOf(ed.state.aQueue.at(*hit));
    }
    text.resize(kNoteWidth, ' ');
    ed.screen().say(kStatusRow, kNoteCol, text, kStatusColour);
}

}  // namespace editor
