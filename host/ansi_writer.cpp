#include "host/ansi_writer.h"

#include <algorithm>

#include "host/cp437.h"

namespace host {

namespace {
constexpr const char* kReset = "\x1b[0m";
}

std::string sgrColour(uint8_t colour, bool background) {
    // PC colour bits are blue, green, red; ANSI's are red, green, blue.
    const int rgb = ((colour & 4) >> 2) | (colour & 2) | ((colour & 1) << 2);
    const bool bright = (colour & 8) != 0;
    const int base = background ? (bright ? 100 : 40) : (bright ? 90 : 30);
    return std::to_string(base + rgb);
}

std::string ansiText(const ScreenText& screen, int firstRow, int rowCount) {
    std::string out;
    const int first = std::clamp(firstRow, 0, screen.rows);
    const int last = std::clamp(firstRow + std::max(rowCount, 0), first, screen.rows);
    for (int row = first; row < last; ++row) {
        // What the last escape set: -1 none yet on this line, -2 the reset.
        int current = -1;
        for (int column = 0; column < screen.columns; ++column) {
            const Cell& cell = screen.at(row, column);
            int colours = cell.known ? (cell.fg & 0x0F) | (cell.bg & 0x0F) << 4 : -2;
            // A blank shows only its background: it keeps the foreground set.
            const bool blank = cell.known && (cell.ch == 0x20 || cell.ch == 0x00 || cell.ch == 0xFF);
            if (blank && current >= 0 && (current >> 4) == (cell.bg & 0x0F)) colours = current;
            if (colours != current) {
                if (colours == -2)
                    out += kReset;
                else
                    out += "\x1b[" + sgrColour(cell.fg & 0x0F, false) + ';' + sgrColour(cell.bg & 0x0F, true) + 'm';
                current = colours;
            }
            appendUtf8(out, cell.known ? cp437ToUnicode(cell.ch) : char32_t(0xFFFD));
        }
        out += kReset;
        out += '\n';
    }
    return out;
}

}  // namespace host
