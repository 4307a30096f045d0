// Reads a rendered screen back as characters: each 8 x 16 cell is matched
// against the glyphs of the fonts to find its character and the numbers
// (0..15) of its foreground and background colours.
//
// A cell in one colour is a blank (20h) with that colour as both foreground
// and background; a solid block (DBh) therefore reads as a blank of its
// foreground colour. A cell in two colours matches a glyph drawn with one of
// them on the other; where both ways round match a glyph (the half blocks,
// 07h/08h, 09h/0Ah), the colour with fewer pixels is the foreground, and on
// a tie the lower colour number is the background. A cell with more colours,
// a colour outside the palette or no matching glyph (a pencil or a bevel
// line drawn over text) is unknown.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/host.h"

namespace host {

struct Cell {
    uint8_t ch = 0x20;  // code page 437
    uint8_t fg = 0;
    uint8_t bg = 0;
    bool known = false;
};

struct ScreenText {
    int columns = 0;
    int rows = 0;
    std::vector<Cell> cells;  // row by row

    const Cell& at(int row, int column) const { return cells[size_t(row) * size_t(columns) + size_t(column)]; }
};

// The 16 colours of the text palette as `source` shows them now.
using Palette = std::array<uint32_t, 16>;
Palette paletteOf(const FrameSource& source);

class ScreenReader {
public:
    // Knows the BIOS 8 x 16 font, the 8 x 8 font drawn in the top eight rows
    // of a cell with the rest in background, and the font files shipped with
    // the program, in that order.
    ScreenReader();

    // Adds a loadable 8 x 16 font (256 glyphs of 16 bytes). Glyphs already
    // known keep their first code.
    void addFont(std::span<const uint8_t, 4096> glyphs);

    // Columns are width / 8 and rows height / 16; a frame whose pixels do not
    // fill width x height reads as an empty screen.
    ScreenText read(const Frame& frame, const Palette& palette) const;

private:
    struct Bitmap {
        uint64_t top = 0, bottom = 0;  // rows 0-7 and 8-15, row 0 in the low byte
        bool operator==(const Bitmap&) const = default;
    };
    struct BitmapHash {
        size_t operator()(const Bitmap& b) const {
            return std::hash<uint64_t>()(b.top * 0x9E3779B97F4A7C15ull ^ b.bottom);
        }
    };

    void add(const Bitmap& bitmap, uint8_t code);
    const uint8_t* find(const Bitmap& bitmap) const;

    std::unordered_map<Bitmap, uint8_t, BitmapHash> glyphs_;
};

// The text of a screen, UTF-8: one line per row, each ended by '\n'; every
// cell as its Unicode character (cp437ToUnicode), an unknown cell as U+FFFD;
// blanks at the end of a line are dropped.
std::string dumpText(const ScreenText& screen);

}  // namespace host
