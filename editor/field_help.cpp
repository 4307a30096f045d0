/*
 * Looks up the help of an entity form's field by name in a fixed table and shows it in a box until
 * a key. fieldHelp scans the table and gives a copy of the first entry with that name.
 * showFieldHelp saves the area the box covers and marks the box as waiting for the host. It then
 * pushes a status message, draws three labelled lines and waits with no time limit. Both guards
 * end when the function returns.
 */
#include "editor/field_help.h"

#include <array>
#include <string>

#include "designio/footprint.h"
#include "editor/editor.h"
#include "editor/saved_area.h"
#include "library/widgets.h"
#include "platform/screen.h"

namespace editor {
namespace {

// The rows and columns of the design area, as the help writes them.
const std::string kRows = "0.." + std::to_string(designio::kLastRow);
// The Values text of the position fields: "0.." followed by the last design row or column number.
const std::string kColumns = "0.." + std::to_string(designio::kLastColumn);

// Each entry is matched by the form's field name; a field not listed here gets no help. The ranges
// of Row 2 and Column 2 start at Row 1 and Column 1, not at 0.
const std::array kHelp = {
    FieldHelp{"nY1", "Row 1", "the top row of the box or line", kRows, "5"},
    FieldHelp{"nX1", "Column 1", "the left column of the box or line", kColumns, "10"},
    FieldHelp{"nY2", "Row 2", "the bottom row of the box or line", "Row 1.." + std::to_string(designio::kLastRow),
              "12"},
    FieldHelp{"nX2", "Column 2", "the right column of the box or line",
              "Column 1.." + std::to_string(designio::kLastColumn), "60"},
    FieldHelp{"nY", "Row", "the row the text starts on", kRows, "3"},
    FieldHelp{"nX", "Column", "the column the text starts at", kColumns, "8"},
    FieldHelp{"cText", "Text", "a character expression the Say shows", "a string, or strings and names joined by +",
              "\"Name: \" + cName"},
    FieldHelp{"cColor", "Color", "a Clipper colour string: standard, enhanced pairs",
              "N B G BG R RB GR W or 0..15, + bright, * bright back; F2 picks", "W+/B,N/W"},
    FieldHelp{"cVar", "Name", "the variable the Get edits, or a table field", "an identifier or FIELD->NAME", "cCity"},
    FieldHelp{"cType", "Type", "the variable's type", "C text, D date, L logical, M memo, N number", "C"},
    FieldHelp{"nSize", "Size", "the width of a C, M or N variable", "1..99999 (0 for N: ten digits)", "30"},
    FieldHelp{"cPicture", "Picture", "the Get's PICTURE: functions and a mask", "@! @S20 @K ..., 9 A X ! N Y", "@!"},
    FieldHelp{"cWhen", "When", "a logical expression; the field is skipped while false", "any logical expression",
              "!Empty(cName)"},
    FieldHelp{"cValid", "Valid", "a logical expression; the field cannot be left while false", "any logical expression",
              "nAge > 0"},
};

// Labels start at column 4 (kLeft + 2) and texts at column 13 (kLeft + 11). Each text is cut to 77
// - 2 - 13 = 62 characters, so it ends at column 74, inside the right edge at 77. The three lines
// use rows 5 to 7, above the bottom edge at 9.
constexpr int kTop = 3, kLeft = 2, kBottom = 9, kRight = 77;
constexpr std::string_view kColour = "W+/B";
constexpr std::string_view kLabelColour = "GR+/B";

}  // namespace

// A linear scan that stops at the first entry with the name; the entry is returned as a copy.
std::optional<FieldHelp> fieldHelp(std::string_view field) {
    for (const FieldHelp& help : kHelp)
        if (help.field == field) return help;
    return std::nullopt;
}

void showFieldHelp(Editor& ed, std::string_view field) {
    const std::optional<FieldHelp> help = fieldHelp(field);
    if (!help) return;
    const std::string title = "Help: " + std::string(help->title);
    // The guards end in reverse order: the waiting state is popped first, then the saved area is
    // put back.
    SavedArea saved(ed, kTop, kLeft, kBottom, kRight);
    WaitingFor waiting(ed, title);
    platform::Screen& s = ed.screen();
    s.setcursor(0);
    ed.PUSHMSG("Press any key");
    library::GTWINBOX(ed.lib(), kTop, kLeft, kBottom, kRight, kColour, title);
    const std::pair<std::string_view, std::string_view> lines[] = {
        {"Holds  :", help->holds}, {"Values :", help->allowed}, {"Example:", help->example}};
    int row = kTop + 2;
    for (const auto& [label, text] : lines) {
        s.say(row, kLeft + 2, label, kLabelColour);
        s.say(row, kLeft + 11, text.substr(0, size_t(kRight - kLeft - 13)), kColour);
        ++row;
    }
    // No time limit (0); the key only closes the box and is not used. The screen saver can still
    // start during the wait.
    ed.OWNINKEY(0);
    ed.POPMSG();
}

}  // namespace editor
