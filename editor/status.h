// The status line's note beside the ready message: what the last undo or
// redo did, or else the entity under the pencil, so a user knows what F3,
// F4, Del and a double click will act on.
#pragma once

#include <string>

#include "designio/entity.h"

namespace editor {

class Editor;
struct Pencil;

// Where the note goes on the status line and how wide it is.
inline constexpr int kNoteCol = 34;
inline constexpr size_t kNoteWidth = 39;

// "Say: Name:", "Say/Get cCode: Code :", "Double Box 2,5 to 10,60".
std::string nameOf(const designio::Entity& e);

// Writes the note (the pending one, else the entity under the pencil, else
// blanks) at (29, kNoteCol) in the status line's colour.
void showNote(Editor& ed, const Pencil& pencil);

}  // namespace editor
