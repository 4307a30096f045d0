// What the editor keeps beyond its module-level state: the undo history,
// the recovery file, the mouse's recent clicks and the note shown on the
// status line; and the
// keys and mouse actions the editor adds to its loop.
#pragma once

#include <optional>
#include <string>

#include "editor/recovery.h"
#include "editor/selection.h"
#include "editor/undo.h"

namespace editor {

class Editor;
struct Pencil;

struct MouseState {
    bool pointerShown = false;                     // the terminal's pointer is drawn
    std::optional<std::pair<int, int>> firstSeen;  // where the pointer was when first looked at
    // The last click, for a double click: clock seconds and screen cell.
    double lastClick = -1;
    int lastRow = -1, lastCol = -1;
    // Where the queue browser's highlight goes when the list is shown again
    // after a click: the item and its row in the window.
    std::optional<int> browserItem, browserRow;
};

// Find: the last text asked for and the queue position it was last found at.
struct LastFind {
    std::string text;
    size_t position = 0;
};

struct Tools {
    History history;
    Recovery recovery;
    MouseState mouse;
    Selection selection;
    std::string note;  // on the status line until the next key
    LastFind lastFind;
};

// `key` with the typed Ctrl+A, Ctrl+C, Ctrl+X and Ctrl+V as Alt+A, Alt+C,
// Alt+X and Alt+V; Home, PgDn, Down and Ins, which give the same codes, and
// every other key as they are.
int editingKey(Editor& ed, int key);

// Acts on a key the editor adds (F1, F3, F4, F5, F7, Del, Ctrl+Z, Ctrl+Y, the
// Alt and Ctrl letters, Esc with a selection, the left mouse button); false
// when `key` is none of them.
bool actOnToolKey(Editor& ed, int key, Pencil& pencil);

}  // namespace editor
