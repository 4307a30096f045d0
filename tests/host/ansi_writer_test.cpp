#include "host/ansi_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

ScreenText screenOf(int columns, int rows) {
    ScreenText s;
    s.columns = columns;
    s.rows = rows;
    s.cells.assign(size_t(columns) * size_t(rows), Cell{0x20, 7, 0, true});
    return s;
}

TEST(AnsiWriter, ColourNumbersBecomeTheirSgrCodes) {
    // PC order blue, green, red, bright; ANSI order red, green, blue.
    const struct {
        uint8_t colour;
        const char *fg, *bg;
    } cases[] = {{0, "30", "40"},   {1, "34", "44"},   {2, "32", "42"},  {3, "36", "46"},  {4, "31", "41"},
                 {5, "35", "45"},   {6, "33", "43"},   {7, "37", "47"},  {8, "90", "100"}, {9, "94", "104"},
                 {12, "91", "101"}, {14, "93", "103"}, {15, "97", "107"}};
    for (const auto& c : cases) {
        EXPECT_EQ(sgrColour(c.colour, false), c.fg) << int(c.colour);
        EXPECT_EQ(sgrColour(c.colour, true), c.bg) << int(c.colour);
    }
}

TEST(AnsiWriter, EscapesWhereColoursChangeAndResetsAtEveryLineEnd) {
    ScreenText s = screenOf(4, 3);
    s.cells[0] = {'A', 15, 1, true};
    s.cells[1] = {0xC4, 15, 1, true};   // same colours: no new escape
    s.cells[2] = {0x01, 14, 4, true};   // a control code shows as its picture
    s.cells[3] = {0x20, 14, 4, false};  // unknown: U+FFFD in the terminal's colours
    s.cells[4] = {0xE1, 7, 0, true};
    s.cells[5] = {0x20, 0, 0, true};  // a blank on the same background: no escape
    s.cells[6] = {0x20, 2, 2, true};  // on another background: one
    s.cells[7] = {'x', 2, 2, true};   // a character in its fg = bg pair, as written
    EXPECT_EQ(ansiText(s, 0, 2),
              "\x1b[97;44mA\u2500\x1b[93;41m\u263A\x1b[0m\uFFFD\x1b[0m\n"
              "\x1b[37;40m\u00DF \x1b[32;42m x\x1b[0m\n");
}

TEST(AnsiWriter, RowsAreClippedToTheScreen) {
    const ScreenText s = screenOf(2, 3);
    const std::string line = "\x1b[37;40m  \x1b[0m\n";
    EXPECT_EQ(ansiText(s, 1, 5), line + line);
    EXPECT_EQ(ansiText(s, -2, 3), line);
    EXPECT_EQ(ansiText(s, 3, 1), "");
    EXPECT_EQ(ansiText(s, 0, -1), "");
}

}  // namespace
}  // namespace host
