// What a window of the designer takes over and gives back when it closes:
// the screen cells under it, the current colour and the cursor shape.
#pragma once

#include <string>
#include <string_view>

#include "editor/editor.h"
#include "platform/screen.h"
#include "terminal/graphics_terminal.h"

namespace editor {

class SavedArea {
public:
    // Saves the cells of the rectangle, the colour and the cursor shape.
    SavedArea(Editor& ed, int top, int left, int bottom, int right)
        : ed_(ed),
          top_(top),
          left_(left),
          bottom_(bottom),
          right_(right),
          cells_(ed.gt().SAVESCREEN(top, left, bottom, right)),
          colour_(ed.screen().setcolor()),
          cursor_(ed.screen().setcursor()) {}
    SavedArea(const SavedArea&) = delete;
    SavedArea& operator=(const SavedArea&) = delete;
    // Puts back the cursor shape, the colour and the cells.
    ~SavedArea() {
        ed_.screen().setcursor(cursor_);
        ed_.screen().setcolor(colour_);
        ed_.gt().RESTSCREEN(top_, left_, bottom_, right_, cells_);
    }

private:
    Editor& ed_;
    int top_, left_, bottom_, right_;
    std::string cells_;
    std::string colour_;
    int cursor_;
};

}  // namespace editor
