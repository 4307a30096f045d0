// The mouse in the editor: a click puts the pencil on a cell, a drag over
// empty cells opens the New Entity menu with the rectangle filled in, a drag
// on an entity moves it, a double click edits it; in the queue browser a
// click moves the highlight and a double click edits.
#pragma once

#include <cstdint>
#include <utility>

namespace editor {

class Editor;
struct Pencil;

// Seconds within which a second click on the same cell is a double click.
inline constexpr double kDoubleClickSeconds = 0.5;

// The mouse driver's pointer: pixel position and buttons held.
struct Pointer {
    int x = 0, y = 0;
    unsigned buttons = 0;
};
Pointer readPointer(Editor& ed);
// The shift keys held now, as the keyboard BIOS's flag byte gives them.
uint8_t shiftKeys(Editor& ed);
// The screen cell (row, column) under the pointer, as the pick lists ask.
std::pair<int, int> pointerCell(Editor& ed);

// Called while the editor waits for a key: once the mouse has moved or a
// button was pressed, the terminal's pointer is shown where the mouse is.
void watchPointer(Editor& ed);

// The left button went down in the editor loop: follows the mouse until the
// button is released (Esc puts back what the drag changed). With Shift held
// the drag draws a rectangle whose entities become the selection; with Ctrl
// held a click adds the entity to the selection or takes it out; a drag of a
// selected entity moves the whole selection; a click elsewhere drops it.
void leftPress(Editor& ed, Pencil& pencil);

// The left button went down in the queue browser whose highlight is on
// `nItem`, on window row `nListRow`: the pick list's action for it.
int browserPress(Editor& ed, int nItem, int nListRow);

}  // namespace editor
