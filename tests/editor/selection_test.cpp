// The selection: made with a Shift+drag, Ctrl+clicks or Alt+A, kept from key
// to key, and acted on by the block operations, each one change.
#include "editor/selection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "designio/entity.h"
#include "editor/clipboard.h"
#include "editor_rig.h"
#include "support/param_name.h"
#include "support/scratch_dir.h"

namespace {

using designio::Entity;
using designio::EntityKind;
using editor::testing::Rig;

// In the default design these take queue positions 1 to 5 in this order. The two Says are
// positions 2 and 3, and the Note sits alone after the Read.
const Entity kBox = designio::makeRectangle(EntityKind::DoubleBox, 2, 5, 10, 60, "W+/B");
const Entity kName = designio::makeSay(4, 8, "\"Name:\"", "Name:", "");
const Entity kCity = designio::makeSay(6, 12, "\"City:\"", "City:", "");
const Entity kRead = designio::makeRead();
const Entity kNote = designio::makeSay(20, 30, "\"Note\"", "Note", "");

// Builds a script line for the mouse at a design cell. click is a left press followed by a release
// on the same cell.
std::string mouse(int row, int col, const std::string& action = "") { return Rig::mouseAt(row, col, action); }
std::string click(int row, int col) { return mouse(row, col, "left") + mouse(row, col, "release"); }
// Ctrl+clicks on the two Says.
const std::string kPickSays = "hold ctrl\n" + click(4, 8) + click(6, 12) + "hold none\n";

class Selecting : public test_support::ScratchDirTest {
protected:
    // Each call replaces rig_ with a new rig that runs the editor loop over design under script,
    // so a test can run several scripts in turn.
    Rig& loop(const std::string& script, const std::vector<Entity>& design = {kBox, kName, kCity, kRead, kNote}) {
        rig_ = std::make_unique<Rig>(dir_, script);
        rig_->loop(design);
        return *rig_;
    }
    // The selection as 1-based queue positions, in the form the expectations list them.
    std::vector<size_t> selected() const { return rig_->ed.selection().positions(); }

    std::unique_ptr<Rig> rig_;
};

TEST_F(Selecting, CtrlClickAddsAnEntityAndTakesItOutAgain) {
    loop(kPickSays);
    EXPECT_EQ(selected(), (std::vector<size_t>{2, 3}));
    EXPECT_NE(rig_->row(29).find("Selected: 2 entities (Esc drops)"), std::string::npos) << rig_->row(29);
    // A Ctrl+click at 4,9 lands inside the Name text, one column right of its start, so it takes
    // that Say out and leaves only position 3.
    loop(kPickSays + "hold ctrl\n" + click(4, 9) + "hold none\n");
    EXPECT_EQ(selected(), (std::vector<size_t>{3}));
    // A Ctrl+click on an empty cell changes nothing; a plain click elsewhere drops the selection.
    loop(kPickSays + "hold ctrl\n" + click(15, 70) + "hold none\n");
    EXPECT_EQ(selected(), (std::vector<size_t>{2, 3}));
    loop(kPickSays + click(15, 70));
    EXPECT_TRUE(selected().empty());
}

TEST_F(Selecting, TheSelectionIsDrawnHighlighted) {
    Rig& rig = loop(kPickSays);
    // The Name Say's first cell is sampled while selected and again after Esc, to show that the
    // highlight is drawn into the pixels.
    const std::vector<int> picked = rig.cellPixels(editor::kDesignTop + 4, 8);
    loop(kPickSays + "key Esc\n");
    EXPECT_NE(rig_->cellPixels(editor::kDesignTop + 4, 8), picked);
    EXPECT_TRUE(selected().empty());
    EXPECT_NE(rig_->row(29).find("Selection dropped"), std::string::npos) << rig_->row(29);
}

TEST_F(Selecting, EscDropsTheSelectionBeforeItAsksToLeave) {
    // Esc, Esc, Y: the selection dropped, then the exit question answered.
    Rig& rig = loop(kPickSays + "key Esc\nkey Esc\nkey y\n");
    // All five entities remain, so the first Esc only dropped the selection.
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(rig.queue().size(), 5u);
}

TEST_F(Selecting, F5TakesTheSelectionAndWhatIsDroppedStaysSelected) {
    // F5 lifts both selected Says, Down moves the block one row and Enter drops it. Each Say's row
    // goes up by one with its column kept, and positions 2 and 3 stay selected.
    loop(kPickSays + "key F5\nkey Down\nkey Enter\n");
    EXPECT_EQ(rig_->queue(), (std::vector<Entity>{kBox, designio::makeSay(5, 8, "\"Name:\"", "Name:", ""),
                                                  designio::makeSay(7, 12, "\"City:\"", "City:", ""), kRead, kNote}));
    EXPECT_EQ(selected(), (std::vector<size_t>{2, 3}));
    // Esc in the block puts it back, still selected; Ctrl+Z undoes the move and drops the selection.
    loop(kPickSays + "key F5\nkey Down\nkey Esc\n");
    EXPECT_EQ(rig_->queue(), (std::vector<Entity>{kBox, kName, kCity, kRead, kNote}));
    EXPECT_EQ(selected(), (std::vector<size_t>{2, 3}));
    // Ctrl+Z restores both rows in one step and clears the selection.
    loop(kPickSays + "key F5\nkey Down\nkey Enter\nkey Ctrl+Z\n");
    EXPECT_EQ(rig_->queue(), (std::vector<Entity>{kBox, kName, kCity, kRead, kNote}));
    EXPECT_TRUE(selected().empty());
}

TEST_F(Selecting, ADragOfASelectedEntityMovesTheWholeSelectionAsOneChange) {
    const std::vector<Entity> moved{kBox, designio::makeSay(5, 10, "\"Name:\"", "Name:", ""),
                                    designio::makeSay(7, 14, "\"City:\"", "City:", ""), kRead, kNote};
    // Pressing inside the selected City Say at 6,13 and releasing at 7,15 shifts it one row and
    // two columns. The Name Say moves by the same amount.
    loop(kPickSays + mouse(6, 13, "left") + mouse(7, 15) + mouse(7, 15, "release"));
    EXPECT_EQ(rig_->queue(), moved);
    EXPECT_EQ(selected(), (std::vector<size_t>{2, 3}));
    loop(kPickSays + mouse(6, 13, "left") + mouse(7, 15) + mouse(7, 15, "release") + "key Ctrl+Z\n");
    EXPECT_EQ(rig_->queue(), (std::vector<Entity>{kBox, kName, kCity, kRead, kNote}));
}

TEST_F(Selecting, TakingOneEntityOrPastingDropsTheSelection) {
    // The last Ctrl+click left the pencil on the City Say: F4 copies it one row down.
    loop(kPickSays + "key F4\nkey Down\nkey Enter\n");
    // Six entities: F4 added a copy of the City Say rather than acting on the selection, and the
    // selection is gone.
    EXPECT_EQ(rig_->queue().size(), 6u);
    EXPECT_TRUE(selected().empty());
    loop(kPickSays + "key F4\nkey Down\n" + "key Enter\nkey Ctrl+Z\n");
    EXPECT_EQ(rig_->queue(), (std::vector<Entity>{kBox, kName, kCity, kRead, kNote}));
}

TEST_F(Selecting, AResizeKeepsTheSelection) {
    // The box's bottom right corner dragged while the Says are selected.
    loop(kPickSays + mouse(10, 60, "left") + mouse(12, 70) + mouse(12, 70, "release"));
    // Dragging the corner at 10,60 to 12,70 changes only the box's bottom and right. The Says stay
    // selected at positions 2 and 3.
    EXPECT_EQ(rig_->queue().front(), designio::makeRectangle(EntityKind::DoubleBox, 2, 5, 12, 70, "W+/B"));
    EXPECT_EQ(selected(), (std::vector<size_t>{2, 3}));
}

// keys run after kPickSays. after is the expected queue, and selectedAfter holds the positions
// left selected.
struct OperationCase {
    const char* name;
    std::string keys;  // after the two Says are picked
    std::vector<Entity> after;
    std::vector<size_t> selectedAfter;
};

// Reuses the Selecting fixture and its loop() while adding the case parameter.
class SelectionOperations : public Selecting, public ::testing::WithParamInterface<OperationCase> {};

// Each leaves the design as expected, and Ctrl+Z gives back the start in one step.
TEST_P(SelectionOperations, ActOnTheSelectionAsOneChange) {
    loop(kPickSays + GetParam().keys);
    EXPECT_EQ(rig_->queue(), GetParam().after);
    EXPECT_EQ(selected(), GetParam().selectedAfter);
    loop(kPickSays + GetParam().keys + "key Ctrl+Z\n");
    EXPECT_EQ(rig_->queue(), (std::vector<Entity>{kBox, kName, kCity, kRead, kNote}));
}

// Alt+PgDn sends the Says to the back of their Read group, ahead of the box, so they become
// positions 1 and 2. Alt+L aligns the City Say to the Name Say's edge: left edges give column 8,
// and entering t gives top edges, row 4.
INSTANTIATE_TEST_SUITE_P(
    Keys, SelectionOperations,
    ::testing::Values(OperationCase{"Del and Y", "key Del\nkey y\n", {kBox, kRead, kNote}, {}},
                      OperationCase{"Alt+X", "key Alt+X\n", {kBox, kRead, kNote}, {}},
                      OperationCase{"Ctrl+X", "key Ctrl+X\n", {kBox, kRead, kNote}, {}},
                      OperationCase{"Alt+PgDn", "key Alt+PgDn\n", {kName, kCity, kBox, kRead, kNote}, {1, 2}},
                      OperationCase{"Alt+L left edges",
                                    "key Alt+L\nkey Enter\n",
                                    {kBox, kName, designio::makeSay(6, 8, "\"City:\"", "City:", ""), kRead, kNote},
                                    {2, 3}},
                      OperationCase{"Alt+L top edges",
                                    "key Alt+L\ntext \"t\"\nkey Enter\n",
                                    {kBox, kName, designio::makeSay(4, 12, "\"City:\"", "City:", ""), kRead, kNote},
                                    {2, 3}}),
    [](const auto& p) { return test_support::paramName(p.param.name); });

TEST_F(Selecting, CopyPutsTheSelectionOnTheClipboardAndKeepsIt) {
    Rig& rig = loop(kPickSays + "key Alt+C\n");
    // The clipboard must hold exactly the text clipboardText makes for the two Says, in queue
    // order.
    EXPECT_EQ(rig.host.clipboard(), editor::clipboardText({kName, kCity}));
    EXPECT_EQ(selected(), (std::vector<size_t>{2, 3}));
    EXPECT_NE(rig.row(29).find("Copied to the clipboard: 2 entities"), std::string::npos) << rig.row(29);
}

TEST_F(Selecting, AltPgUpBringsTheSelectionToTheFrontOfItsReadGroupOnly) {
    // The box and the Name Say to the front: after the City Say, before the Read.
    loop("hold ctrl\n" + click(2, 5) + click(4, 8) + "hold none\nkey Alt+PgUp\n");
    EXPECT_EQ(rig_->queue(), (std::vector<Entity>{kCity, kBox, kName, kRead, kNote}));
    EXPECT_EQ(selected(), (std::vector<size_t>{2, 3}));
    // Again: it is in front already, nothing recorded.
    loop("hold ctrl\n" + click(2, 5) + click(4, 8) + "hold none\nkey Alt+PgUp\nkey Alt+PgUp\nkey Ctrl+Z\n");
    EXPECT_EQ(rig_->queue(), (std::vector<Entity>{kBox, kName, kCity, kRead, kNote}));
}

TEST_F(Selecting, AShiftDragAroundNothingSaysSo) {
    // The Shift drag spans design rows 15 to 17 and columns 2 to 20, where no entity lies.
    Rig& rig = loop("hold shift\n" + mouse(15, 2, "left") + mouse(17, 20) + mouse(17, 20, "release") + "hold none\n");
    EXPECT_TRUE(selected().empty());
    EXPECT_NE(rig.row(29).find("No entity inside the rectangle"), std::string::npos) << rig.row(29);
}

}  // namespace
