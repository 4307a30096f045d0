// The pencil: a small drawn pencil over one cell, removed by putting the
// saved cell back.
#include "editor/editor.h"
#include "terminal/graphics_terminal.h"

namespace editor {

void Editor::MYPENCIL(int nRow, int nCol, bool lShow) {
    terminal::GraphicsTerminal& g = gt();
    // The pixels drawn here do not hide the mouse pointer themselves.
    terminal::MouseHidden hidden(g.mouse());
    if (!lShow) {
        if (state.cPencilSave) g.RESTSCREEN(nRow, nCol, nRow, nCol, *state.cPencilSave);
        state.cPencilSave.reset();
        return;
    }
    state.cPencilSave = g.SAVESCREEN(nRow, nCol, nRow, nCol);
    const uint16_t y = uint16_t(nRow * 16), x = uint16_t(nCol * 8);
    g.VESASETARE(y + 2, x, y + 13, x + 6, 8);
    g.VESASETARE(y + 3, x + 1, y + 12, x + 5, 7);
    g.VESASETARE(y + 4, x + 2, y + 11, x + 4, 15);
    g.VESALINE(y + 2, x, y + 13, x + 6, 14);
    g.VESALINE(y + 2, x + 6, y + 13, x, 14);
}

}  // namespace editor
