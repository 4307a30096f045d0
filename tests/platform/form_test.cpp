/*
 * Tests readmodal, which runs a GetList of fields added by addGet, reads scripted keys and writes
 * the edited values back to the bound variables. FormRig builds a three-field form whose WHEN
 * hooks log each entry, so tests can compare the order in which fields are visited; other tests
 * build small lists by hand. Screen rows, lastkey and the host's key queue are read after
 * readmodal returns, or inside host.onPump and VALID hooks while it runs.
 */
#include "platform/form.h"

#include <gtest/gtest.h>

#include "platform/strings.h"
#include "tests/platform/rig.h"

namespace platform {
namespace {

using testing::Keys;
using testing::Rig;

// A form of three fields: two numbers ("99") and a text ("@S45", 120 wide),
// each noting when the cursor enters it.
struct FormRig : Rig {
    int nY = 3, nX = 7;
    // It is 120 characters long, more than the 45-column window that @S45 shows.
    std::string cText = std::string("Hello") + std::string(115, ' ');
    std::vector<std::string> visits;
    GetList list;

    // Passed as each field's WHEN hook, it logs the name whenever the cursor comes to the field
    // and always lets it in.
    GetCheck visit(const char* name) {
        return [this, name](Get&) {
            visits.push_back(name);
            return true;
        };
    }
    void build() {
        addGet(rt, list, 13, 21, nY, "nY", "99", {}, visit("nY"));
        addGet(rt, list, 14, 21, nX, "nX", "99", {}, visit("nX"));
        addGet(rt, list, 15, 21, cText, "cText", "@S45", {}, visit("cText"));
    }
    // Queues the keys on the host and returns what readmodal returns.
    bool read(const Keys& keys) {
        script(keys);
        return readmodal(rt, list);
    }
};

struct NavigationCase {
    const char* name;
    Keys keys;
    std::vector<std::string> visits;
    int lastKey;
};

TEST(Form, KeysMoveBetweenFieldsAndEndTheForm) {
    // A field is logged again each time it is re-entered, so Up on the first field logs nY twice;
    // lastKey is the key that ended the form.
    const NavigationCase cases[] = {
        {"Enter on the last ends", {kEnter, kEnter, kEnter}, {"nY", "nX", "cText"}, kEnter},
        {"Down and Tab go on, Up and Shift+Tab back",
         {kDown, kTab, kUp, kShiftTab, kPgDn},
         {"nY", "nX", "cText", "nX", "nY"},
         kPgDn},
        {"Up on the first and Down on the last stay",
         {kUp, kDown, kDown, kDown, kCtrlW},
         {"nY", "nY", "nX", "cText", "cText"},
         kCtrlW},
        {"PgUp ends", {kDown, kPgUp}, {"nY", "nX"}, kPgUp},
        {"Esc ends", {kDown, kEsc}, {"nY", "nX"}, kEsc},
    };
    for (const NavigationCase& c : cases) {
        FormRig rig;
        rig.build();
        rig.read(c.keys);
        EXPECT_EQ(rig.visits, c.visits) << c.name;
        EXPECT_EQ(rig.rt.keyboard().lastkey(), c.lastKey) << c.name;
        EXPECT_TRUE(rig.host.keys.empty()) << c.name;
    }
}

TEST(Form, EscUndoesOnlyTheCurrentFieldsEdit) {
    FormRig rig;
    rig.build();
    // "5" and Enter commit nY. The "9" typed in nX is then dropped by Esc, so nX keeps 7 and its
    // screen text stays " 7"; 27 is Esc's key code.
    EXPECT_TRUE(rig.read({"5", kEnter, "9", kEsc}));
    EXPECT_EQ(rig.nY, 5);
    EXPECT_EQ(rig.nX, 7);
    EXPECT_EQ(rig.rt.keyboard().lastkey(), 27);
    EXPECT_EQ(rig.row(14, 21, 2), " 7");
}

TEST(Form, FirstDigitTypedReplacesANumber) {
    FormRig rig;
    rig.build();
    rig.nY = 12;
    rig.read({"5", kEnter, "42", kPgDn});
    EXPECT_EQ(rig.nY, 5);
    EXPECT_EQ(rig.nX, 42);
    EXPECT_EQ(rig.row(13, 21, 2), " 5");
    // After a move the digit is written over the text instead.
    FormRig moved;
    moved.build();
    // Home goes to the first column, the blank in " 3", and "4" overwrites it to give 43.
    moved.read({kHome, "4", kPgDn});
    EXPECT_EQ(moved.nY, 43);
}

TEST(Form, AnEditedNumberKeepsItsWidth) {
    Rig rig;
    GetList list;
    // Editing keeps the value's width of three, so 5 shows as "  5".
    Value count(valNumber("200"));  // three columns wide
    addGet(rig.rt, list, 1, 1, count, "count", "");
    rig.script({"5", kEnter});
    readmodal(rig.rt, list);
    EXPECT_EQ(str(count.numeric()), "  5");
}

TEST(Form, DecimalPointMovesTheCursorToTheFraction) {
    Rig rig;
    GetList list;
    double amount = 3.25;
    addGet(rig.rt, list, 1, 1, amount, "amount", "999.99");
    EXPECT_EQ(rig.row(1, 1, 6), "  3.25");
    // "12" replaces 3.25, "." jumps to the first decimal and "5" fills it, giving 12.50.
    rig.script({"12", ".", "5", kEnter});
    readmodal(rig.rt, list);
    EXPECT_DOUBLE_EQ(amount, 12.5);
    EXPECT_EQ(rig.row(1, 1, 6), " 12.50");
}

TEST(Form, TypingPastTheEndMovesOnUnlessConfirmIsOn) {
    for (bool confirm : {false, true}) {
        FormRig rig;
        rig.build();
        rig.rt.settings().confirm(confirm);
        // With confirm off, filling nY's two columns moves on, so "3" starts nX. With confirm on,
        // the cursor stays in nY, which ends as 13, and nX keeps 7.
        rig.read({"1", "2", "3", kEnter, kPgDn});
        EXPECT_EQ(rig.nY, confirm ? 13 : 12) << "confirm " << confirm;
        EXPECT_EQ(rig.nX, confirm ? 7 : 3) << "confirm " << confirm;
    }
}

TEST(Form, ScrollingFieldShowsAWindowThatFollowsTheCursor) {
    FormRig rig;
    // The "#" sits just after the 45-column window (21 + 45 = 66), so the row shows whether the
    // field draws past its window.
    rig.rt.screen().say(15, 66, "#");
    rig.build();
    EXPECT_EQ(rig.row(15, 21, 46), "Hello" + std::string(40, ' ') + "#");  // 45 columns
    const std::string typed = std::string(50, 'x') + "ABCDE";
    rig.script({kDown, kDown, typed});
    bool seen = false;
    // Runs on host pumps while readmodal waits. It checks the screen once, the first time the
    // keyboard is empty with no scripted key left, then queues PgDn to end the form.
    rig.host.onPump = [&](host::Poll why) {
        if (seen || why != host::Poll::KeyboardEmpty || !rig.host.keys.empty()) return;
        // All typed: the cursor is at column 55 of the text, the window's last.
        seen = true;
        EXPECT_EQ(rig.row(15, 21, 46), std::string(39, 'x') + "ABCDE #");
        EXPECT_EQ(rig.rt.screen().col(), 21 + 44);
        rig.host.keys.push_back(*keystrokeFromKeyCode(kPgDn));
    };
    readmodal(rig.rt, rig.list);
    EXPECT_TRUE(seen);
    // The 55 typed characters replace the start of the text, and the other 65 of the 120 stay
    // blank.
    EXPECT_EQ(rig.cText, typed + std::string(65, ' '));
    EXPECT_EQ(rig.row(15, 21, 46), std::string(45, 'x') + "#");  // shown from its start again
}

TEST(Form, UpperCaseFunctionTurnsTypedLetters) {
    Rig rig;
    GetList list;
    std::string type = " ";
    std::string name(80, ' ');
    // @! turns typed letters into capitals; with S35 the field also scrolls, and the variable
    // keeps its 80 characters.
    addGet(rig.rt, list, 19, 21, type, "cType", "@!");
    addGet(rig.rt, list, 20, 21, name, "cFile", "@!S35");
    rig.script({"c", "screen.prf", kEnter});
    readmodal(rig.rt, list);
    EXPECT_EQ(type, "C");
    EXPECT_EQ(name.substr(0, 10), "SCREEN.PRF");
    EXPECT_EQ(name.size(), 80u);
}

TEST(Form, ValidKeepsTheCursorInTheFieldUntilItHolds) {
    Rig rig;
    GetList list;
    std::string cVar(20, ' ');
    int next = 0, checks = 0;
    addGet(rig.rt, list, 1, 1, cVar, "cVar", "@S45", [&](Get&) {
        ++checks;
        return cVar.find_first_not_of(' ') != std::string::npos;
    });
    addGet(rig.rt, list, 2, 1, next, "next");
    rig.script({kEnter, kDown, "v", kEnter, "1", kEnter});
    readmodal(rig.rt, list);
    // Enter on the blank field fails VALID, Down fails it again, and after "v" the third check
    // passes, which lets "1" go into next.
    EXPECT_EQ(checks, 3);
    EXPECT_EQ(cVar.substr(0, 1), "v");
    EXPECT_EQ(next, 1);
}

TEST(Form, EscLeavesWithoutValidAndWhenSkipsAField) {
    Rig rig;
    GetList list;
    int a = 1, b = 2, c = 3, valids = 0;
    addGet(rig.rt, list, 1, 1, a, "a", "99", [&](Get&) {
        ++valids;
        return false;
    });
    addGet(rig.rt, list, 2, 1, b, "b", "99", {}, [](Get&) { return false; });
    addGet(rig.rt, list, 3, 1, c, "c", "99");
    rig.script({kEsc});
    // Esc leaves at once without calling a's VALID.
    readmodal(rig.rt, list);
    EXPECT_EQ(valids, 0);

    // From c, Up skips b; from a (its VALID now true), Enter skips b too.
    list[0] = Get(1, 1, a, "a", "99", {}, {}, {}, {});
    rig.script({kUp, "4", kEnter, "5", kEnter});
    readmodal(rig.rt, list, 3);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 5);
}

TEST(Form, RangecheckPassesAnUnchangedValue) {
    Rig rig;
    rig.rt.settings().scoreboard(false);
    rig.rt.settings().confirm(true);
    GetList list;
    int nY1 = 3, nY2 = 3;
    addGet(rig.rt, list, 12, 21, nY1, "nY1", "99", [&](Get& g) { return rangecheck(rig.rt, g, 0, 24); });
    addGet(rig.rt, list, 12, 51, nY2, "nY2", "99", [&](Get& g) { return rangecheck(rig.rt, g, nY1, 24); });
    // Row 1 raised above row 2: row 2 left unchanged passes; changed below row 1 it is refused.
    rig.script({"10", kEnter, kEnter});
    readmodal(rig.rt, list);
    EXPECT_EQ(nY1, 10);
    EXPECT_EQ(nY2, 3);
    EXPECT_EQ(rig.rt.keyboard().lastkey(), kEnter);

    // 5 is below nY1 and is refused, which keeps the cursor in nY2; "12" is then accepted.
    rig.script({kDown, "5", kEnter, "12", kEnter});
    readmodal(rig.rt, list);
    EXPECT_EQ(nY2, 12);
    EXPECT_EQ(rig.row(0), std::string(80, ' '));  // score board off: no message
    // Esc after a refused value puts the field back.
    rig.script({kDown, "99", kEnter, kEsc});
    readmodal(rig.rt, list);
    EXPECT_EQ(nY2, 12);
}

TEST(Form, RangecheckShowsTheRangeWithTheScoreboardOn) {
    Rig rig;
    GetList list;
    int n = 5;
    addGet(rig.rt, list, 5, 5, n, "n", "99", [&](Get& g) { return rangecheck(rig.rt, g, 0, 24); });
    std::string shown;
    // Records row 0 the first time it holds a range message, while the read is still running.
    rig.host.onPump = [&](host::Poll) {
        if (shown.empty() && rig.row(0).find("Range") != std::string::npos) shown = rig.row(0);
    };
    // "30" fills the field and is refused. "20" then passes and, since this is the only field,
    // ends the read; the message at columns 60 to 73 is cleared.
    rig.script({"30", "20"});
    readmodal(rig.rt, list);
    EXPECT_EQ(n, 20);
    EXPECT_EQ(shown.substr(60, 14), "Range: 0 - 24 ");
    EXPECT_EQ(rig.row(0, 60, 14), std::string(14, ' '));
}

TEST(Form, ActiveFieldInTheEnhancedColourOthersUnselected) {
    Rig rig;
    // The slots are standard, enhanced and, fifth, unselected. A waiting field shows N/BG (0 on 3)
    // and the active field shows W+/R (15 on 4).
    rig.rt.screen().setcolor("GR+/B,W+/R,,,N/BG");
    GetList list;
    int a = 1, b = 2;
    bool checked = false;
    addGet(rig.rt, list, 1, 1, a, "a", "99");
    addGet(rig.rt, list, 2, 1, b, "b", "99", [&](Get&) {
        checked = true;
        EXPECT_TRUE(testing::sameColours(rig.grid.cell(1, 1).colours, CellColours{0, 3}));
        EXPECT_TRUE(testing::sameColours(rig.grid.cell(2, 1).colours, CellColours{15, 4}));
        return true;
    });
    rig.script({kDown, kEnter});
    readmodal(rig.rt, list);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(testing::sameColours(rig.grid.cell(2, 1).colours, CellColours{0, 3}));
}

TEST(Form, APictureItDoesNotKnowEditsPlainText) {
    Rig rig;
    GetList list;
    std::string a = "abc", b = "abc";
    addGet(rig.rt, list, 1, 1, a, "a", "@Q");
    addGet(rig.rt, list, 2, 1, b, "b", "hello");
    // Both pictures leave plain overwrite editing: "x" replaces a's first character, and Right
    // then "y" replaces b's second.
    rig.script({"x", kEnter, kRight, "y", kEnter});
    readmodal(rig.rt, list);
    EXPECT_EQ(a, "xbc");
    EXPECT_EQ(b, "ayc");
}

// A value as a failure message shows it.
std::string shown(const Value& v) {
    // Shows dates as dtos text, strings in quotes, numbers trimmed with six decimals, and anything
    // else through transform with an empty picture, so failures print readable values.
    if (v.isDate()) return dtos(v.date());
    if (v.isString()) return '"' + v.string() + '"';
    if (v.isNumber()) return alltrim(str(v.number(), 30, 6));
    return transform(v, "");
}

TEST(Form, EditingKeys) {
    struct Case {
        Value start;
        const char* picture;
        Keys keys;
        Value wanted;
    };
    const Value hello("hello world ");
    // The width stays fixed: inserting "xy" pushes "d " off the end. Ctrl+T deletes the word to
    // the right of the cursor, Ctrl+Y deletes the rest of the field, and Ctrl+U undoes the edits
    // typed so far.
    const Case cases[] = {
        {hello, "", {"xy"}, "xyllo world "},
        {hello, "", {kIns, "xy", kIns}, "xyhello worl"},
        {hello, "", {kRight, kRight, kBackspace, kDel}, "hlo world   "},
        {hello, "", {kCtrlT}, "world       "},
        {hello, "", {kCtrlRight, kCtrlY}, "hello       "},
        {hello, "", {kEnd, "!"}, "hello world!"},
        {hello, "", {kEnd, kCtrlLeft, "W"}, "hello World "},
        {hello, "", {"xx", kCtrlU, "j"}, "jello world "},
        // Del and Backspace shift up to the next template literal only.
        {Value(123.45, 2), "999.99", {kEnd, kBackspace, kBackspace}, Value(12.5, 2)},
        {Value(123.45, 2), "999.99", {kRight, kDel}, Value(13.45, 2)},
        {"5551234567", "@R (999) 999-9999", {kHome, kDel}, "55 1234567"},
        {"ab-cd", "XX-XX", {kDel}, "b -cd"},
        // A sign goes before the digits only.
        {0, "9999", {"5", "-"}, 5},
        {0, "9999", {"-", "5"}, -5},
        // @E: the comma is the decimal point, dates go day first.
        {0, "@E 9,999.99", {"1234,5"}, 1234.5},
        {Value(dateFromYmd(1999, 1, 2)), "@E", {"3112"}, Value(dateFromYmd(1999, 12, 31))},
        {Value(dateFromYmd(1999, 1, 2)), "", {"1231"}, Value(dateFromYmd(1999, 12, 31))},
        // The other functions keep the template.
        {0, "@C 999.99", {"12.5"}, 12.5},
        {0, "@X 999", {"42"}, 42},
    };
    for (const Case& c : cases) {
        Rig rig;
        GetList list;
        Value var = c.start;
        addGet(rig.rt, list, 1, 1, var, "var", c.picture);
        Keys keys = c.keys;
        keys.push_back(kEnter);
        rig.script(keys);
        readmodal(rig.rt, list);
        EXPECT_EQ(shown(var), shown(c.wanted)) << shown(c.start) << " with \"" << c.picture << '"';
    }
}

}  // namespace
}  // namespace platform
