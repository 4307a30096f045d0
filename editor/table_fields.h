// F6: the fields of a table in a pick list. The table is asked for once and
// kept by TABLE= in velksd.ini; Enter places the chosen field's Say/Get
// (its label, then its GET bound as FIELD->NAME) at the pencil. Fields
// already on the screen are marked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "designio/entity.h"
#include "platform/table.h"

namespace editor {

class Editor;

// The pick list's line of each field: a mark for a field the design binds
// already, its name, type and width ("√ NAME       C   25").
std::vector<std::string> tableFieldLines(const platform::TableStructure& table, const designio::EntityQueue& queue);

// F6 with the pencil on design row `row`, column `col`. True when a field
// was placed.
bool pickTableField(Editor& ed, int row, int col);

// What the Say/Get form says of a bound name: the field's type and width in
// the design's table ("BALANCE: N 8,2 in CUSTOMER.DBF"), that it is not
// there, or only the field when no table is named; "" for a variable.
std::string boundFieldNote(Editor& ed, std::string_view cVar);

}  // namespace editor
