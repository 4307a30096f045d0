// The keys and mouse actions the editor adds to its loop: F3, F4, F5, Del,
// Ctrl+Z, Ctrl+Y, F1, clicks and drags, and what the status line says.
#include "editor/tools.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "designio/entity.h"
#include "editor/help.h"
#include "editor_rig.h"
#include "support/param_name.h"
#include "support/scratch_dir.h"

namespace {

using designio::Entity;
using editor::testing::Rig;

// The box spans design rows 2 to 10 and columns 5 to 60, and the Say at 4,8 lies inside it. Many
// cases below depend on that.
const Entity kBox = designio::makeRectangle(designio::EntityKind::DoubleBox, 2, 5, 10, 60, "W+/B");
const Entity kSay = designio::makeSay(4, 8, "\"Name:\"", "Name:", "");

// With no action the call is used between a press and a release, as the motion of a drag.
std::string mouse(int row, int col, const std::string& action = "") { return Rig::mouseAt(row, col, action); }

class ToolKeys : public test_support::ScratchDirTest {
protected:
    // The editor loop over a box and a Say with the pencil at design 0,0,
    // driven by `script` until it is used up; the undo history holds
    // `undoBytes`.
    Rig& loop(const std::string& script, const std::vector<Entity>& design = {kBox, kSay},
              size_t undoBytes = editor::History::kMemoryLimit) {
        rig_ = std::make_unique<Rig>(dir_, script);
        // The callback sets the history's memory limit inside the loop call, before any step of
        // the script is taken.
        rig_->loop(design, [&] { rig_->ed.history().setMemoryLimit(undoBytes); });
        return *rig_;
    }
    // Copies the queue into a vector so it can be compared whole with the expected entities.
    std::vector<Entity> queue() const { return {rig_->ed.state.aQueue.begin(), rig_->ed.state.aQueue.end()}; }
    std::string dump(const std::string& name) const { return "dump \"" + (dir_ / name).string() + "\"\n"; }
    // Row `r` of a dump.
    std::string row(const std::string& name, int r) const {
        const std::string text = get(name);
        size_t at = 0;
        for (int i = 0; i < r && at != std::string::npos; ++i) at = text.find('\n', at) + 1;
        return text.substr(at, text.find('\n', at) - at);
    }

    std::unique_ptr<Rig> rig_;
};

// `name` becomes the test's name through paramName. `script` runs after the pencil is put on the
// Say. `after` is the whole expected queue, in order.
struct KeysCase {
    const char* name;
    std::string script;
    std::vector<Entity> after;
};

class KeysOnTheDesign : public ToolKeys, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(KeysOnTheDesign, LeaveTheQueueAsExpected) {
    loop("key Down 4\nkey Right 8\n" + GetParam().script);  // the pencil on the Say's first letter
    EXPECT_EQ(queue(), GetParam().after);
}

// kSayMoved is kSay one row down and two columns right, 4,8 to 5,10. kBoxMoved is kBox three
// columns right: 5 becomes 8 and 60 becomes 63.
const Entity kSayMoved = designio::makeSay(5, 10, "\"Name:\"", "Name:", "");
const Entity kBoxMoved = designio::makeRectangle(designio::EntityKind::DoubleBox, 2, 8, 10, 63, "W+/B");

// "F3 stops at the edge": End and PgDn carry the five-letter Say only as far as row 24 and column
// 75, because 75 + 5 - 1 = 79, the last column. "F5 block around both": Up 2 and Left 3 move the
// pencil from 4,8 to the box's corner 2,5, and the block runs to 12,70, so Right 3 moves both
// entities. Ctrl+Left must leave the earlier move in place.
INSTANTIATE_TEST_SUITE_P(
    Scripts, KeysOnTheDesign,
    ::testing::Values(
        KeysCase{"F3 moves and Enter drops", "key F3\nkey Right 2\nkey Down\nkey Enter\n", {kBox, kSayMoved}},
        KeysCase{"F3 then Esc puts back", "key F3\nkey Right 2\nkey Esc\n", {kBox, kSay}},
        KeysCase{"F4 copies", "key F4\nkey Right 2\nkey Down\nkey Enter\n", {kBox, kSay, kSayMoved}},
        KeysCase{"F3 stops at the edge",
                 "key F3\nkey End\nkey PgDn\nkey Enter\n",
                 {kBox, designio::makeSay(24, 75, "\"Name:\"", "Name:", "")}},
        KeysCase{"Del and Y deletes the Say", "key Del\nkey y\n", {kBox}},
        KeysCase{"Del and N keeps it", "key Del\nkey n\n", {kBox, kSay}},
        KeysCase{"F3 on an empty cell does nothing", "key Right 20\nkey F3\nkey Right\nkey Enter\n", {kBox, kSay}},
        KeysCase{"F5 block of the Say moved",
                 "key F5\nkey Right 5\nkey F5\nkey Right 2\nkey Down\nkey Enter\n",
                 {kBox, kSayMoved}},
        KeysCase{"F5 block around both moved",
                 "key Up 2\nkey Left 3\nkey F5\nkey Down 10\nkey Right 65\nkey F5\nkey Right 3\nkey Enter\n",
                 {kBoxMoved, designio::makeSay(4, 11, "\"Name:\"", "Name:", "")}},
        KeysCase{"F5 block copied",
                 "key F5\nkey Right 5\nkey F5\nkey F4\nkey Right 2\nkey Down\nkey Enter\n",
                 {kBox, kSay, kSayMoved}},
        KeysCase{"F5 block deleted", "key F5\nkey Right 5\nkey F5\nkey Del\nkey y\n", {kBox}},
        KeysCase{"F5 block then Esc", "key F5\nkey Right 5\nkey F5\nkey Right 2\nkey Esc\n", {kBox, kSay}},
        KeysCase{"undo twice redo once",
                 "key F3\nkey Down\nkey Right 2\nkey Enter\nkey Del\nkey y\nkey Ctrl+Z 2\nkey Ctrl+Y\n",
                 {kBox, kSayMoved}},
        KeysCase{"undo with nothing done", "key Ctrl+Z\nkey Ctrl+Y\n", {kBox, kSay}},
        KeysCase{"Ctrl+Left shares Ctrl+Z's code but does not undo",
                 "key F3\nkey Right 2\nkey Down\nkey Enter\nkey Ctrl+Left\n",
                 {kBox, kSayMoved}}),
    [](const auto& p) { return test_support::paramName(p.param.name); });

// A Say/Get at design 4,8 ("Phone:" and a field of 10: columns 8 to 24)
// named `var`, or moved to `row`, `col`.
Entity field(const std::string& var, int row = 4, int col = 8) {
    return designio::makeSayGet(row, col, "\"Phone:\"", "Phone:", "", var, "C", "", "", "", 10);
}

// The queue as kind, start and name: what copies and moves must get right.
std::vector<std::string> model(const std::vector<Entity>& queue) {
    std::vector<std::string> out;
    for (const Entity& e : queue)
        out.push_back(std::string(designio::kindName(e.nKind)) + " " + std::to_string(e.nY1) + "," +
                      std::to_string(e.nX1) + " " + std::string(e.cVar().substr(0, e.cVar().find(' '))));
    return out;
}

struct CopyCase {
    const char* name;
    std::vector<Entity> before;
    std::string script;  // the pencil starts on the Say/Get's first letter
    std::vector<Entity> after;
};

class CopiesAndMoves : public ToolKeys, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(CopiesAndMoves, KeepTheQueueInOrderNamedAndOnTheScreen) {
    // Here the case's own design replaces the default box and Say.
    loop("key Down 4\nkey Right 8\n" + GetParam().script, GetParam().before);
    // Only kind, position and name are compared, so copies are judged on their order, naming and
    // placement.
    EXPECT_EQ(model(queue()), model(GetParam().after));
}

const Entity kRead = designio::makeRead();
// kSayBelow follows the Read, so copies placed before the Read must go ahead of it.
const Entity kSayBelow = designio::makeSay(12, 8, "\"Name:\"", "Name:", "");

// Copies get the original's name with the next free number: cPhone2, then cPhone3. cCustomerName
// is cut to cCustomer plus a digit. cCustomer2 is taken, so the copy becomes cCustomer3. A name
// with a work area, CUST->PHONE, is copied unchanged. The field spans 17 columns (8 to 24), so the
// farthest start that keeps it on an 80-column screen is 79 - 16 = 63. Both End and a drag to
// column 79 therefore stop at 4,63.
INSTANTIATE_TEST_SUITE_P(
    Scripts, CopiesAndMoves,
    ::testing::Values(CopyCase{"F4 copy goes after its original before the Read with a name of its own",
                               {field("cPhone"), kRead, kSayBelow},
                               "key F4\nkey Down 2\nkey Enter\n",
                               {field("cPhone"), field("cPhone2", 6), kRead, kSayBelow}},
                      CopyCase{"F4 again while carrying places each copy where it is",
                               {field("cPhone"), kRead},
                               "key F4\nkey Down 2\nkey F4\nkey Down 2\nkey Enter\n",
                               {field("cPhone"), field("cPhone2", 6), field("cPhone3", 8), kRead}},
                      CopyCase{"F4 dropped on its original places nothing",
                               {field("cPhone"), kRead},
                               "key F4\nkey F4\nkey Enter\n",
                               {field("cPhone"), kRead}},
                      CopyCase{"block copied then moved and copied again never lands on the original",
                               {field("cPhone"), kRead},
                               "key F5\nkey Right 20\nkey F5\nkey F4\nkey Down 5\nkey F4\nkey Enter\n",
                               {field("cPhone"), field("cPhone2", 9), kRead}},
                      CopyCase{"a name of 10 characters or more is cut for its number",
                               {field("cCustomerName"), field("cCustomer2", 10)},
                               "key F4\nkey Down 2\nkey Enter\n",
                               {field("cCustomerName"), field("cCustomer3", 6), field("cCustomer2", 10)}},
                      CopyCase{"a field of a work area keeps its name",
                               {field("CUST->PHONE")},
                               "key F4\nkey Down 2\nkey Enter\n",
                               {field("CUST->PHONE"), field("CUST->PHONE", 6)}},
                      CopyCase{"F3 and End keep the field on the screen",
                               {field("cPhone")},
                               "key F3\nkey End\nkey Enter\n",
                               {field("cPhone", 4, 63)}},
                      CopyCase{"a drag keeps the field on the screen",
                               {field("cPhone")},
                               mouse(4, 8, "left") + mouse(4, 79) + mouse(4, 79, "release"),
                               {field("cPhone", 4, 63)}}),
    [](const auto& p) { return test_support::paramName(p.param.name); });

// Right 10 moves the pencil to 4,18, past "Name:" (columns 8 to 12), which blanks the status text.
// After the move and its undo and redo, the Say is at 5,8, and Up 3 puts the pencil on the box's
// top edge at 2,8.
TEST_F(ToolKeys, TheStatusLineNamesTheEntityUnderThePencilAndWhatWasUndone) {
    loop("key Down 4\nkey Right 8\n" + dump("on.txt") + "key Right 10\n" + dump("off.txt") +
         "key Left 10\nkey F3\nkey Down\nkey Enter\nkey Ctrl+Z\n" + dump("undone.txt") + "key Ctrl+Y\n" +
         dump("redone.txt") + "key Up 3\n" + dump("box.txt"));
    // The status text starts at column 34 of row 29 and is padded with spaces.
    EXPECT_EQ(row("on.txt", 29).substr(34, 12), "Say: Name:  ");
    EXPECT_EQ(row("off.txt", 29).substr(34, 12), "            ");
    EXPECT_EQ(row("undone.txt", 29).substr(34, 26), "Undone: move of Say at 4,8");
    EXPECT_EQ(row("redone.txt", 29).substr(34, 26), "Redone: move of Say at 4,8");
    EXPECT_EQ(row("box.txt", 29).substr(34, 23), "Double Box 2,5 to 10,60");
}

// The marking rectangle runs from 4,8 to 6,18. Dump row 8 holds design row 4, and the dump's
// columns match the design's.
TEST_F(ToolKeys, TheMarkingRectanglePassesUnderTheEntitiesOnItsEdges) {
    // From the Say's first letter (design 4,8) to 6,18: the text stays whole
    // on the top edge, the band shows on the cells no entity takes.
    loop("key Down 4\nkey Right 8\nkey F5\nkey Down 2\nkey Right 10\n" + dump("band.txt") + "key Esc\n");
    // ║ is the box edge at column 5. "Name:" fills columns 8 to 12 in place of the band, and ─
    // continues from 13 to the corner ┐ at 18.
    EXPECT_EQ(row("band.txt", 8).substr(5).rfind("\u2551  Name:\u2500\u2500\u2500\u2500\u2500\u2510", 0), 0u)
        << row("band.txt", 8);
    // Design row 5 has nothing on it, so the band's sides show at columns 8 and 18.
    EXPECT_EQ(row("band.txt", 9).substr(5).rfind("\u2551  \u2502         \u2502", 0), 0u) << row("band.txt", 9);
}

// With the history's memory full the oldest change goes, the status line
// says so, and the newest can still be undone.
TEST_F(ToolKeys, AFullUndoHistoryDropsTheOldestChangeAndSaysSo) {
    // With a limit of one byte, each move recorded pushes out the one before it. The status line
    // reports the drop, only the second move can be undone, and the Say stays at 4,9 from the
    // first move.
    loop("key Down 4\nkey Right 8\nkey F3\nkey Right\nkey Enter\nkey F3\nkey Right\nkey Enter\n" + dump("full.txt") +
             "key Ctrl+Z\nkey Ctrl+Z\n" + dump("undone.txt"),
         {kBox, kSay}, 1);
    EXPECT_EQ(row("full.txt", 29).substr(34, 35), "Undo full: 1 oldest change dropped ");
    EXPECT_EQ(row("undone.txt", 29).substr(34, 16), "Nothing to undo ");
    EXPECT_EQ(queue(), (std::vector<Entity>{kBox, designio::makeSay(4, 9, "\"Name:\"", "Name:", "")}))
        << "the second move undone, the first kept";
}

// "key x" on the first page must not leave help, since PgDn afterwards still turns pages. help0 to
// help2 are pages 1 to 3, and PgUp from the last page gives page 2 again.
TEST_F(ToolKeys, F1ListsEveryKeyAndEscPutsTheScreenBack) {
    // PgDn turns the pages up to the last, where it stays; PgUp goes back.
    constexpr int kPages = 3;
    std::string script = dump("before.txt") + "key F1\n" + dump("help0.txt") + "key x\n";
    for (int page = 1; page <= kPages; ++page) script += "key PgDn\n" + dump("help" + std::to_string(page) + ".txt");
    loop(script + "key PgUp\n" + dump("back.txt") + "key Esc\n" + dump("after.txt"));
    EXPECT_NE(get("help0.txt").find("Page 1 of 3"), std::string::npos);
    EXPECT_EQ(get("help3.txt"), get("help2.txt")) << "PgDn on the last page stays";
    EXPECT_EQ(get("back.txt"), get("help1.txt"));
    const std::string help = get("help0.txt") + get("help1.txt") + get("help2.txt");
    // Every entry of helpLines, both its keys and its description, must appear somewhere on the
    // three pages.
    for (const editor::HelpLine& line : editor::helpLines()) {
        EXPECT_NE(help.find(std::string(line.keys)), std::string::npos) << line.keys;
        EXPECT_NE(help.find(std::string(line.what)), std::string::npos) << line.what;
    }
    EXPECT_EQ(get("after.txt"), get("before.txt"));
}

// A drag that starts on no entity opens a choice of forms for the rectangle. Both new entities go
// after kBox and kSay, at positions 3 and 4. The line dragged from 18,2 to 22,6 keeps its starting
// row and runs from column 2 to 6.
TEST_F(ToolKeys, ADragOverEmptyCellsStartsTheChosenFormWithTheRectangle) {
    // Double Box from 12,20 to 16,50, its form confirmed at once; then a
    // Horizontal Line dragged downwards and to the right: its length is the
    // longer side.
    loop(mouse(12, 20, "left") + mouse(14, 35) + mouse(16, 50, "release") +
         "key Down\nkey Enter\nkey Enter 5\nkey y\n" + mouse(18, 2, "left") + mouse(22, 6, "release") +
         "key Down 3\nkey Enter\nkey Enter 4\nkey y\n");
    const std::vector<Entity> q = queue();
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[2], designio::makeRectangle(designio::EntityKind::DoubleBox, 12, 20, 16, 50, ""));
    EXPECT_EQ(q[3], designio::makeHorizontalLine(18, 2, 6, ""));
}

TEST_F(ToolKeys, ADragOnAnEntityMovesItAndEscDuringTheDragPutsItBack) {
    // The first drag, from 4,9 to 5,11, moves the Say by 1,2 to 5,10. The second drag grabs the
    // box at 2,30, and Esc puts the box back before the release, so the release changes nothing.
    loop(mouse(4, 9, "left") + mouse(5, 10) + mouse(5, 11, "release") + mouse(2, 30, "left") + mouse(6, 30) +
         "key Esc\n" + mouse(6, 30, "release"));
    EXPECT_EQ(queue(), (std::vector<Entity>{kBox, kSayMoved})) << "the Say moved by one row and two columns";
}

TEST_F(ToolKeys, ADoubleClickOpensTheEntitysForm) {
    // Two press-and-release pairs on the same cell of "Name:" count as a double click. The form is
    // then edited so that the Say's colour becomes W/R.
    loop(mouse(4, 10, "left") + mouse(4, 10, "release") + mouse(4, 10, "left") + mouse(4, 10, "release") +
         dump("form.txt") + "key Down 3\nkey Ctrl+Y\ntext \"W/R\"\nkey Enter\nkey y\n");
    EXPECT_NE(get("form.txt").find("Text  : \"Name:\""), std::string::npos) << get("form.txt");
    EXPECT_EQ(queue(), (std::vector<Entity>{kBox, designio::makeSay(4, 8, "\"Name:\"", "Name:", "W/R")}));
}

TEST_F(ToolKeys, InTheBrowserAClickMovesTheHighlightAndADoubleClickEdits) {
    // Row 9 is the list's second line: a click there, then Enter, opens the
    // Say's form; a double click on the first line opens the box's.
    loop("key F10\n" + std::string("mouse 100 152 left\nmouse 100 152 release\nkey Enter\n") + dump("say.txt") +
         "key Esc\nmouse 100 136 left\nmouse 100 136 release\nmouse 100 136 left\nmouse 100 136 release\n" +
         dump("box.txt") + "key Esc\nkey Esc\n");
    EXPECT_NE(get("say.txt").find("Text  : \"Name:\""), std::string::npos) << get("say.txt");
    // The box's form shows its top row, 2.
    EXPECT_NE(get("box.txt").find("Row    1:  2"), std::string::npos) << get("box.txt");
}

TEST_F(ToolKeys, AltFFindsTheNextEntityAndOffersTheTextAgain) {
    // The search is not case sensitive, since "CCITY" finds the variable cCity. The status line
    // gives the entity's queue position, kind and place. Columns 74 to 78 show the pencil as
    // row:column, each padded to two places.
    const Entity city = designio::makeSayGet(12, 20, "\"City\"", "City", "", "cCity", "C", "", "", "", 20);
    // "name" finds the Say at 4,8; Alt+F and Enter again: only that one holds
    // it, so the pencil stays; "nothing" is not found and the pencil stays;
    // Esc leaves; "CCITY" finds the Say/Get.
    loop("key Alt+F\ntext \"name\"\nkey Enter\n" + dump("found.txt") + "key Alt+F\nkey Enter\n" + dump("again.txt") +
             "key Alt+F\nkey Ctrl+Y\ntext \"nothing\"\nkey Enter\n" + dump("none.txt") + "key Alt+F\nkey Esc\n" +
             "key Alt+F\nkey Ctrl+Y\ntext \"CCITY\"\nkey Enter\n" + dump("city.txt"),
         {kBox, kSay, city});
    EXPECT_EQ(row("found.txt", 29).substr(34, 16), "Found: 2 Say 4,8");
    EXPECT_EQ(row("found.txt", 29).substr(74, 5), " 4: 8");
    EXPECT_EQ(row("again.txt", 29).substr(74, 5), " 4: 8");
    EXPECT_EQ(row("none.txt", 29).substr(34, 18), "Not found: nothing");
    EXPECT_EQ(row("none.txt", 29).substr(74, 5), " 4: 8");
    EXPECT_EQ(row("city.txt", 29).substr(34, 23), "Found: 3 Say/Get 12,20 ");
    EXPECT_EQ(row("city.txt", 29).substr(74, 5), "12:20");
    EXPECT_EQ(queue(), (std::vector<Entity>{kBox, kSay, city})) << "finding changes nothing";
}

TEST_F(ToolKeys, AltNStartsANewDesignAfterTheQuestion) {
    // After y the design is empty, the file name goes back to noname, and the history is cleared,
    // so Ctrl+Z finds nothing to undo.
    loop("key Alt+N\nkey n\n" + dump("kept.txt") + "key Alt+N\nkey y\nkey Ctrl+Z\n" + dump("new.txt"));
    EXPECT_NE(get("kept.txt").find("Name:"), std::string::npos) << "N keeps the design";
    EXPECT_TRUE(queue().empty());
    EXPECT_EQ(row("new.txt", 2), " File: noname");
    EXPECT_EQ(row("new.txt", 29).substr(34, 16), "Nothing to undo ");
}

TEST_F(ToolKeys, AltPgDnSendsToTheBackAndAltPgUpBringsToTheFront) {
    // The Say over the box sent to the back, then brought to the front
    // again; the second Alt+PgUp finds it in front already; undone twice.
    loop("key Down 4\nkey Right 8\nkey Alt+PgDn\n" + dump("back.txt") + "key Alt+PgUp\nkey Alt+PgUp\n" +
         dump("front.txt") + "key Ctrl+Z\n" + dump("undone.txt"));
    EXPECT_EQ(row("back.txt", 29).substr(34, 29), "Sent to the back: Say at 4,8 ");
    EXPECT_EQ(row("front.txt", 29).substr(34, 34), "The Say at 4,8 is in front already");
    EXPECT_EQ(queue(), (std::vector<Entity>{kSay, kBox})) << "the last change undone";
}

// A horizontal line on row 15 from column 10 to 30, apart from the box.
const Entity kLine = designio::makeHorizontalLine(15, 10, 30, "");

struct ResizeCase {
    const char* name;
    std::string script;
    std::vector<Entity> after;  // the box and the line
};

class Resize : public ToolKeys, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(Resize, ACornerOrALinesEndDraggedResizesIt) {
    loop(GetParam().script, {kBox, kLine});
    EXPECT_EQ(queue(), GetParam().after);
}

using designio::EntityKind;
// Dragging the top right corner from 2,60 to 4,50 gives 4,5 to 10,50. Dragging 2,5 past the
// opposite corner 10,60 to 12,70 turns that corner into the new top left. The line's start dragged
// from 10 to 50 passes its end at 30, so the line runs from 30 to 50. A grab at 2,20 is on the
// box's edge but not on a corner, so the drag moves the whole box by 1,1.
INSTANTIATE_TEST_SUITE_P(
    Drags, Resize,
    ::testing::Values(ResizeCase{"the bottom right corner",
                                 mouse(10, 60, "left") + mouse(12, 70) + mouse(12, 70, "release"),
                                 {designio::makeRectangle(EntityKind::DoubleBox, 2, 5, 12, 70, "W+/B"), kLine}},
                      ResizeCase{"the top right corner",
                                 mouse(2, 60, "left") + mouse(4, 50) + mouse(4, 50, "release"),
                                 {designio::makeRectangle(EntityKind::DoubleBox, 4, 5, 10, 50, "W+/B"), kLine}},
                      ResizeCase{"a corner past the other",
                                 mouse(2, 5, "left") + mouse(12, 70) + mouse(12, 70, "release"),
                                 {designio::makeRectangle(EntityKind::DoubleBox, 10, 60, 12, 70, "W+/B"), kLine}},
                      ResizeCase{"a line's end keeps its row",
                                 mouse(15, 30, "left") + mouse(17, 40) + mouse(17, 40, "release"),
                                 {kBox, designio::makeHorizontalLine(15, 10, 40, "")}},
                      ResizeCase{"a line's start past its end",
                                 mouse(15, 10, "left") + mouse(15, 50) + mouse(15, 50, "release"),
                                 {kBox, designio::makeHorizontalLine(15, 30, 50, "")}},
                      ResizeCase{"Esc puts it back",
                                 mouse(10, 60, "left") + mouse(12, 70) + "key Esc\n" + mouse(12, 70, "release"),
                                 {kBox, kLine}},
                      ResizeCase{"undone",
                                 mouse(10, 60, "left") + mouse(12, 70) + mouse(12, 70, "release") + "key Ctrl+Z\n",
                                 {kBox, kLine}},
                      ResizeCase{"an edge that is no corner moves the box",
                                 mouse(2, 20, "left") + mouse(3, 21) + mouse(3, 21, "release"),
                                 {designio::makeRectangle(EntityKind::DoubleBox, 3, 6, 11, 61, "W+/B"), kLine}}),
    [](const auto& p) { return test_support::paramName(p.param.name); });

TEST_F(ToolKeys, AltLInABlockLinesItUpFromTheMenuAsOneChange) {
    const Entity code = designio::makeSay(6, 20, "\"Code\"", "Code", "");
    // Select all, Alt+L, "Left edges": the Say moves to the box's column 5.
    loop("key Alt+A\nkey Alt+L\nkey Enter\n", {kBox, kSay, code});
    EXPECT_EQ(queue(), (std::vector<Entity>{kBox, designio::makeSay(4, 5, "\"Name:\"", "Name:", ""),
                                            designio::makeSay(6, 5, "\"Code\"", "Code", "")}));
    // A letter and a click choose too; Ctrl+Z undoes it whole; Esc in the menu keeps the block.
    loop("key Alt+A\nkey Alt+L\ntext \"t\"\nkey Enter\nkey Ctrl+Z\n", {kBox, kSay, code});
    EXPECT_EQ(queue(), (std::vector<Entity>{kBox, kSay, code}));
    // The first Esc closes the menu and the second drops the block, so the design stays as it was.
    loop("key Alt+A\nkey Alt+L\nkey Esc\nkey Esc\n", {kBox, kSay, code});
    EXPECT_EQ(queue(), (std::vector<Entity>{kBox, kSay, code}));
}

TEST_F(ToolKeys, AShiftDragSelectsWhatIsInsideTheRectangle) {
    // From the box's corner, which without Shift would resize it: the box and
    // the Say selected, taken with F5, moved two right and dropped.
    loop("hold shift\n" + mouse(2, 5, "left") + mouse(12, 70) + mouse(12, 70, "release") + "hold none\n" +
         "key F5\nkey Right 2\nkey Enter\n");
    EXPECT_EQ(queue(),
              (std::vector<Entity>{designio::makeRectangle(designio::EntityKind::DoubleBox, 2, 7, 10, 62, "W+/B"),
                                   designio::makeSay(4, 10, "\"Name:\"", "Name:", "")}));
    // Around the Say alone, then Alt+X cuts it to the clipboard.
    Rig& rig =
        loop("hold shift\n" + mouse(3, 6, "left") + mouse(5, 20) + mouse(5, 20, "release") + "hold none\nkey Alt+X\n");
    EXPECT_EQ(queue(), (std::vector<Entity>{kBox}));
    // The clipboard must contain the cut Say as "say 4 8".
    EXPECT_NE(rig.host.clipboard().find("say 4 8"), std::string::npos) << rig.host.clipboard();
}

}  // namespace
