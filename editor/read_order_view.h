// F7: the READ order shown as numbers over the fields, and changed there.
#pragma once

namespace editor {

class Editor;
struct Pencil;

// Shows each Say/Get's place in its READ over its first cell. + moves the
// field under the pencil one place later, - one place earlier, S orders all
// fields by their place on the screen; the pencil keys move the pencil; F7,
// Enter or Esc leave. Each change is one undo step; a move that the rules of
// the queue refuse says why on the status line.
void showReadOrder(Editor& ed, Pencil& pencil);

}  // namespace editor
