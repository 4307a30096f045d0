// A screen as text for a terminal: UTF-8 characters with ANSI (SGR) colour
// escapes, so that `cat FILE` shows it.
#pragma once

#include <string>

#include "host/screen_reader.h"

namespace host {

// The SGR parameters of colour number `colour` (0..15: blue 1, green 2, red 4,
// bright 8) as foreground ("30".."37", "90".."97") or background ("40".."47",
// "100".."107").
std::string sgrColour(uint8_t colour, bool background);

// Rows firstRow .. firstRow + rowCount - 1 of `screen` (clipped to it), every
// cell as its Unicode character (cp437ToUnicode) in its colours, a colour
// escape wherever the colours change, and each line ended by a reset and
// '\n'; a blank (00h, 20h, FFh) on the same background changes nothing. An
// unknown cell is U+FFFD in the terminal's own colours. Lines keep
// their trailing blanks, whose background is part of the screen.
std::string ansiText(const ScreenText& screen, int firstRow, int rowCount);

}  // namespace host
