// The entity queue browser: one line per entity, in queue order; Enter
// edits the highlighted entity, Ins inserts a placeholder before it, Del
// removes it, Esc closes. The lines are those of `velksd list`
// (designio::queueLine).
#pragma once

namespace editor {

class Editor;

// The browser's window on the screen and the pick list inside it: rows and
// columns, corners included.
inline constexpr int kBrowserTop = 6, kBrowserLeft = 2, kBrowserBottom = 25, kBrowserRight = 77;
inline constexpr int kListTop = kBrowserTop + 2, kListBottom = kBrowserBottom - 1, kListLeft = kBrowserLeft + 1,
                     kListRight = kBrowserRight - 1;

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
