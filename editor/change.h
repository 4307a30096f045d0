// How the editor changes the entity queue: a kind's form opened with a
// record's values, and the change step that records the change in the undo
// history and redraws the design.
#pragma once

#include <functional>
#include <string>

#include "designio/entity.h"

namespace editor {

class Editor;

// Opens the form of `seed`'s kind filled with its values. nPos -1: a new
// entity, appended when the user confirms; otherwise the record at nPos is
// replaced. A Read is only asked for when new (a message otherwise); a kind
// outside 1..9 opens nothing when new and shows a message otherwise.
void openForm(Editor& ed, const designio::Entity& seed, long nPos);

// Runs `edit` as one change of the queue: recorded in the undo history as
// `what` (empty: a name made from the change), then the design redrawn.
void change(Editor& ed, const std::function<void()>& edit, std::string what = {});

// Records the change from `before` to the queue as it stands; when the
// oldest changes had to go to keep the history within its memory, the
// status line's note says so ("Undo full: 2 oldest changes dropped").
void recordChange(Editor& ed, const designio::EntityQueue& before, std::string what = {});

}  // namespace editor
