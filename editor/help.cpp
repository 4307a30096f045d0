/*
 * Shows the keys and mouse actions of the editor in a paged window. One table, kLines, holds every
 * line: helpLines hands it out, and showHelp draws it page by page. A static_assert checks at
 * compile time that every line fits the window's columns. showHelp keeps a SavedArea and a
 * WaitingFor for the whole call. It pushes a status message at the start and pops it when the loop
 * ends, so the two calls stay paired.
 */
#include "editor/help.h"

#include <array>
#include <string>

#include "editor/editor.h"
#include "editor/saved_area.h"
#include "library/widgets.h"
#include "platform/keys.h"
#include "platform/runtime.h"

namespace editor {

namespace {

// Lines are shown in table order. screen groups the lines and is not drawn in the window; a
// non-empty tag is shown before the keys.
constexpr std::array kLines = {
    HelpLine{"editor", "", "Up, Down, Left, Right", "move the pencil one cell"},
    HelpLine{"editor", "", "Tab, Shift+Tab", "move the pencil six columns right / left"},
    HelpLine{"editor", "", "Home, End", "pencil to column 0 / column 79"},
    HelpLine{"editor", "", "PgUp, PgDn", "pencil to the top / bottom design row"},
    HelpLine{"editor", "", "Enter", "New Entity menu, its form at the pencil"},
    HelpLine{"editor", "", "F1", "this help"},
    HelpLine{"editor", "", "F2", "File menu: save, load, generate code"},
    HelpLine{"editor", "", "F3", "take the entity under the pencil to move it"},
    HelpLine{"editor", "", "F4", "copy the entity under the pencil, take it"},
    HelpLine{"editor", "", "F5", "mark a block; F5 again takes what is inside"},
    HelpLine{"editor", "", "F6", "a field of the table to place at the pencil"},
    HelpLine{"editor", "", "F7", "READ order: + / - move a field, S sorts"},
    HelpLine{"editor", "", "Del", "delete the entity under the pencil (Y/N)"},
    HelpLine{"editor", "", "Ctrl+Z, Ctrl+Y", "undo / redo a change of the design"},
    HelpLine{"editor", "", "Alt+F", "find a text, name or picture (pencil to it)"},
    HelpLine{"editor", "", "Alt+N", "File New: an empty design (Y/N if changed)"},
    HelpLine{"editor", "", "Alt+A, Ctrl+A", "select every entity"},
    HelpLine{"editor", "", "Alt+C, Ctrl+C", "copy the selection or the pencil's entity"},
    HelpLine{"editor", "", "Alt+X, Ctrl+X", "cut the selection or the pencil's entity"},
    HelpLine{"editor", "", "Alt+V, Ctrl+V", "paste the clipboard at the pencil, take it"},
    HelpLine{"editor", "", "Alt+PgUp, Alt+PgDn", "to the front / back, within the Read group"},
    HelpLine{"editor", "", "F10", "entity queue browser"},
    HelpLine{"editor", "", "Esc", "exit to DOS (Y/N)"},
    HelpLine{"editor, with a selection", "selection", "F5", "take it as a block (the block's keys)"},
    HelpLine{"editor, with a selection", "selection", "Del", "delete the selected entities (Y/N)"},
    HelpLine{"editor, with a selection", "selection", "Alt+L", "line it up: edges, centres, even spacing"},
    HelpLine{"editor, with a selection", "selection", "Alt+PgUp, Alt+PgDn",
             "each to the front / back of its Read group"},
    HelpLine{"editor, with a selection", "selection", "Esc", "drop the selection"},
    HelpLine{"editor, moving", "moving", "pencil keys", "move what F3, F4 or F5 took"},
    HelpLine{"editor, moving", "moving", "Enter / Esc", "drop it there / put it back"},
    HelpLine{"editor, moving a block", "block", "F4 / Del", "copy the block / delete it (Y/N)"},
    HelpLine{"editor, moving a block", "block", "Alt+C / Alt+X", "the block to the clipboard / cut it"},
    HelpLine{"editor, moving a block", "block", "Alt+L", "line it up: edges, centres, even spacing"},
    HelpLine{"editor, mouse", "mouse", "click", "pencil to the cell; drops the selection"},
    HelpLine{"editor, mouse", "mouse", "double click", "edit the entity in its form"},
    HelpLine{"editor, mouse", "mouse", "drag an entity", "move it; it drops where the button comes up"},
    HelpLine{"editor, mouse", "mouse", "drag a corner or end", "resize the box or line; Esc puts it back"},
    HelpLine{"editor, mouse", "mouse", "Shift+drag", "select what is inside the rectangle"},
    HelpLine{"editor, mouse", "mouse", "Ctrl+click", "select the entity, or unselect it"},
    HelpLine{"editor, mouse", "mouse", "drag a selected entity", "move the whole selection"},
    HelpLine{"editor, mouse", "mouse", "drag on empty cells", "New Entity with the rectangle filled in"},
    HelpLine{"editor, mouse", "mouse", "wheel", "as Up / Down; lists scroll with it"},
    HelpLine{"queue browser", "browser", "click / double click", "move the highlight / edit the entity"},
    HelpLine{"\"New Entity\" menu, File menu", "menu", "a letter or digit", "the next item starting with it"},
    HelpLine{"\"New Entity\" menu, File menu, F6 field list", "menu", "click", "choose the item clicked"},
    HelpLine{"entity form", "form", "F1", "help for the field under the cursor"},
    HelpLine{"entity form, Color field", "form", "F2", "the colour picker: a grid of all pairs"},
};

// The lines a page shows; PgDn and PgUp turn the pages.
constexpr int kPageLines = 22;
// Ceiling division: the 47 lines make (47 + 21) / 22 = 3 pages, with 22, 22 and 3 lines.
constexpr int kPages = (int(kLines.size()) + kPageLines - 1) / kPageLines;
constexpr int kTop = 2, kLeft = 1, kRight = 78;
// kBottom is 28. The lines fill rows 4 to 25, under the frame's title, and the footer sits on row
// 27.
constexpr int kBottom = kTop + kPageLines + 4;
constexpr std::string_view kFrameColour = "W+/B";
constexpr std::string_view kKeyColour = "GR+/B";
constexpr std::string_view kTextColour = "W+/B";
// Keys start at column 3 and the descriptions at column 34.
constexpr int kKeyCol = kLeft + 2, kTextCol = kLeft + 33;

// Every line fits its window: the keys before the text, the text inside the frame.
constexpr bool linesFit() {
    for (const HelpLine& line : kLines) {
        // A tag adds its text and ": ". The keys must stay under 31 characters, so at least one
        // blank is left before the description. A description may take up to 44 columns, which
        // ends it on the frame's column 78 at most.
        const size_t keys = line.keys.size() + (line.tag.empty() ? 0 : line.tag.size() + 2);
        if (keys >= size_t(kTextCol - kKeyCol) || line.what.size() > size_t(kRight - kTextCol)) return false;
    }
    return true;
}
static_assert(linesFit(), "a help line is wider than the help window");

}  // namespace

std::span<const HelpLine> helpLines() { return kLines; }

void showHelp(Editor& ed) {
    SavedArea saved(ed, kTop, kLeft, kBottom, kRight);
    WaitingFor waiting(ed, "Help: keys of the editor");
    platform::Screen& s = ed.screen();
    s.setcursor(0);
    s.setcolor(kFrameColour);
    ed.PUSHMSG("PgDn, PgUp: turn the page  Esc: close the help");
    library::GTWINBOX(ed.lib(), kTop, kLeft, kBottom, kRight, kFrameColour, "Help: keys of the editor");
    // The blank is 74 characters wide, covering columns 3 to 76 inside the frame. It wipes the
    // previous page's text from each row before the new line is drawn.
    const std::string blank(size_t(kRight - kKeyCol - 1), ' ');
    for (int page = 0;;) {
        for (int i = 0; i < kPageLines; ++i) {
            const int row = kTop + 2 + i;
            s.say(row, kKeyCol, blank, kTextColour);
            const size_t at = size_t(page * kPageLines + i);
            // Rows past the end of the table on the last page stay blank, so nothing from the
            // earlier page is left on them.
            if (at >= kLines.size()) continue;
            const HelpLine& line = kLines[at];
            const std::string keys =
                line.tag.empty() ? std::string(line.keys) : std::string(line.tag) + ": " + std::string(line.keys);
            s.say(row, kKeyCol, keys, kKeyColour);
            s.say(row, kTextCol, line.what, kTextColour);
        }
        // The footer offers PgDn or PgUp only when such a page exists.
        const std::string footer = "Page " + std::to_string(page + 1) + " of " + std::to_string(kPages) +
                                   (page + 1 < kPages ? "  PgDn: next page" : "") +
                                   (page > 0 ? "  PgUp: previous page" : "");
        s.say(kBottom - 1, kKeyCol, blank, kTextColour);
        s.say(kBottom - 1, kKeyCol, footer, kKeyColour);
        const int key = ed.OWNINKEY(0);
        // Esc, F1 or Enter closes the window; any other key leaves the page as it is.
        if (key == platform::kEsc || key == platform::kF1 || key == platform::kEnter) break;
        // Paging stops at the first and last page instead of wrapping round.
        if (key == platform::kPgDn && page + 1 < kPages) ++page;
        if (key == platform::kPgUp && page > 0) --page;
    }
    // Pops the status message pushed before the loop.
    ed.POPMSG();
}

}  // namespace editor
