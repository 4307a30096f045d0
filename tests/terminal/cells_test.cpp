/*
 * Tests the graphics terminal's text cells: glyphs written at cells, the cursor after writes, box
 * frames and their clamping, the 8 x 8 ROM font, cell widths and scaled text. Each Cells test runs
 * on both back ends after SetUp clears the whole screen, so every untouched cell compares equal to
 * a blank in colour 14 on 1. CursorFlash uses a ScriptedHost instead, whose onPump hook samples
 * the screen while the terminal waits.
 */
#include <gtest/gtest.h>

#include "fonts/fonts.h"
#include "support/scripted_host.h"
#include "tests/terminal/terminal_rig.h"

namespace terminal::testing {
namespace {

class Cells : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        rig.gt.GTINIT(GetParam());
        rig.context.colours = {14, 1};
        // Later checks rely on every cell starting as a blank in 14 on 1, both for cells never
        // written and for the row below scaled text.
        rig.gt.scrollRegion(0, 0, rig.gt.maxRow(), rig.gt.maxCol(), 0);
    }
    Rig rig;
};

std::string backEndName(const ::testing::TestParamInfo<int>& p) { return p.param == 4 ? "Planar" : "Banked"; }

TEST_P(Cells, WriteDrawsGlyphsAndMovesTheCursor) {
    rig.gt.writeAt(3, 7, "Hi");
    EXPECT_EQ(rig.cellPixels(3, 7), Rig::glyphPixels('H', 14, 1));
    EXPECT_EQ(rig.cellPixels(3, 8), Rig::glyphPixels('i', 14, 1));
    int row, col;
    rig.gt.getCursorPos(row, col);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(col, 9);
    // Three copies from column 0 leave the cursor at column 3.
    rig.gt.repeatChar(4, 0, 0xDB, 3);
    EXPECT_EQ(rig.cellPixels(4, 2), Rig::glyphPixels(0xDB, 14, 1));
    rig.gt.getCursorPos(row, col);
    EXPECT_EQ(col, 3);
}

TEST_P(Cells, ConsoleNewlineOnlyMovesTheCursor) {
    rig.gt.setCursorPos(rig.gt.maxRow(), 10);
    rig.gt.writeConsole("\r\n");
    int row, col;
    rig.gt.getCursorPos(row, col);
    // "\r\n" on the last row moves the cursor one row past the screen without scrolling, so the
    // old cell stays blank.
    EXPECT_EQ(row, rig.gt.maxRow() + 1);
    EXPECT_EQ(col, 0);
    EXPECT_EQ(rig.cellPixels(rig.gt.maxRow(), 10), Rig::glyphPixels(' ', 14, 1));

    rig.gt.setCursorPos(2, 0);
    rig.gt.writeConsole("\r");
    rig.gt.writeConsole("a\nb");
    // Only the "\r\n" pair moves the cursor; a lone '\r' or '\n' is drawn as its own glyph.
    EXPECT_EQ(rig.cellPixels(2, 0), Rig::glyphPixels('\r', 14, 1));
    EXPECT_EQ(rig.cellPixels(2, 2), Rig::glyphPixels('\n', 14, 1));
}

TEST_P(Cells, OneCellBoxKeepsTheLastCorner) {
    // A one-cell box shows the seventh frame byte, the bottom-left corner, the last corner drawn
    // over the same cell.
    rig.gt.drawBox(5, 5, 5, 5, "ABCDEFGHI");
    EXPECT_EQ(rig.cellPixels(5, 5), Rig::glyphPixels('G', 14, 1));
    int row, col;
    rig.gt.getCursorPos(row, col);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(col, 6);
}

TEST_P(Cells, BoxFrameShortFrameAndEmptyBox) {
    // The checks below give the frame order: top-left, top, top-right, right, bottom-right,
    // bottom, bottom-left, left, then the fill.
    rig.gt.drawBox(2, 2, 4, 5, "12345678");  // the ninth byte is a blank
    EXPECT_EQ(rig.cellPixels(2, 2), Rig::glyphPixels('1', 14, 1));
    EXPECT_EQ(rig.cellPixels(2, 3), Rig::glyphPixels('2', 14, 1));
    EXPECT_EQ(rig.cellPixels(2, 5), Rig::glyphPixels('3', 14, 1));
    EXPECT_EQ(rig.cellPixels(3, 5), Rig::glyphPixels('8', 14, 1));
    EXPECT_EQ(rig.cellPixels(4, 5), Rig::glyphPixels('5', 14, 1));
    EXPECT_EQ(rig.cellPixels(4, 4), Rig::glyphPixels('6', 14, 1));
    EXPECT_EQ(rig.cellPixels(4, 2), Rig::glyphPixels('7', 14, 1));
    EXPECT_EQ(rig.cellPixels(3, 2), Rig::glyphPixels('4', 14, 1));
    EXPECT_EQ(rig.cellPixels(3, 3), Rig::glyphPixels(' ', 14, 1));

    auto before = rig.cellPixels(10, 2);
    rig.gt.writeAt(10, 2, "x");
    before = rig.cellPixels(10, 2);
    // A box whose corners are swapped on either axis draws nothing, so the cell with "x" stays as
    // it was.
    rig.gt.drawBox(11, 2, 10, 5, "ABCDEFGHI");  // bottom above top
    rig.gt.drawBox(10, 6, 10, 2, "ABCDEFGHI");  // right left of left
    EXPECT_EQ(rig.cellPixels(10, 2), before);
}

TEST_P(Cells, BoxIsClampedToTheScreen) {
    int last = rig.gt.maxCol();
    // The right edge is clamped to the last column, so the corners and the side land there.
    rig.gt.drawSingleBox(2, last - 3, 4, last + 40);
    EXPECT_EQ(rig.cellPixels(2, last), Rig::glyphPixels(0xBF, 14, 1));
    EXPECT_EQ(rig.cellPixels(4, last), Rig::glyphPixels(0xD9, 14, 1));
    EXPECT_EQ(rig.cellPixels(3, last), Rig::glyphPixels(0xB3, 14, 1));
    rig.gt.drawDoubleBox(rig.gt.maxRow() - 1, 0, 1000, 2);
    EXPECT_EQ(rig.cellPixels(rig.gt.maxRow(), 0), Rig::glyphPixels(0xC8, 14, 1));
}

TEST_P(Cells, RomFontChangesOnlyTheTopEightRows) {
    rig.context.colours = {15, 2};
    rig.gt.writeAt(6, 6, "\xDB");
    rig.gt.selectFont(1);
    rig.context.colours = {0, 4};
    rig.gt.writeAt(6, 6, "\xDB");
    auto cell = rig.cellPixels(6, 6);
    // The 8 x 8 font redraws only the top eight rows in foreground 0; the bottom eight keep the
    // earlier 15.
    for (int i = 0; i < 8 * 8; ++i) ASSERT_EQ(cell[size_t(i)], 0) << i;
    for (int i = 8 * 8; i < 16 * 8; ++i) ASSERT_EQ(cell[size_t(i)], 15) << i;
}

TEST_P(Cells, CellWidthHasAMinimumOfEightAndPadsWithBackground) {
    // A width of 5 is raised to 8, so "B" lands in cell column 1.
    rig.gt.renderText(32, 0, "AB", 14, 1, 5);
    EXPECT_EQ(rig.cellPixels(2, 1), Rig::glyphPixels('B', 14, 1));
    rig.context.colours = {0, 0};
    rig.gt.scrollRegion(3, 0, 3, 10, 0);
    rig.gt.renderText(48, 0, "AB", 14, 1, 10);
    for (int y = 48; y < 64; ++y) {
        // With a width of 10, "A" fills x 0 to 9 and x 8 and 9 are its padding, whose value
        // depends on the back end; "B" begins at x 10.
        for (int x = 8; x < 10; ++x) EXPECT_EQ(rig.pixel(y, x), GetParam() == 4 ? 0 : 1) << y << "," << x;
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(rig.pixel(y, 10 + k),
                      (fonts::kVga8x16[size_t('B') * 16 + size_t(y - 48)] & (0x80 >> k)) ? 14 : 1);
    }
}

TEST_P(Cells, ScaledAndOverlongTextStaysOnTheScreen) {
    // Wider than scratchRow and than the screen: drawn in pieces, cut at the edge.
    std::string text(3000, '\xDB');
    // Glyphs drawn 32 rows tall from row 100 end at row 131; the text runs past the right edge and
    // is cut there.
    rig.gt.renderText(100, 8, text, 9, 1, 8, 2, 3);
    int width = rig.gt.display().screenWidth;
    EXPECT_EQ(rig.pixel(100, 8), 9);
    EXPECT_EQ(rig.pixel(131, width - 1), 9);
    EXPECT_EQ(rig.pixel(132, width - 1), 1);  // below the 32 scaled rows
    EXPECT_EQ(rig.pixel(100, 7), 1);
    // The next row of cells was not written into.
    EXPECT_EQ(rig.cellPixels(9, 0), Rig::glyphPixels(' ', 14, 1));
}

INSTANTIATE_TEST_SUITE_P(Text, Cells, ::testing::Values(4, 1), backEndName);

TEST(CursorFlash, BarShowsDuringTheWaitOnly) {
    struct Case {
        int shape, rows;
    };
    // Each cursor shape with the most rows of the bar that should be white at once while the
    // terminal waits.
    for (Case c : {Case{0, 0}, Case{1, 2}, Case{2, 6}, Case{3, 14}, Case{4, 6}, Case{9, 9}}) {
        test_support::ScriptedHost host;
        // The ScriptedHost's pumps during the idle wait let onPump watch the bar while it shows.
        Rig rig({}, &host);
        rig.gt.GTINIT(4);
        rig.context.colours = {14, 1};
        rig.gt.writeAt(10, 20, "A");
        auto before = rig.cellPixels(10, 20);
        rig.gt.setCursorPos(10, 20);
        rig.context.shape = c.shape;
        int whiteRows = -1;
        host.onPump = [&](host::Poll) {
            int n = 0;
            // A pixel row counts as bar when its first and last pixels, x 160 and 167 of cell (10,
            // 20), are both 15.
            for (int y = 160; y < 176; ++y) n += rig.pixel(y, 160) == 15 && rig.pixel(y, 167) == 15;
            whiteRows = std::max(whiteRows, n);
        };
        rig.context.dispatcher.send(platform::kIdleEvent);
        host.onPump = nullptr;
        // whiteRows stays -1 if there was no pump; the cell must be restored once the wait ends.
        EXPECT_EQ(std::max(whiteRows, 0), c.rows) << "shape " << c.shape;
        EXPECT_EQ(rig.cellPixels(10, 20), before) << "shape " << c.shape;
    }
}

}  // namespace
}  // namespace terminal::testing
