// ACHOICE: a pick list over a screen window.
//
// Up, Down, PgUp, PgDn, Home, End, Ctrl+PgUp, Ctrl+PgDn, Ctrl+Home and
// Ctrl+End move the highlight over the selectable items. PgDn moves it down
// by the window's rows less one plus the bar's row in the window, PgUp up
// by the rows less one plus the rows below the bar; both keep the bar on
// its screen row. Items that cannot be chosen still scroll into view.
// Without a user function, Enter chooses, Esc, Left and Right leave with 0
// and a letter moves to the next item starting with it. With one, Home,
// End and every other key are handed to it in mode 3; it is also called in
// mode 0 when the keyboard runs empty, 1 and 2 when a move runs into the
// top or the bottom, and 4 (item 0, row -1) when no item can be chosen.
// The list ends at the first empty item. On return the current item shows
// in the standard colour.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Runtime;

enum AchoiceMode : int { kAcIdle = 0, kAcHitTop = 1, kAcHitBottom = 2, kAcException = 3, kAcNoItem = 4 };
enum AchoiceAction : int { kAcAbort = 0, kAcSelect = 1, kAcContinue = 2, kAcGoto = 3 };

// Told the mode, the current item (1-based) and its row in the window
// (0-based); returns an AchoiceAction: 0 leave with 0, 1 choose the current
// item, 2 go on, 3 go to the next item starting with the last key.
using AchoiceUser = std::function<int(int mode, int item, int row)>;

// The screen cell (row, column) under the mouse pointer, asked when the left
// button goes down (kMouseLeftDown). A click on a selectable item of the
// window chooses it at once; a click elsewhere is ignored.
using AchoicePointer = std::function<std::pair<int, int>()>;

// Returns the chosen item number (1-based), or 0. Items show in the standard
// colour, the highlighted one in the enhanced colour and items that cannot
// be chosen in the unselected colour. `selectable` may be shorter than the
// items; missing entries are selectable.
int achoice(Runtime& rt, int top, int left, int bottom, int right, const std::vector<std::string>& items,
            const std::vector<bool>& selectable = {}, const AchoiceUser& user = {},
            std::optional<int> initial = std::nullopt, std::optional<int> windowRow = std::nullopt,
            const AchoicePointer& pointer = {});

}  // namespace platform
