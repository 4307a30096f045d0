/*
 * Clamps box corners to the screen and pads or cuts the frame to nine bytes before the back-end's
 * paintBox draws the box.
 */
#include "platform/terminal.h"

#include <string>

namespace platform {

bool clampBox(int& top, int& left, int& bottom, int& right, int maxRow, int maxCol) {
    // A corner below 0 or past the edge becomes the edge: a top of -1 with maxRow 24 gives 24.
    const auto clamp = [](int v, int max) { return v < 0 || v > max ? max : v; };
    top = clamp(top, maxRow);
    bottom = clamp(bottom, maxRow);
    left = clamp(left, maxCol);
    right = clamp(right, maxCol);
    return top <= bottom && left <= right;
}

void Terminal::drawBox(int top, int left, int bottom, int right, std::string_view frame) {
    if (!clampBox(top, left, bottom, right, maxRow(), maxCol())) return;
    std::string nine(frame.substr(0, 9));
    nine.resize(9, ' ');
    paintBox(top, left, bottom, right, nine);
}

}  // namespace platform
