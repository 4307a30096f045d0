// The entity queue browser: one line per entity, in queue order; Enter
// edits the highlighted entity, Ins inserts a placeholder before it, Del
// removes it, Esc closes. The lines are those of `velksd list`
// (designio::queueLine).
#pragma once

namespace editor {

class Editor;

// Lists the queue until Esc or until it is empty, rebuilding the list from
// its first line after every action.
void QUEUE(Editor& ed);

// The pick list's user function: acts on the last key in mode 3 and gives
// 0 (close the list) after an action or Esc, otherwise 2 (go on).
int USERQUEUE(Editor& ed, int nMode, int nItem, int nListRow);

// Opens the form of the entity at `nItem` with its values (a Read or an
// unknown kind: a message instead).
void editEntity(Editor& ed, int nItem);

}  // namespace editor
