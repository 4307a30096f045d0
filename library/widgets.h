// Widgets drawn in pixels over the character cells: a bevelled box, a
// window with a title bar, push buttons, icon frames, bars of a bar chart,
// a one-row field border, and the search for the best VESA mode.
//
// Every drawing operation hides the software mouse cursor first and gives
// it back its visibility at the end. Cell coordinates are rows and columns
// from 0; pixel coordinates are given y first. Frames use fixed palette
// indexes (0 black, 1 blue, 3 cyan, 7 light grey, 8 dark grey, 15 white).
// Coordinates are passed to the pixel functions unchanged: what falls off
// the screen is clipped there.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace library {

class Library;

// A push button: top-left cell and label, as DRAWBUTTOM returns it.
struct Button {
    int nRow = 0;
    int nCol = 0;
    std::string cLabel;
    bool operator==(const Button&) const = default;
};

// A framed icon: pixel corner of a 32 x 32 icon and the icon file's name.
struct Icon {
    int nY = 0;
    int nX = 0;
    std::string cFile;
};

// GTBOX: clears the cells in cColor's background, then draws five nested
// outlines (7, 15, 15, 7, 0 from the outside in) on the rectangle's outer
// pixels. The current colour is left as it was.
void GTBOX(Library& lib, int nTop, int nLeft, int nBottom, int nRight, std::string_view cColor);

// GTWINBOX: GTBOX plus a title bar over the top cell row with a control
// box at its left and cTitle centred on the window's middle column (ROM
// 8 x 8 font, white on blue, not cut to the window).
void GTWINBOX(Library& lib, int nTop, int nLeft, int nBottom, int nRight, std::string_view cColor,
              std::string_view cTitle);

// DRAWBUTTOM: a button of length(cLabel) + 3 cells at (nRow, nCol), raised
// when lUp is true or absent, pressed when false.
Button DRAWBUTTOM(Library& lib, int nRow, int nCol, std::string_view cLabel, std::optional<bool> lUp = std::nullopt);

// PUSHBUTTOM: the button drawn pressed, a wait of 0.2 s or until a key
// (the key is taken and lost), the button drawn raised.
void PUSHBUTTOM(Library& lib, const Button& aButton);

// DRAWICON: a frame around the icon and the icon itself, raised when lUp is
// true or absent, pressed (one pixel down and right) when false.
void DRAWICON(Library& lib, const Icon& aIcon, std::optional<bool> lUp = std::nullopt);

// DRAWBAR: a bar seen at an angle: front nWidth + 1 columns wide from
// nLeftX + 1, rising nHeight pixels from row nBaseY; side and top nDepth
// pixels deep at 45 degrees.
void DRAWBAR(Library& lib, int nBaseY, int nLeftX, int nHeight, int nWidth, int nDepth, int nFrontColour,
             int nSideColour);

// USERBOX: a one-pixel border on the outer pixels of nWidth cells of row
// nRow from nCol: top and left in nTopLeftColour, bottom and right in
// nBottomRightColour.
void USERBOX(Library& lib, int nRow, int nCol, int nWidth, int nTopLeftColour, int nBottomRightColour);

// SEARCHMODE: sets the VESA modes 105h, 103h, 101h, 100h in turn and gives
// 3, 2, 1 or 0 for the first that reads back as set; nothing when none
// does. The display stays in the mode set last.
std::optional<int> SEARCHMODE(Library& lib);

}  // namespace library
