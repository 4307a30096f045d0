/*
 * Checks memoedit driven by a Rig, which scripts keystrokes, calls host.onPump with the reason
 * each time it waits, and reads n screen characters with row(r, c, n). memoedit takes the text,
 * the window's top, left, bottom and right, all inclusive, so 2, 2, 6, 11 is five rows of ten
 * columns, then whether editing is allowed and an optional line length for wrapping. Ctrl+W
 * returns the text as it stands, with '\x8D\n' soft line ends where rows wrap; Esc returns the
 * text it was given. The cursor checks subtract the window origin from the screen's row and col.
 */
#include "platform/memoedit.h"

#include <gtest/gtest.h>

#include "tests/platform/rig.h"

namespace platform {
namespace {

using testing::Keys;
using testing::Rig;

// Each line ends in CR LF, so the text ends with an empty line after the last number.
std::string numberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
}

TEST(Memoedit, ReadOnlyGivesTheTextBackUnchanged) {
    const std::string text = "FUNCTION VELKSD()\r\n   LOCAL GetList := {}\r\nRETURN NIL\r\n";
    // With editing off, both ways out return the text unchanged, whatever edit keys came first.
    for (int end : {int(kEsc), int(kCtrlW)}) {
        Rig rig;
        rig.script({kDown, kEnd, "typed", kDel, kBackspace, kEnter, kCtrlY, kTab, end});
        // Columns 6 to 72 are 67 columns, and the three lines fill rows 6 to 8, so row 9 is blank.
        EXPECT_EQ(memoedit(rig.rt, text, 6, 6, 25, 72, false), text);
        EXPECT_EQ(rig.row(6, 6, 17), "FUNCTION VELKSD()");
        EXPECT_EQ(rig.row(7, 6, 22), "   LOCAL GetList := {}");
        EXPECT_EQ(rig.row(9, 6, 67), std::string(67, ' '));
    }
}

TEST(Memoedit, PagesAndEndsMoveTheView) {
    const std::string text = numberedLines(50);
    Rig rig;
    std::vector<std::string> tops;
    rig.script({kPgDn, kCtrlPgDn, kCtrlPgUp, kEsc});
    // The pump runs with KeyboardKey before each scripted key is read, so the four records show
    // the view before PgDn, Ctrl+PgDn, Ctrl+PgUp and Esc.
    rig.host.onPump = [&](host::Poll why) {
        if (why == host::Poll::KeyboardKey) tops.push_back(rig.row(2, 2, 8));
    };
    memoedit(rig.rt, text, 2, 2, 6, 30, false);
    // Before each key: the first screen line of the window.
    ASSERT_EQ(tops.size(), 4u);
    EXPECT_EQ(tops[0], "line 1  ");
    EXPECT_EQ(tops[1], "line 6  ");
    EXPECT_EQ(tops[2], "line 47 ");  // the end: the empty line after line 50 at the bottom
    EXPECT_EQ(tops[3], "line 1  ");
}

TEST(Memoedit, EditingReturnsTheNewTextWithCtrlWOnly) {
    const std::string text = "ab\r\ncd";
    Rig rig;
    // After Ins typed characters go in, not over: X lands between a and b, Down and Left put the
    // cursor before d, Enter splits 'cd', and 'new' goes before d.
    rig.script({kIns, kRight, "X", kDown, kLeft, kEnter, "new", kCtrlW});
    EXPECT_EQ(memoedit(rig.rt, text, 0, 0, 5, 20, true), "aXb\r\nc\r\nnewd");
    // With the scoreboard off, Esc after typing returns the old text without asking.
    rig.rt.settings().scoreboard(false);
    rig.script({"zzz", kEsc});
    EXPECT_EQ(memoedit(rig.rt, text, 0, 0, 5, 20, true), text);
}

TEST(Memoedit, EscAfterChangesAsksOnTheScoreboard) {
    const std::string text = "ab";
    Rig rig;
    std::string asked;
    rig.host.onPump = [&](host::Poll) {
        if (asked.empty() && rig.row(0, 60, 17) != std::string(17, ' ')) asked = rig.row(0, 60, 17);
    };
    // x changes the text, so Esc asks; n goes back to editing, and the last y answers the second
    // question, so the text comes back as given.
    rig.script({"x", kEsc, "n", "y", kEsc, "y"});
    EXPECT_EQ(memoedit(rig.rt, text, 2, 0, 5, 20, true), text);
    EXPECT_EQ(asked, "Abort Edit? (Y/N)");
    EXPECT_EQ(rig.row(0, 60, 17), std::string(17, ' '));
    // Without Ins, x overwrites a, so Ctrl+W gives 'xb'.
    rig.script({"x", kEsc, "n", kCtrlW});
    EXPECT_EQ(memoedit(rig.rt, text, 2, 0, 5, 20, true), "xb");
    rig.script({kEsc});  // nothing changed: no question
    EXPECT_EQ(memoedit(rig.rt, text, 2, 0, 5, 20, true), text);
}

TEST(Memoedit, KeysMoveTheCursorAndTheView) {
    struct Case {
        const char* name;
        std::string text;
        bool edit;
        std::optional<int> lineLength;
        Keys keys;
        std::string result;  // what Ctrl+W gives back
        std::string topRow;  // the window's first row afterwards
        int row, col;        // the cursor in the window
    };
    const std::string lines = numberedLines(50);
    const std::string words = "alpha beta gamma delta";
    const std::string wide = "0123456789012345678901234567890\r\nab";
    const std::string long2 = "aaaa bbbb cccc ddd eeee ffff gggg hhhh\r\n";  // two rows of line length 20
    // In the sideways case End on the 31-character line puts the cursor at column 31, shown in
    // window column 9, so the view starts at column 22 ('234567890 '); Down onto 'ab' keeps that
    // scroll and that column.
    const Case cases[] = {
        {"read-only Down scrolls from the first key", lines, false, {}, Keys(6, kDown), lines, "line 7    ", 4, 0},
        {"read-only Up goes to the top row, then scrolls",
         lines,
         false,
         {},
         {kDown, kDown, kUp},
         lines,
         "line 2    ",
         0,
         0},
        {"read-only Right stops at the last column", "ab", false, {}, Keys(15, kRight), "ab", "ab        ", 0, 9},
        {"read-only End after a wrapped row's blank",
         words,
         false,
         {},
         {kEnd},
         "alpha \x8D\nbeta \x8D\ngamma \x8D\ndelta",
         "alpha     ",
         0,
         6},
        {"editing, typing at the edge wraps", "", true, {}, {"hello world"}, "hello \x8D\nworld", "hello     ", 1, 5},
        {"editing, wraps come back as soft line ends",
         words,
         true,
         12,
         {},
         "alpha beta \x8D\ngamma delta",
         "alpha beta",
         0,
         0},
        {"editing, End then Down keeps the sideways scroll", wide, true, 40, {kEnd, kDown}, wide, "234567890 ", 1, 9},
        {"read-only End then Down keeps the sideways scroll",
         long2 + numberedLines(9),
         false,
         20,
         {kEnd, kDown},
         "aaaa bbbb cccc ddd \x8D\neeee ffff gggg hhhh\r\n" + numberedLines(9),
         " gggg hhhh",
         4,
         9},
        {"editing, typing past a row's end pads",
         "ab",
         true,
         {},
         {kRight, kRight, kRight, "c"},
         "ab c",
         "ab c      ",
         0,
         4},
    };
    for (const Case& c : cases) {
        Rig rig;
        Keys keys = c.keys;
        // Ctrl+W ends every script so memoedit returns the text, soft line ends included.
        keys.push_back(kCtrlW);
        rig.script(keys);
        EXPECT_EQ(memoedit(rig.rt, c.text, 2, 2, 6, 11, c.edit, c.lineLength), c.result) << c.name;
        EXPECT_EQ(rig.row(2, 2, 10), c.topRow) << c.name;
        EXPECT_EQ(rig.rt.screen().row() - 2, c.row) << c.name;
        EXPECT_EQ(rig.rt.screen().col() - 2, c.col) << c.name;
    }
}

// The code window's case: read-only, 10 rows by 30 columns, a first line
// that wraps into three rows.
TEST(Memoedit, ReadOnlyScrollsFromTheFirstKey) {
    const std::string first = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron";
    const std::string text = first + "\r\n" + numberedLines(20);
    struct Case {
        const char* name;
        std::optional<int> lineLength;
        Keys keys;
        std::string topRow;  // the window's first row afterwards
        int row, col;        // the cursor in the window
    };
    // Forty Rights take the cursor to column 40; shown in the last window column 29, the view
    // starts at column 11, hence first.substr(11, 30).
    const Case cases[] = {
        {"Down three times", {}, Keys(3, kDown), "line 1", 9, 0},
        {"Down five times", {}, Keys(5, kDown), "line 3", 9, 0},
        {"Right forty times, line length 60", 60, Keys(40, kRight), first.substr(11, 30), 0, 29},
        {"End, line length 60", 60, {kEnd}, first.substr(27, 30), 0, 29},
        {"End then Down, line length 60", 60, {kEnd, kDown}, "", 9, 29},  // still scrolled to column 27
    };
    // Ctrl+W gives the text back with a soft line end where a row wraps.
    const std::string wrapped =
        "alpha beta gamma delta \x8D\nepsilon zeta eta theta iota \x8D\nkappa lambda mu nu xi omicron";
    const std::string wrapped60 =
        "alpha beta gamma delta epsilon zeta eta theta iota kappa \x8D\nlambda mu nu xi omicron";
    for (const Case& c : cases) {
        Rig rig;
        Keys keys = c.keys;
        keys.push_back(kCtrlW);
        rig.script(keys);
        EXPECT_EQ(memoedit(rig.rt, text, 2, 2, 11, 31, false, c.lineLength),
                  (c.lineLength ? wrapped60 : wrapped) + "\r\n" + numberedLines(20))
            << c.name;
        std::string top = c.topRow;
        // The expected row is padded to the thirty window columns.
        top.resize(30, ' ');
        EXPECT_EQ(rig.row(2, 2, 30), top) << c.name;
        EXPECT_EQ(rig.rt.screen().row() - 2, c.row) << c.name;
        EXPECT_EQ(rig.rt.screen().col() - 2, c.col) << c.name;
    }
}

// A lone LF and CR LF come back as given; only the wrap adds a soft line end.
TEST(Memoedit, ReadOnlyCtrlWKeepsTheLineEndsItWasGiven) {
    Rig rig;
    rig.script({kCtrlW});
    EXPECT_EQ(memoedit(rig.rt, "one\ntwo\r\nalpha beta gamma", 0, 0, 5, 11, false),
              "one\ntwo\r\nalpha beta \x8D\ngamma");
}

TEST(Memoedit, LongLinesWrapAtABlank) {
    Rig rig;
    rig.script({kEsc});
    // Columns 0 to 11 make twelve, so 'alpha beta ' fits on one row and gamma starts the next.
    memoedit(rig.rt, "alpha beta gamma delta", 0, 0, 5, 11, false);
    EXPECT_EQ(rig.row(0, 0, 12), "alpha beta  ");
    EXPECT_EQ(rig.row(1, 0, 12), "gamma delta ");
}

}  // namespace
}  // namespace platform
