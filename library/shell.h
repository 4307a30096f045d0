// Small utilities: a command shell for the user, a screen filled with a
// repeated pattern, a box in a colour specification, the character in a
// screen cell.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace library {

class Library;

// DOSSHELL: the user's shell (the SHELL variable, /bin/sh when it is unset or
// empty) on the terminal that started the program, with no arguments; it
// returns when the user leaves the shell. With no terminal (standard input
// not a tty) it returns at once and says why on standard error. Returns the
// shell's exit status, -1 when it did not run.
int DOSSHELL(Library& lib);

// SCREEN: fills every row with cPattern as one stream that runs on from the
// end of each row to the start of the next, in cColor (the current colour
// when absent). An empty pattern fills nothing.
void SCREEN(Library& lib, std::string_view cPattern, std::optional<std::string_view> cColor = std::nullopt);

// NEWBOX: OTHERBOX with the attribute number of cColor as its eleventh
// argument; the box and its colour are OTHERBOX's.
struct NewBoxArgs {
    std::optional<int> nTop, nLeft, nBottom, nRight;
    std::string cTitle;
    std::string cFrame;
    bool lShadow = false;
    std::optional<std::string> cColor;
    std::optional<int> nSteps;
    std::optional<int> nDelay;
};
void NEWBOX(Library& lib, const NewBoxArgs& box);

// GETCHAR: the character in the cell (nRow, nCol), read back from the
// screen; a blank outside the screen.
std::string GETCHAR(Library& lib, int nRow, int nCol);

}  // namespace library
