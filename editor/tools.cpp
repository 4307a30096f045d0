/*
 * Routes the keys the editor adds to its loop. actOnToolKey maps typed control letters to their
 * Alt keys with editingKey, then gives the selection first claim on the key, then sends what is
 * left to the tool for that key. Undo and redo are handled here, against the editor's history and
 * queue.
 */
#include "editor/tools.h"

#include "editor/clipboard.h"
#include "editor/editor.h"
#include "editor/file_menu.h"
#include "editor/find.h"
#include "editor/help.h"
#include "editor/mouse.h"
#include "editor/move.h"
#include "editor/read_order_view.h"
#include "editor/order.h"
#include "editor/selection.h"
#include "platform/keys.h"
#include "platform/runtime.h"

namespace editor {

int editingKey(Editor& ed, int key) {
    // The last keystroke decides: when it was no typed character, the code came from another key
    // that gives the same code, and it is returned untouched.
    if (!platform::typedCharacter(ed.rt().keyboard().lastKeystroke())) return key;
    switch (key) {
    case platform::kCtrlA: return platform::kAltA;
    case platform::kCtrlC: return platform::kAltC;
    case platform::kCtrlX: return platform::kAltX;
    case platform::kCtrlV: return platform::kAltV;
    default: return key;
    }
}

bool actOnToolKey(Editor& ed, int key, Pencil& pencil) {
    // Ctrl+Left shares Ctrl+Z's code; only the typed control character undoes.
    if (key == platform::kCtrlZ && !platform::typedCharacter(ed.rt().keyboard().lastKeystroke())) return false;
    key = editingKey(ed, key);
    // The selection goes first, so while entities are selected F5, Del, Alt+C and the rest act on
    // them, and the cases below run only when there is no selection or for other keys.
    if (actOnSelection(ed, key, pencil)) return true;
    switch (key) {
    case platform::kF1: showHelp(ed); return true;
    case platform::kF3: takeEntity(ed, pencil, false); return true;
    case platform::kF4: takeEntity(ed, pencil, true); return true;
    case platform::kF5: markBlock(ed, pencil); return true;
    case platform::kF7: showReadOrder(ed, pencil); return true;
    case platform::kDel: deleteEntity(ed, pencil); return true;
    case platform::kAltF: findEntity(ed, pencil); return true;
    case platform::kAltN: NEWDESIGN(ed); return true;
    case platform::kAltA: selectAll(ed); return true;
    // Reached only when actOnSelection declined Alt+L, which by its contract means nothing is
    // selected.
    case platform::kAltL: ed.note("Nothing selected to line up"); return true;
    case platform::kAltPgUp: moveInOrder(ed, pencil, true); return true;
    case platform::kAltPgDn: moveInOrder(ed, pencil, false); return true;
    case platform::kAltC: copyToClipboard(ed, pencil, false); return true;
    case platform::kAltX: copyToClipboard(ed, pencil, true); return true;
    case platform::kAltV: pasteFromClipboard(ed, pencil); return true;
    case platform::kCtrlZ:
    case platform::kCtrlY: {
        const bool undo = key == platform::kCtrlZ;
        const std::optional<std::string> what =
            undo ? ed.history().undo(ed.state.aQueue) : ed.history().redo(ed.state.aQueue);
        if (!what) {
            ed.note(undo ? "Nothing to undo" : "Nothing to redo");
            return true;
        }
        ed.note((undo ? "Undone: " : "Redone: ") + *what);
        // After undo or redo, queue positions may name other entities, so the selection is dropped
        // and the design is drawn again.
        ed.selection().clear();
        ed.DRAWENTITY();
        return true;
    }
    case platform::kMouseLeftDown: leftPress(ed, pencil); return true;
    default: return false;
    }
}

}  // namespace editor
