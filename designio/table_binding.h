// Say/Gets bound to the fields of a table: a bound Say/Get's name is
// FIELD->NAME, so its GET edits the field of the current record of the work
// area the calling program opened. The generated code declares nothing for
// it. Type, size and picture come from the field.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "designio/check.h"
#include "designio/entity.h"
#include "platform/table.h"

namespace designio {

inline constexpr std::string_view kFieldAlias = "FIELD->";
// The longest field name a table holds.
inline constexpr size_t kFieldNameWidth = 10;

// The field a bound name names ("FIELD->NAME", "field->Name"), in upper
// case; nothing for any other name, or when what follows the alias is no
// field name of at most 10 characters.
std::optional<std::string> boundField(std::string_view name);
// Whether `name` starts with the alias (bound, or meant to be).
bool startsWithAlias(std::string_view name);
// "FIELD->" + the field's name.
std::string boundName(std::string_view field);

// The picture of a bound field's GET in `room` columns: C "@S<room>" when
// the field is wider than the room, otherwise none; N a template of nines
// with the point ("99999.99" for N 8,2); M "@S<room>"; D and L none.
std::string fieldPicture(const platform::TableField& field, long room);
// The columns a bound field's GET takes in `room` columns.
long fieldColumns(const platform::TableField& field, long room);
// The Say/Get record's size for a field: C and N the field's length, M the
// columns it shows in, D and L 0.
long fieldSize(const platform::TableField& field, long room);

// A field name as a label: "BALANCE" -> "Balance", "CUST_NAME" -> "Cust name".
std::string fieldLabel(std::string_view name);

// A Say/Get at (y, x) saying `label` (a string literal is made of it) and
// bound to `field`, its GET in at most `room` columns.
Entity boundSayGet(int y, int x, std::string_view label, const platform::TableField& field, long room);

// The bound Say/Gets of the design checked against the table: a field the
// table lacks is an error; a type, width or decimals that disagree with it
// is a warning.
std::vector<Finding> checkAgainstTable(const EntityQueue& queue, const platform::TableStructure& table);

}  // namespace designio
