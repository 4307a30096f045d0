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
    HelpLine{"editor", "", "F7", "READ order: + / - move a field, S by position"},
    HelpLine{"editor", "", "Del", "delete the entity under the pencil (Y/N)"},
    HelpLine{"editor", "", "Ctrl+Z, Ctrl+Y", "undo / redo a change of the design"},
    HelpLine{"editor", "", "F10", "entity queue browser"},
    HelpLine{"editor", "", "Esc", "exit to DOS (Y/N)"},
    HelpLine{"editor, moving", "moving", "pencil keys", "move what F3, F4 or F5 took"},
    HelpLine{"editor, moving", "moving", "Enter / Esc", "drop it there / put it back"},
    HelpLine{"editor, moving a block", "block", "F4 / Del", "copy the block / delete it (Y/N)"},
    HelpLine{"editor, mouse", "mouse", "click", "put the pencil on the cell"},
    HelpLine{"editor, mouse", "mouse", "double click", "edit the entity in its form"},
    HelpLine{"editor, mouse", "mouse", "drag an entity", "move it; it drops where the button comes up"},
    HelpLine{"editor, mouse", "mouse", "drag on empty cells", "New Entity with the rectangle filled in"},
    HelpLine{"queue browser", "browser", "click / double click", "move the highlight / edit the entity"},
};

constexpr int kTop = 2, kLeft = 1, kRight = 78;
constexpr int kBottom = kTop + int(kLines.size()) + 3;
constexpr std::string_view kFrameColour = "W+/B";
constexpr std::string_view kKeyColour = "GR+/B";
constexpr std::string_view kTextColour = "W+/B";
constexpr int kKeyCol = kLeft + 2, kTextCol = kLeft + 33;

}  // namespace

std::span<const HelpLine> helpLines() { return kLines; }

void showHelp(Editor& ed) {
    SavedArea saved(ed, kTop, kLeft, kBottom, kRight);
    WaitingFor waiting(ed, "Help: keys of the editor");
    platform::Screen& s = ed.screen();
    s.setcursor(0);
    s.setcolor(kFrameColour);
    ed.PUSHMSG("Esc closes the help");
    library::GTWINBOX(ed.lib(), kTop, kLeft, kBottom, kRight, kFrameColour, "Help: keys of the editor");
    int row = kTop + 2;
    for (const HelpLine& line : kLines) {
        const std::string keys = line.tag.empty() ? std::string(line.keys)
                                                  : std::string(line.tag) + ": " + std::string(line.keys);
        s.say(row, kKeyCol, keys, kKeyColour);
        s.say(row, kTextCol, line.what, kTextColour);
        ++row;
    }
    for (;;) {
        const int key = ed.OWNINKEY(0);
        if (key == platform::kEsc || key == platform::kF1 || key == platform::kEnter) break;
    }
    ed.POPMSG();
}

}  // namespace editor
