// MEMOEDIT: text shown and edited in a screen window. Lines longer than the
// line length wrap at a blank; editing, a row is full one character before
// the line length, so that typing at the right edge wraps.
//
// Moves: arrows, PgUp, PgDn, Home, End (after the screen row's last
// character), Ctrl+Left and Ctrl+Right (words), Ctrl+PgUp and Ctrl+Home
// (start of the text), Ctrl+PgDn (end of the text). The cursor keeps its
// column on Up and Down, also past the end of a row. Read-only, Down goes to
// the window's bottom row and one further, so the text scrolls from the
// first key (Up likewise from the top row). Right moves to the window's
// edge, then scrolls the window sideways, up to the line length. Read-only,
// End scrolls the window sideways only until the row's last character is
// at its right edge, the cursor shown there.
// Editing, when on: typed characters (insert mode with Ins), Enter splits
// the line, Backspace, Del, Ctrl+T (word), Ctrl+Y (line), Tab (blanks to the
// next tab stop). Ctrl+W ends and returns the text, with a soft line end
// (bytes 141 and 10) at every wrap: edited, its lines ending in CR LF;
// read-only, its line ends as they were. Esc ends and returns the text
// unchanged, after changes and with the score board on only when the
// question "Abort Edit? (Y/N)" is answered Y.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Runtime;

std::string memoedit(Runtime& rt, std::string_view text, int top, int left, int bottom, int right, bool edit = true,
                     std::optional<int> lineLength = std::nullopt, int tabSize = 4);

}  // namespace platform
