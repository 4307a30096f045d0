// The form system: fields created with __GET, edited modally with
// READMODAL, and the range test RANGECHECK.
//
// Keys: Enter, Down and Tab go to the next field (Enter on the last ends the
// form), Up and Shift+Tab to the previous one; PgUp, PgDn and Ctrl+W end the
// form; Ctrl+Home goes to the first field; Esc ends it with the current
// field's edit undone. In a field: Left, Right, Home, End, Ctrl+Left,
// Ctrl+Right move; Ins toggles insert mode; Backspace, Del, Ctrl+T (word),
// Ctrl+Y (to the end), Ctrl+Backspace (word to the left) delete; Ctrl+U
// undoes. VALID is tested when a field is left by any key but Esc and keeps
// the cursor there while false; WHEN is tested before a field is entered and
// skips it while false. The active field shows in the enhanced colour, the
// others in the unselected colour of the setting they were created in.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/get.h"

namespace platform {

class Runtime;

// A form's fields; a deque so that a field stays where it is as more are added.
using GetList = std::deque<Get>;

// __GET: a field at (row, col) over `var`, shown at once.
Get& addGet(Runtime& rt, GetList& list, int row, int col, GetVar var, std::string name, std::string_view picture = {},
            GetCheck valid = {}, GetCheck when = {});

// Keys the form's owner handles while a field is edited (SET KEY with the
// active field): called with each key before the field sees it; true when
// the key was handled, which the field then never sees. A handler that
// changes the field's variable calls updateBuffer().
using FormKeys = std::function<bool(Get& active, int key)>;

// READMODAL: edits the fields from `position` (1-based, the first by
// default) until the form ends. True when any field's value was changed.
// LASTKEY afterwards gives the key that ended it.
bool readmodal(Runtime& rt, GetList& list, std::optional<int> position = std::nullopt, const FormKeys& keys = {});

// RANGECHECK, for a VALID condition: true when the field was not changed
// during this visit or its value lies within [low, high]. Otherwise, with the
// score board on, shows the range on row 0 until a key is pressed.
bool rangecheck(Runtime& rt, const Get& get, const Value& low, const Value& high);

}  // namespace platform
