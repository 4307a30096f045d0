/*
 * Tests the message table behind GIVEMSG and the scrolling-text routines. It covers placeholder
 * filling in the English table, table entries that are arrays or logicals, and a table installed
 * by reference. It also covers the Marquee stepping that MSGSCROLL draws. MSGSCROLL, MESSAGE and
 * startUp run on a Rig whose character grid replaces the graphics terminal and whose virtual clock
 * times the steps.
 */
#include <gtest/gtest.h>

#include "library/messages.h"
#include "tests/library/library_rig.h"

namespace library::testing {
namespace {

using platform::Array;
using platform::Value;

struct GiveCase {
    const char* name;
    int nMsg;
    // std::nullopt and an empty Array both leave %1 in the text.
    std::optional<Array> args;
    const char* want;
};

class GiveMsg : public ::testing::TestWithParam<GiveCase> {};

TEST_P(GiveMsg, FillsPlaceholdersInTurn) {
    Messages m;
    m.SETENGLISH();
    Value got = m.GIVEMSG(GetParam().nMsg, GetParam().args);
    ASSERT_TRUE(got.isString());
    EXPECT_EQ(got.string(), GetParam().want);
}

// An argument put in is itself read for placeholders: "%2" replacing %1 is then filled with the
// second argument, "X". A number argument is written as its text.
INSTANTIATE_TEST_SUITE_P(
    English, GiveMsg,
    ::testing::Values(GiveCase{"DeleteAFile", 45, Array{"A.TXT"}, "Delete A.TXT? (Y/N)"},
                      GiveCase{"AReplacementBringsInTheNextPlaceholder", 45, Array{"%2", "X"}, "Delete X? (Y/N)"},
                      GiveCase{"DriveLetter", 10, Array{"A:"}, "Insert a disk in A:"},
                      GiveCase{"NoArguments", 10, std::nullopt, "Insert a disk in %1"},
                      GiveCase{"EmptyArguments", 10, Array{}, "Insert a disk in %1"},
                      GiveCase{"ANumberAsText", 45, Array{12}, "Delete 12? (Y/N)"},
                      GiveCase{"TenthArgumentFillsStar", 45, Array{"a", "b", "c", "d", "e", "f", "g", "h", "i", "J"},
                               "Delete a? (Y/N)"},
                      GiveCase{"ColonsLineUp", 14, std::nullopt, "Backup date    : "},
                      GiveCase{"Misspelt", 56, std::nullopt, "Do wou want to exit and save changes? (Y/N)"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Messages, EnglishTableElements) {
    Messages m;
    EXPECT_TRUE(m.GIVEMSG(1).isNil()) << "empty before start-up";
    m.SETENGLISH();
    ASSERT_EQ(m.table().array().size(), size_t(kEnglishMessages));
    EXPECT_EQ(m.GIVEMSG(20).string(), "YN");
    const Array& months = m.GIVEMSG(28).array();
    ASSERT_EQ(months.size(), 12u);
    EXPECT_EQ(months.front().string(), "January");
    EXPECT_EQ(months.back().string(), "December");
    // Message 57 is a logical, not text.
    EXPECT_EQ(m.GIVEMSG(57), Value(true));
    const Array& bar = m.GIVEMSG(50).array();
    ASSERT_EQ(bar.size(), 6u);
    EXPECT_EQ(bar[0].string(), "\x1A\x1B");
    EXPECT_EQ(bar[2].string(), "<\xD9");
    const Array& game = m.GIVEMSG(51).array();
    ASSERT_EQ(game.size(), 4u);
    EXPECT_TRUE(game[3].isNil());
    // These labels are padded so their colon sits at column 15.
    for (int i : {2, 3, 4, 5, 6, 7, 8, 9, 14, 15}) EXPECT_EQ(m.GIVEMSG(i).string().find(':'), 15u) << i;
}

TEST(Messages, NumbersOutsideTheTableGiveNil) {
    Messages m;
    m.SETENGLISH();
    // Both ends are checked: 0 and below, and 58 and above.
    for (int n : {0, -1, 58, 1000}) EXPECT_TRUE(m.GIVEMSG(n, Array{"x"}).isNil()) << n;
}

TEST(Messages, SetLenguajKeepsTheTableByReference) {
    Messages m;
    Value table(Array{"Hola %1"});
    m.SETLENGUAJ(table);
    table.array()[0] = Value("Adios %1");
    // The change made after SETLENGUAJ shows in GIVEMSG, so the table is shared rather than
    // copied.
    EXPECT_EQ(m.GIVEMSG(1, Array{"Ana"}).string(), "Adios Ana");
}

TEST(Marquee, FieldOfTenWithAB) {
    Marquee marquee(10, "AB");
    std::vector<std::string> fields;
    // With a field of 10 and two characters, a pass takes 10 + 2 = 12 steps that return false, the
    // text entering at the right and leaving at the left; the 13th returns true.
    for (int step = 1; step <= 12; ++step) {
        ASSERT_FALSE(marquee.step()) << "step " << step;
        fields.push_back(marquee.field());
    }
    EXPECT_EQ(fields[0], "         A");
    EXPECT_EQ(fields[1], "        AB");
    EXPECT_EQ(fields[8], " AB");
    EXPECT_EQ(fields[9], "AB        ");
    EXPECT_EQ(fields[10], "B         ");
    EXPECT_EQ(fields[11], "          ");
    EXPECT_TRUE(marquee.step()) << "step 13 ends the pass";
    EXPECT_EQ(marquee.passes(), 1);
    marquee.step();
    EXPECT_EQ(marquee.field(), "         A") << "the next pass enters again";
}

// Records what reaches the terminal on one row.
class RowRecorder final : public platform::Terminal {
public:
    // Forwards every call to the wrapped terminal. For writeAt on the watched row only, it also
    // records the text, so a test sees that row's writes in order.
    RowRecorder(platform::Terminal& inner, int row) : inner_(inner), row_(row) {}
    int maxRow() const override { return inner_.maxRow(); }
    int maxCol() const override { return inner_.maxCol(); }
    void setCursorPos(int r, int c) override { inner_.setCursorPos(r, c); }
    void getCursorPos(int& r, int& c) const override { inner_.getCursorPos(r, c); }
    void writeAt(int r, int c, std::string_view text) override {
        if (r == row_) writes.emplace_back(text);
        inner_.writeAt(r, c, text);
    }
    void writeAtCursor(std::string_view text) override { inner_.writeAtCursor(text); }
    void writeConsole(std::string_view text) override { inner_.writeConsole(text); }
    void repeatChar(int r, int c, uint8_t ch, int n) override { inner_.repeatChar(r, c, ch, n); }
    void paintBox(int t, int l, int b, int r, std::string_view f) override { inner_.drawBox(t, l, b, r, f); }
    void scrollRegion(int t, int l, int b, int r, int n) override { inner_.scrollRegion(t, l, b, r, n); }
    int regionSaveSize(int t, int l, int b, int r) const override { return inner_.regionSaveSize(t, l, b, r); }
    std::string saveRegion(int t, int l, int b, int r) override { return inner_.saveRegion(t, l, b, r); }
    void restoreRegion(int t, int l, int b, int r, std::string_view s) override { inner_.restoreRegion(t, l, b, r, s); }

    std::vector<std::string> writes;

private:
    platform::Terminal& inner_;
    int row_;
};

TEST(MsgScroll, OnePassWritesBlanksThenTheFieldEachStep) {
    Rig rig({.graphics = false});
    platform::CharTerminal& grid = rig.grid();
    RowRecorder recorder(grid, 5);
    // The recorder goes over the grid so MSGSCROLL's writes pass through it; it is uninstalled at
    // the end of the test.
    rig.rt.screen().install(recorder);
    const double start = rig.host.elapsedSeconds();
    // The trailing 1 asks for one pass, and false means no key ended it.
    EXPECT_EQ(MSGSCROLL(rig.lib, 5, 0, 10, "AB", "W/N", 1), false);
    const double took = rig.host.elapsedSeconds() - start;

    // Each of the 12 steps writes a blank field and then the current field, 24 writes; the step
    // that ends the pass writes nothing.
    ASSERT_EQ(recorder.writes.size(), 24u) << "twelve steps of blanks and field; step 13 writes nothing";
    for (size_t i = 0; i < recorder.writes.size(); i += 2) EXPECT_EQ(recorder.writes[i], std::string(10, ' '));
    EXPECT_EQ(recorder.writes[1], "         A");
    EXPECT_EQ(recorder.writes[19], "AB        ");
    EXPECT_EQ(recorder.writes[23], "          ");
    // After the pass the row is left blank.
    EXPECT_EQ(grid.text(5, 0, 10), std::string(10, ' '));
    // The rig's clock is virtual, so these bounds check the waits asked for, not wall time.
    EXPECT_GE(took, 1.2) << "twelve waits of 0.1 s";
    EXPECT_LT(took, 1.6);
    rig.rt.screen().uninstall();
}

TEST(MsgScroll, AKeyEndsItWithinAStepAndIsTaken) {
    Rig rig({.graphics = false});
    // The key comes at 0.55 s, during the sixth 0.1 s step, so ending before 0.8 s shows it is
    // seen within a step.
    rig.host.pressAfter(0.55, kKeyA);
    EXPECT_EQ(MSGSCROLL(rig.lib, 5, 0, 10, "AB", "W/N"), true);
    EXPECT_LT(rig.host.elapsedSeconds(), 0.8);
    // nextkey giving 0 shows MSGSCROLL took the key out of the buffer.
    EXPECT_EQ(rig.rt.keyboard().nextkey(), 0);
    EXPECT_NE(rig.grid().text(5, 0, 10).find("AB"), std::string::npos) << "the text still entering";
}

TEST(MsgScroll, ShortCallsReturnAtOnce) {
    Rig rig({.graphics = false});
    // A missing text returns nil; a width of zero or less returns true at once without waiting.
    EXPECT_EQ(MSGSCROLL(rig.lib, 5, 0, 10, std::nullopt), std::nullopt);
    EXPECT_EQ(MSGSCROLL(rig.lib, 5, 0, 0, "AB", "W/N", 1), true);
    EXPECT_EQ(MSGSCROLL(rig.lib, 5, 0, -3, "AB"), true);
    EXPECT_LT(rig.host.elapsedSeconds(), 0.05);
}

TEST(Message, WritesInTheColourOrTheCurrentOne) {
    Rig rig({.graphics = false});
    rig.rt.screen().setcolor("GR+/B");
    // W/R gives the first message background 4. The second has no colour and uses the current
    // GR+/B, foreground 14.
    MESSAGE(rig.lib, 3, 4, "Hi", "W/R");
    MESSAGE(rig.lib, 4, 4, "Yo");
    EXPECT_EQ(rig.grid().text(3, 4, 2), "Hi");
    EXPECT_EQ(rig.grid().cell(3, 4).colours.bg, 4);
    EXPECT_EQ(rig.grid().cell(4, 4).colours.fg, 14);
}

TEST(LibraryStartUp, InstallsEnglishAndRegistersTheIdleRoutine) {
    Rig rig({.graphics = false});
    rig.lib.startUp();
    EXPECT_EQ(rig.lib.messages().GIVEMSG(20).string(), "YN");
    // remove succeeding shows startUp had registered the idle routine under kIdleRoutineName.
    EXPECT_TRUE(rig.rt.idle().remove(kIdleRoutineName));
}

}  // namespace
}  // namespace library::testing
