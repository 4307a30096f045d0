#include "platform/screen.h"

#include <gtest/gtest.h>

#include "tests/platform/rig.h"

namespace platform {
namespace {

using testing::Rig;

// Passes everything to a grid and notes any write that reaches past the screen.
class StrictTerminal final : public Terminal {
public:
    explicit StrictTerminal(CharTerminal& grid) : grid_(grid) {}
    int maxRow() const override { return grid_.maxRow(); }
    int maxCol() const override { return grid_.maxCol(); }
    void setCursorPos(int row, int col) override { grid_.setCursorPos(row, col); }
    void getCursorPos(int& row, int& col) const override { grid_.getCursorPos(row, col); }
    void writeAt(int row, int col, std::string_view text) override {
        check(row, col, int(text.size()));
        grid_.writeAt(row, col, text);
    }
    void writeAtCursor(std::string_view text) override {
        int row = 0, col = 0;
        grid_.getCursorPos(row, col);
        writeAt(row, col, text);
    }
    void writeConsole(std::string_view text) override { grid_.writeConsole(text); }
    void repeatChar(int row, int col, uint8_t ch, int count) override { grid_.repeatChar(row, col, ch, count); }
    void paintBox(int top, int left, int bottom, int right, std::string_view frame) override {
        check(top, left, 1);
        check(bottom, right, 1);
        grid_.drawBox(top, left, bottom, right, frame);
    }
    void scrollRegion(int top, int left, int bottom, int right, int lines) override {
        check(top, left, 1);
        check(bottom, right, 1);
        grid_.scrollRegion(top, left, bottom, right, lines);
    }
    int regionSaveSize(int t, int l, int b, int r) const override { return grid_.regionSaveSize(t, l, b, r); }
    std::string saveRegion(int t, int l, int b, int r) override { return grid_.saveRegion(t, l, b, r); }
    void restoreRegion(int t, int l, int b, int r, std::string_view s) override { grid_.restoreRegion(t, l, b, r, s); }

    int outside = 0;

private:
    void check(int row, int col, int length) {
        if (row < 0 || row > maxRow() || col < 0 || length < 1 || col + length - 1 > maxCol()) ++outside;
    }
    CharTerminal& grid_;
};

TEST(Screen, OutputIsCutAtTheScreensEdges) {
    Rig rig;
    StrictTerminal strict(rig.grid);
    Screen& screen = rig.rt.screen();
    screen.install(strict);

    screen.say(3, 75, "ABCDEFGHIJ");
    EXPECT_EQ(rig.row(3, 75), "ABCDE");
    EXPECT_EQ(screen.col(), 85);  // the cursor moves on as if the text had been written
    screen.say(4, -3, "abcdef");
    EXPECT_EQ(rig.row(4, 0, 4), "def ");
    screen.say(30, 0, "below");
    screen.say(-1, 0, "above");
    screen.say(5, 200, "right");
    screen.scroll(-5, -5, 100, 100, 1);
    screen.dispbox(28, 70, 40, 90, 2);
    EXPECT_EQ(strict.outside, 0);
    // A box past the screen is drawn up to its edge.
    EXPECT_EQ(uint8_t(rig.grid.cell(28, 70).ch), 0xC9);
    EXPECT_EQ(uint8_t(rig.grid.cell(28, 79).ch), 0xBB);
}

TEST(Screen, DispboxDrawsTheFrameStringInItsColour) {
    Rig rig;
    Screen& screen = rig.rt.screen();
    screen.dispbox(1, 2, 4, 8, "123456789", "GR+/B");
    EXPECT_EQ(rig.row(1, 2, 7), "1222223");
    EXPECT_EQ(rig.row(2, 2, 7), "4     8");  // the terminal's order for the sides
    EXPECT_EQ(rig.row(4, 2, 7), "7666665");
    EXPECT_TRUE(testing::sameColours(rig.grid.cell(2, 5).colours, CellColours{14, 1}));
    EXPECT_EQ(screen.row(), 2);
    EXPECT_EQ(screen.col(), 3);
    // One cell: the corners are written in turn and the last stays.
    screen.dispbox(10, 10, 10, 10, "123456789");
    EXPECT_EQ(rig.row(10, 10, 1), "7");
    screen.dispbox(12, 5, 11, 9, "123456789");  // bottom above top
    EXPECT_EQ(rig.row(11, 0, 12) + rig.row(12, 0, 12), std::string(24, ' '));
}

TEST(Screen, ScrollMovesAndClearsInTheStandardColour) {
    Rig rig;
    Screen& screen = rig.rt.screen();
    for (int r = 0; r < 4; ++r) screen.say(r, 0, std::string(1, char('a' + r)));
    screen.setcolor("W/B");
    screen.scroll(0, 0, 3, 0, 1);
    EXPECT_EQ(rig.row(0, 0, 1) + rig.row(1, 0, 1) + rig.row(2, 0, 1) + rig.row(3, 0, 1), "bcd ");
    EXPECT_EQ(rig.grid.cell(3, 0).colours.bg, 1);
    screen.scroll(0, 0, 3, 0, -2);
    EXPECT_EQ(rig.row(0, 0, 1) + rig.row(1, 0, 1) + rig.row(2, 0, 1) + rig.row(3, 0, 1), "  bc");
    screen.scroll(0, 0, 3, 0, 9);  // more lines than rows: cleared
    EXPECT_EQ(rig.row(2, 0, 1), " ");
}

TEST(Screen, SavedRegionsComeBackExactly) {
    Rig rig;
    Screen& screen = rig.rt.screen();
    screen.say(5, 5, "hello", "R*/W");
    const std::string saved = rig.grid.saveRegion(5, 5, 5, 9);
    screen.cls();
    rig.grid.restoreRegion(5, 5, 5, 9, saved);
    EXPECT_EQ(rig.row(5, 5, 5), "hello");
    EXPECT_TRUE(testing::sameColours(rig.grid.cell(5, 6).colours, CellColours{4, 7, true}));
    rig.grid.restoreRegion(0, 0, 0, 0, saved);  // a region of another size is refused
    EXPECT_EQ(rig.row(0, 0, 1), " ");
}

TEST(Screen, SetcursorReturnsThePreviousShape) {
    Rig rig;
    EXPECT_EQ(rig.rt.screen().setcursor(0), 1);
    EXPECT_EQ(rig.rt.setCursorShape(3), 0);
    EXPECT_EQ(rig.rt.cursorShape(), 3);
}

}  // namespace
}  // namespace platform
