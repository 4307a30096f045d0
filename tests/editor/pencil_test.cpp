// The pencil: where the loop's keys move it, and the cell it stands on.
#include <gtest/gtest.h>

#include "editor/editor.h"
#include "platform/keys.h"
#include "editor_rig.h"
#include "support/scratch_dir.h"

namespace {

using editor::Pencil;

// One key press: the pencil at from, moved by key, must end at to. A Pencil is written as {row,
// column}.
struct Move {
    const char* name;
    Pencil from;
    int key;
    Pencil to;
};

class PencilMove : public ::testing::TestWithParam<Move> {};

// movePencil is checked as a plain function of position and key, with no editor or screen
// involved.
TEST_P(PencilMove, StaysInsideTheDesignArea) {
    const Move& m = GetParam();
    EXPECT_EQ(editor::movePencil(m.from, m.key), m.to);
}

// The cases bound the pencil to rows 4 to 28 and columns 0 to 79. Tab and Shift+Tab step six
// columns and stop at the edge (76 gives 79, 3 gives 0). PgUp and PgDn jump to the top and bottom
// rows, and Home and End to the first and last columns.
INSTANTIATE_TEST_SUITE_P(Keys, PencilMove,
                         ::testing::Values(Move{"UpOnRow4", {4, 10}, platform::kUp, {4, 10}},
                                           Move{"UpOnRow5", {5, 10}, platform::kUp, {4, 10}},
                                           Move{"DownOnRow28", {28, 10}, platform::kDown, {28, 10}},
                                           Move{"RightOn79", {9, 79}, platform::kRight, {9, 79}},
                                           Move{"LeftOn0", {9, 0}, platform::kLeft, {9, 0}},
                                           Move{"TabFrom76", {9, 76}, platform::kTab, {9, 79}},
                                           Move{"TabFrom10BySix", {9, 10}, platform::kTab, {9, 16}},
                                           Move{"ShiftTabFrom3", {9, 3}, platform::kShiftTab, {9, 0}},
                                           Move{"ShiftTabFrom20BySix", {9, 20}, platform::kShiftTab, {9, 14}},
                                           Move{"PgUpKeepsTheColumn", {17, 33}, platform::kPgUp, {4, 33}},
                                           Move{"PgDnKeepsTheColumn", {17, 33}, platform::kPgDn, {28, 33}},
                                           Move{"HomeKeepsTheRow", {17, 33}, platform::kHome, {17, 0}},
                                           Move{"EndKeepsTheRow", {17, 33}, platform::kEnd, {17, 79}},
                                           Move{"AnotherKeyDoesNothing", {17, 33}, 'x', {17, 33}},
                                           Move{"EnterDoesNotMoveIt", {17, 33}, platform::kEnter, {17, 33}}),
                         [](const ::testing::TestParamInfo<Move>& p) { return std::string(p.param.name); });

class PencilCell : public test_support::ScratchDirTest {};

TEST_F(PencilCell, IsDrawnInPixelsAndLeavesTheCellAsItFoundIt) {
    editor::testing::Rig rig(dir_, "");
    rig.run([&] {
        rig.start();
        // Something is written into the cell first, so the pencil's drawing, and what it later
        // restores, differ from an empty cell.
        rig.ed.screen().say(10, 20, "X", "GR+/R");
        // cellPixels lists the cell's pixel colours row by row, eight to a row, so index row * 8 +
        // column picks one pixel.
        const std::vector<int> before = rig.cellPixels(10, 20);
        // The neighbouring cells are kept to show that the pencil draws only inside its own cell.
        const std::vector<int> left = rig.cellPixels(10, 19), right = rig.cellPixels(10, 21);

        rig.ed.MYPENCIL(10, 20, true);
        const std::vector<int> drawn = rig.cellPixels(10, 20);
        EXPECT_NE(drawn, before);
        EXPECT_EQ(drawn[size_t(2 * 8 + 0)], 14) << "a yellow diagonal from the top left";
        EXPECT_EQ(drawn[size_t(7 * 8 + 3)], 14) << "the diagonals cross in the middle";
        EXPECT_EQ(drawn[size_t(4 * 8 + 3)], 15) << "white inside";
        EXPECT_EQ(drawn[size_t(2 * 8 + 3)], 8) << "dark grey outside";
        EXPECT_EQ(drawn[size_t(0 * 8 + 3)], before[0 * 8 + 3]) << "rows 0 and 1 stay";
        EXPECT_EQ(drawn[size_t(5 * 8 + 7)], before[5 * 8 + 7]) << "the last column stays";
        EXPECT_EQ(rig.cellPixels(10, 19), left);
        EXPECT_EQ(rig.cellPixels(10, 21), right);

        // Passing false takes the pencil off: the saved pixels go back and the saved copy is
        // cleared.
        rig.ed.MYPENCIL(10, 20, false);
        EXPECT_EQ(rig.cellPixels(10, 20), before);
        EXPECT_FALSE(rig.ed.state.cPencilSave);
        rig.ed.MYPENCIL(10, 20, false);  // a second removal has nothing to put back
        EXPECT_EQ(rig.cellPixels(10, 20), before);
    });
}

}  // namespace
