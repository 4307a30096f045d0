/*
 * Lists a table's fields for F6 and places the chosen one as a bound Say/Get. pickTableField gets
 * a table name (the known one, or asked for in a small form), reads its structure and remembers
 * the name where the design keeps it. It then shows tableFieldLines in an achoice list and appends
 * the field's Say/Get at the pencil when it fits before the last column. boundFieldNote reads the
 * same structure to describe a bound name for the Say/Get form. Each window is drawn inside its
 * own scope with a SavedArea.
 */
#include "editor/table_fields.h"

#include <algorithm>

#include "designio/config.h"
#include "designio/footprint.h"
#include "designio/table_binding.h"
#include "editor/editor.h"
#include "editor/mouse.h"
#include "editor/saved_area.h"
#include "library/widgets.h"
#include "platform/achoice.h"
#include "platform/form.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "platform/strings.h"

namespace editor {

namespace {

constexpr std::string_view kColour = "W+/B";
constexpr std::string_view kTitle = "Table Fields";
constexpr char kMark = '\xFB';  // √
constexpr int kShowCursor = 1;

// The table the design names: a text design's own, else what this run was
// told, else TABLE=; "" for none.
std::string knownTable(const Editor& ed) {
    if (!ed.state.info.table.empty()) return ed.state.info.table;
    // value_or evaluates tableSetting even when cTable holds a name, and a cTable holding an empty
    // string is returned as it is rather than replaced by TABLE=.
    return ed.state.cTable.value_or(designio::tableSetting(ed.state.hIni));
}

// The table's name: the one the design names, else asked for.
std::optional<std::string> tableName(Editor& ed) {
    if (std::string known = knownTable(ed); !known.empty()) return known;
    // The 40-character blank buffer gives the GET its width; the blanks left over are trimmed when
    // the name is returned.
    std::string name = platform::space(40);
    {
        SavedArea saved(ed, 12, 14, 16, 66);
        ed.screen().setcolor(kColour);
        ed.screen().setcursor(kShowCursor);
        library::GTWINBOX(ed.lib(), 12, 14, 16, 66, kColour, kTitle);
        ed.screen().say(14, 16, "Table:");
        platform::GetList list;
        platform::addGet(ed.rt(), list, 14, 23, platform::GetVar(name), "cTable", "@!");
        platform::readmodal(ed.rt(), list);
    }
    // Esc, or a name left blank, gives nothing, so F6 places nothing.
    if (ed.rt().keyboard().lastkey() == platform::kEsc || platform::blank(name)) return std::nullopt;
    return platform::alltrim(name);
}

}  // namespace

std::vector<std::string> tableFieldLines(const platform::TableStructure& table, const designio::EntityQueue& queue) {
    std::vector<std::string> lines;
    for (const platform::TableField& f : table.fields) {
        // A field counts as placed when the trimmed variable of any Say/Get binds to it;
        // boundField gives an optional, so a plain variable compares unequal to every field name.
        const bool placed = std::any_of(queue.begin(), queue.end(), [&](const designio::Entity& e) {
            return e.nKind == designio::EntityKind::SayGet &&
                   designio::boundField(platform::alltrim(e.cVar())) == f.name;
        });
        // For example, BALANCE of type N, length 8 and 2 decimals, not yet placed, gives "
        // BALANCE    N     8,2", which is then padded to 26 characters.
        std::string line = std::string(1, placed ? kMark : ' ') + " " + platform::padr(f.name, 10) + " " + f.type +
                           platform::padl(std::to_string(f.length), 6);
        if (f.decimals > 0) line += "," + std::to_string(f.decimals);
        lines.push_back(platform::padr(line, 26));
    }
    return lines;
}

std::string boundFieldNote(Editor& ed, std::string_view cVar) {
    // Only a name that boundField recognises gets a note; a plain variable gives "".
    const std::optional<std::string> field = designio::boundField(platform::alltrim(cVar));
    if (!field) return {};
    const std::string table = knownTable(ed);
    if (table.empty()) return "bound to the field " + *field;
    const platform::Result<platform::TableStructure> structure = platform::readTableStructure(ed.files(), table);
    // A table that cannot be read gets the same note as no table at all: only the field's name.
    if (!structure) return "bound to the field " + *field;
    const platform::TableField* f = structure->field(*field);
    if (!f) return *field + ": not in " + table;
    std::string note = *field + ": " + f->type + " " + std::to_string(f->length);
    if (f->decimals > 0) note += "," + std::to_string(f->decimals);
    return note + " in " + table;
}

bool pickTableField(Editor& ed, int row, int col) {
    const std::optional<std::string> name = tableName(ed);
    if (!name) return false;
    const platform::Result<platform::TableStructure> structure = platform::readTableStructure(ed.files(), *name);
    if (!structure) {
        const platform::FileResult& read = structure.failure();
        // BadContent means the file was read but is no table; any other failure shows the file
        // error's reason.
        const std::string why = read.error == platform::FileError::BadContent
                                    ? *name + " is not a table (" + read.detail + ")"
                                    : *name + ": " + read.reason();
        ed.SHOWMSG(why, kTitle);
        // A name that is no table is asked for again next time.
        ed.state.cTable.reset();
        return false;
    }
    const platform::TableStructure& table = *structure;
    // Known from now on: a text design keeps it in its header (written with
    // the design), a binary one in velksd.ini (written at exit).
    if (ed.state.textDesign) {
        ed.state.info.table = *name;
    } else {
        // TABLE= is written only when this run has no table yet, so a binary design that already
        // holds cTable leaves the ini setting alone.
        if (!ed.state.cTable) designio::setTableSetting(ed.state.hIni, *name);
        ed.state.cTable = *name;
    }

    const std::vector<std::string> lines = tableFieldLines(table, ed.state.aQueue);
    std::vector<bool> selectable;
    // One flag per field, in the same order as lines, so a field whose offered() is false is shown
    // but cannot be chosen.
    for (const platform::TableField& f : table.fields) selectable.push_back(f.offered());
    int chosen = 0;
    {
        // The window grows with the list but stops at row 24: 5 fields give a bottom of 12, while
        // 30 fields give 24, leaving rows 7 to 23 for the list.
        const int bottom = std::min(24, 7 + int(lines.size()));
        SavedArea saved(ed, 5, 25, bottom, 55);
        ed.screen().setcolor(kColour);
        library::GTWINBOX(ed.lib(), 5, 25, bottom, 55, kColour, kTitle);
        chosen = platform::achoice(ed.rt(), 7, 27, bottom - 1, 53, lines, selectable, {}, std::nullopt, std::nullopt,
                                   [&ed] { return pointerCell(ed); });
    }
    // achoice gives the 1-based line chosen, so a value below 1 places nothing and the index below
    // is chosen minus one.
    if (chosen < 1) return false;

    const platform::TableField& field = table.fields[size_t(chosen - 1)];
    const std::string label = designio::fieldLabel(field.name);
    // The GET starts one column past the label, and room counts the columns from there to
    // kLastColumn inclusive; for example col 10 with a 5-character label puts the GET at 16,
    // leaving kLastColumn − 15 columns.
    const int getColumn = col + int(label.size()) + 1;
    const long room = designio::kLastColumn - getColumn + 1;
    // Character and memo fields fit with a single column; any other type needs the width
    // fieldColumns gives for it within room.
    const long least = field.type == 'C' || field.type == 'M' ? 1 : designio::fieldColumns(field, room);
    if (room < least) {
        ed.SHOWMSG("The field " + field.name + " does not fit at the pencil", kTitle);
        return false;
    }
    ed.state.aQueue.append(designio::boundSayGet(row, col, label, field, room));
    return true;
}

}  // namespace editor
