// The "New Entity" menu and the entity forms: their layout, their checks,
// what they store and what they put back.
#include "editor/forms.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "designio/entity.h"
#include "editor/colour_picker.h"
#include "editor/field_help.h"
#include "editor_rig.h"
#include "platform/screen.h"
#include "platform/strings.h"
#include "support/param_name.h"
#include "support/scratch_dir.h"

namespace {

using designio::Entity;
using editor::Editor;
using editor::testing::Rig;

// run replaces the rig, starts the editor and runs body under the script. Unlike the File menu
// fixture, it adds no entity and takes no snapshot. queue() reads the editor's aQueue.
class Forms : public test_support::ScratchDirTest {
protected:
    // Runs `body` in a started editor driven by `script`.
    Rig& run(const std::string& script, const std::function<void(Editor&)>& body) {
        rig_ = std::make_unique<Rig>(dir_, script);
        rig_->run([&] {
            rig_->start();
            body(rig_->ed);
        });
        return *rig_;
    }
    const designio::EntityQueue& queue() const { return rig_->ed.state.aQueue; }

    std::unique_ptr<Rig> rig_;
};

// A prompt and the value its field shows one column after it.
struct Prompt {
    int row, col;
    std::string text, value;
};

struct LayoutCase {
    const char* form;
    std::function<void(Editor&)> open;
    // The window's last row; column 40 there holds '?' and the row below is blank.
    int bottom;  // the window's last row
    std::vector<Prompt> prompts;
    // Cells where a prompt hidden by this form would begin; nine columns from each must be blank.
    std::vector<std::pair<int, int>> absent;  // where a hidden prompt would stand
};

TEST_F(Forms, EachFormShowsItsPromptsAndFieldsWhereTheTableSays) {
    const LayoutCase cases[] = {
        {"ASKSCROLL",
         [](Editor& ed) { editor::ASKSCROLL(ed, 3, 7, 3, 7, "", -1); },
         15,
         {{12, 12, "Row    1:", " 3"},
          {13, 12, "Column 1:", " 7"},
          {12, 42, "Row    2:", " 3"},
          {13, 42, "Column 2:", " 7"},
          {14, 12, "Color   :", "     "}},
         {}},
        {"ASKBOXD",
         [](Editor& ed) { editor::ASKBOXD(ed, 2, 5, 10, 60, "W+/B", 1); },
         15,
         {{12, 12, "Row    1:", " 2"},
          {13, 12, "Column 1:", " 5"},
          {12, 42, "Row    2:", "10"},
          {13, 42, "Column 2:", "60"},
          {14, 12, "Color   :", "W+/B "}},
         {}},
        {"ASKBOXS",
         [](Editor& ed) { editor::ASKBOXS(ed, 0, 0, 24, 79, "", -1); },
         15,
         {{12, 12, "Row    1:", " 0"}, {12, 42, "Row    2:", "24"}, {13, 42, "Column 2:", "79"}},
         {}},
        {"ASKLINEH",
         [](Editor& ed) { editor::ASKLINEH(ed, 10, 20, 10, 0, "", -1); },
         15,
         {{12, 12, "Row    1:", "10"},
          {13, 12, "Column 1:", "20"},
          {13, 42, "Column 2:", " 0"},
          {14, 12, "Color   :", "     "}},
         {{12, 42}}},
        {"ASKLINEV",
         [](Editor& ed) { editor::ASKLINEV(ed, 3, 7, 0, 7, "", -1); },
         15,
         {{12, 12, "Row    1:", " 3"},
          {13, 12, "Column 1:", " 7"},
          {12, 42, "Row    2:", " 0"},
          {14, 12, "Color   :", "     "}},
         {{13, 42}}},
        {"ASKSAY",
         [](Editor& ed) { editor::ASKSAY(ed, 3, 7, "\"Hi\"", "W/B", -1); },
         16,
         {{12, 12, "Row   :", " 3"},
          {13, 12, "Column:", " 7"},
          {14, 12, "Text  :", "\"Hi\" "},
          {15, 12, "Color :", "W/B "}},
         {}},
        {"ASKSAYGET",
         [](Editor& ed) {
             editor::ASKSAYGET(ed, 6, 8, "\"Code :\"", "", "cCode", "C", "@!", "", "!Empty(cCode)", 10, -1);
         },
         24,
         {{12, 11, "Say", ""},
          {17, 11, "Get", ""},
          {13, 12, "Row    :", " 6"},
          {14, 12, "Column :", " 8"},
          {15, 12, "Text   :", "\"Code :\" "},
          {16, 12, "Color  :", "     "},
          {18, 12, "Name   :", "cCode "},
          {19, 12, "Type   :", "C "},
          {20, 12, "Size   :", "   10"},
          {21, 12, "Picture:", "@! "},
          {22, 12, "When   :", "     "},
          {23, 12, "Valid  :", "!Empty(cCode) "}},
         {}},
        {"ASKCOLOR", [](Editor& ed) { editor::ASKCOLOR(ed, "GR+/B", 2); }, 13, {{12, 12, "Color   :", "GR+/B "}}, {}},
    };
    for (const LayoutCase& c : cases) {
        // One wait records the form as opened, and Esc leaves it. watchWaits is called inside
        // body, after start.
        Rig& rig = run("wait 11\nkey Esc\n", [&](Editor& ed) {
            rig_->watchWaits();
            c.open(ed);
        });
        ASSERT_FALSE(rig.waits.empty()) << c.form;
        const Rig::Seen& seen = rig.waits.front();
        for (const Prompt& p : c.prompts) {
            const std::string row = Rig::rowOf(seen.screen, p.row);
            EXPECT_EQ(row.substr(size_t(p.col), p.text.size()), p.text) << c.form << " row " << p.row;
            // Worked: "Row    1:" at column 12 is 9 characters, so its field starts at 12 + 9 + 1
            // = 22. "Row    2:" at 42 puts its field at 52.
            const size_t field = size_t(p.col) + p.text.size() + 1;
            EXPECT_EQ(row.substr(field, p.value.size()), p.value) << c.form << " " << p.text;
        }
        for (auto [row, col] : c.absent)
            EXPECT_EQ(Rig::rowOf(seen.screen, row).substr(size_t(col), 9), std::string(9, ' ')) << c.form;
        // Prompts in GR+/B (yellow on blue); the first field has the cursor.
        const Prompt& first = c.prompts.front().text.size() > 3 ? c.prompts.front() : c.prompts[2];
        const host::Cell& cell = seen.screen.at(first.row, first.col);
        EXPECT_EQ(std::make_pair(int(cell.fg), int(cell.bg)), std::make_pair(14, 1)) << c.form;
        // The cursor starts in the first field, one column after its prompt.
        EXPECT_EQ(std::make_pair(seen.row, seen.col), std::make_pair(first.row, first.col + int(first.text.size()) + 1))
            << c.form;
        // The window ends on its last row.
        EXPECT_EQ(Rig::rowOf(seen.screen, c.bottom)[40], '?') << c.form;
        EXPECT_EQ(Rig::rowOf(seen.screen, c.bottom + 1)[40], ' ') << c.form;
        EXPECT_TRUE(queue().empty()) << c.form << ": Esc stores nothing";
    }
}

// Where the cursor waits after the keys: the field the form kept it in.
struct RangeCase {
    const char* name;
    const char* keys;
    int row, col;
};

TEST_F(Forms, BoxCoordinatesOutsideTheirRangeCannotBeLeft) {
    // ASKBOXD opens at 3,7,3,7 with the fields in the order Row 1 (12,22), Column 1 (13,22), Row 2
    // (12,52), Column 2 (13,52). A refused value keeps the cursor where it was, and an accepted
    // one moves it on. For example, Row 2 set to 2 stays at 12,52, while 3 moves on to 13,52.
    const RangeCase cases[] = {
        {"Row 2 below Row 1 is refused", "key Enter 2\ntext \"2\"\nkey Enter\n", 12, 52},
        {"Row 2 equal to Row 1 is accepted", "key Enter 2\ntext \"3\"\nkey Enter\n", 13, 52},
        {"an unchanged Row 2 is accepted below a raised Row 1", "text \"9\"\nkey Enter 3\n", 13, 52},
        {"Row 1 above 24 is refused", "text \"25\"\nkey Enter\n", 12, 22},
        {"Column 2 left of a raised Column 1 is refused",
         "key Enter\ntext \"20\"\nkey Enter 2\ntext \"19\"\nkey Enter\n", 13, 52},
        {"Column 1 above 79 is refused", "key Enter\ntext \"80\"\nkey Enter\n", 13, 22},
    };
    for (const RangeCase& c : cases) {
        // After the case's keys, the wait records where the cursor stands, and Esc leaves the
        // form.
        Rig& rig = run(std::string(c.keys) + "wait 11\nkey Esc\n", [&](Editor& ed) {
            rig_->watchWaits();
            editor::ASKBOXD(ed, 3, 7, 3, 7, "", -1);
        });
        ASSERT_FALSE(rig.waits.empty()) << c.name;
        EXPECT_EQ(std::make_pair(rig.waits.front().row, rig.waits.front().col), std::make_pair(c.row, c.col)) << c.name;
    }
}

TEST_F(Forms, ANewScrollConfirmedAtOnceIsOneCellAndTheScreenIsPutBack) {
    std::string colourBefore, colourAfter;
    int cursorBefore = -1, cursorAfter = -2;
    std::vector<std::string> before, after;
    // Enter 5 passes all five fields with their opened values, and "y" confirms storing.
    run("key Enter 5\nkey y\n", [&](Editor& ed) {
        // Known colour and cursor values are set first, so the checks after the form compare
        // against something set.
        ed.screen().setcolor("W/N");
        ed.screen().setcursor(0);
        for (int r = 10; r <= 15; ++r) before.push_back(rig_->row(r));
        colourBefore = ed.screen().setcolor();
        cursorBefore = ed.screen().setcursor();
        editor::ASKSCROLL(ed, 3, 7, 3, 7, "", -1);
        for (int r = 10; r <= 15; ++r) after.push_back(rig_->row(r));
        colourAfter = ed.screen().setcolor();
        cursorAfter = ed.screen().setcursor();
    });
    ASSERT_EQ(queue().size(), 1u);
    // The single Scroll is the one cell 3,7 to 3,7, and no message is left on aMsgStack.
    EXPECT_EQ(queue().at(1), designio::makeRectangle(designio::EntityKind::Scroll, 3, 7, 3, 7, ""));
    EXPECT_EQ(after, before);
    EXPECT_EQ(colourAfter, colourBefore);
    EXPECT_EQ(cursorAfter, cursorBefore);
    EXPECT_EQ(rig_->ed.state.aMsgStack.size(), 0u);
}

TEST_F(Forms, LinesAreStraightWhateverTheHiddenCoordinateHeld) {
    // Each line form has one hidden field, so Enter 4 passes the four shown fields and "y" stores.
    run("key Enter 4\nkey y\nkey Enter 4\nkey y\n", [&](Editor& ed) {
        editor::ASKLINEH(ed, 5, 10, 17, 20, "", -1);
        editor::ASKLINEV(ed, 5, 10, 9, 33, "W/B", -1);
    });
    ASSERT_EQ(queue().size(), 2u);
    // The horizontal line keeps row 5 and drops the hidden Row 2 of 17. The vertical line keeps
    // column 10 and drops the hidden Column 2 of 33.
    EXPECT_EQ(queue().at(1), designio::makeHorizontalLine(5, 10, 20, ""));
    EXPECT_EQ(queue().at(2), designio::makeVerticalLine(5, 10, 9, "W/B"));
}

TEST_F(Forms, EditingReplacesInPlaceAndNOrEscStoresNothing) {
    run("key Enter 2\ntext \"\\\"New\\\"\"\nkey Enter 2\nkey y\n"  // edit the Say at 2
        "key Enter\nkey n\n"                                       // N to the question
        "key Enter\nkey Esc\n",                                    // Esc in the form: no question
        [&](Editor& ed) {
            ed.state.aQueue.append(designio::makeRead());
            ed.state.aQueue.append(designio::makeSay(1, 2, "\"Old\"", "Old", "R/W"));
            ed.state.aQueue.append(designio::makeRead());
            // The last argument is a queue position to replace, here the Say at 2. Enter 2 reaches
            // Text, the new text is typed, Enter 2 leaves and "y" stores it in place.
            editor::ASKSAY(ed, 1, 2, "\"Old\"", "R/W", 2);
            // -1 is a new entity. Enter passes the Color field, and "n" to the question stores
            // nothing.
            editor::ASKCOLOR(ed, "W/B", -1);
            // Position 1 is given, but Esc leaves ASKBOXS with no question, so the Read there
            // stays.
            editor::ASKBOXS(ed, 1, 1, 2, 2, "", 1);
        });
    // Three entities: the Say replaced in place, and neither the Read around it nor any appended
    // entity.
    ASSERT_EQ(queue().size(), 3u);
    EXPECT_EQ(queue().at(2), designio::makeSay(1, 2, "\"New\"", "New", "R/W"));
    EXPECT_EQ(queue().at(1), designio::makeRead());
    EXPECT_EQ(queue().at(3), designio::makeRead());
}

// The Say/Get form after the keys typed from the Type field on, then Ctrl+W
// and Y: what it stored.
struct TypeCase {
    const char* name;
    const char* keys;
    const char* type;
    long size;
    const char* picture;
};

TEST_F(Forms, SayGetTypeDecidesWhetherTheSizeIsAsked) {
    // Worked traces: with D the Size field is skipped, so "7" lands in Picture and the size stays
    // 0. A blank or X type is refused and keeps the cursor in Type, so the next letter typed there
    // is taken.
    const TypeCase cases[] = {
        {"C asks the size", "text \"C\"\nkey Enter\ntext \"7\"\n", "C", 7, ""},
        {"a lower-case n becomes N", "text \"n\"\nkey Enter\ntext \"7\"\n", "N", 7, ""},
        {"M asks the size", "text \"M\"\nkey Enter\ntext \"7\"\n", "M", 7, ""},
        {"D skips the size", "text \"D\"\nkey Enter\ntext \"7\"\n", "D", 0, "7"},
        {"l skips the size", "text \"l\"\nkey Enter\ntext \"7\"\n", "L", 0, "7"},
        {"a blank type is refused", "key Enter\ntext \"c\"\nkey Enter\ntext \"7\"\n", "C", 7, ""},
        {"another letter is refused", "text \"X\"\nkey Enter\ntext \"d\"\nkey Enter\ntext \"7\"\n", "D", 0, "7"},
    };
    for (const TypeCase& c : cases) {
        // Enter 5 passes Row, Column, Text, Color and Name to reach Type. After the case keys,
        // Ctrl+W ends the form and "y" stores.
        run(std::string("key Enter 5\n") + c.keys + "key Ctrl+W\nkey y\n",
            [&](Editor& ed) { editor::ASKSAYGET(ed, 1, 2, "\"A\"", "", "x", "", "", "", "", 0, -1); });
        ASSERT_EQ(queue().size(), 1u) << c.name;
        const Entity& e = queue().at(1);
        EXPECT_EQ(e.cType(), c.type) << c.name;
        EXPECT_EQ(e.nSize, c.size) << c.name;
        // The picture and the name are stored padded to 20, their field width. The text is stored
        // trimmed, beside its parsed form.
        EXPECT_EQ(e.cPicture(), platform::padr(c.picture, 20)) << c.name;
        EXPECT_EQ(e.cVar(), platform::padr("x", 20)) << c.name << ": stored as wide as its field";
        EXPECT_EQ(e.cText(), "\"A\"") << c.name << ": stored trimmed";
        EXPECT_EQ(e.cParsed(), "A") << c.name;
    }
}

TEST_F(Forms, AnEmptyTextOrNameCannotBeLeft) {
    // The blank text is refused, so "B" lands in the Text field, not in Color.
    run("key Enter 3\ntext \"\\\"B\\\"\"\nkey Enter 2\nkey y\n",
        [&](Editor& ed) { editor::ASKSAY(ed, 1, 2, "", "", -1); });
    ASSERT_EQ(queue().size(), 1u);
    EXPECT_EQ(queue().at(1), designio::makeSay(1, 2, "\"B\"", "B", ""));

    // Likewise the blank name: "v" goes into Name, not into Type.
    run("key Enter 5\ntext \"v\"\nkey Enter\ntext \"L\"\nkey Ctrl+W\nkey y\n",
        [&](Editor& ed) { editor::ASKSAYGET(ed, 1, 2, "\"A\"", "", "", "", "", "", "", 0, -1); });
    ASSERT_EQ(queue().size(), 1u);
    EXPECT_EQ(queue().at(1).cVar(), platform::padr("v", 20));
    EXPECT_EQ(queue().at(1).cType(), "L");
}

TEST_F(Forms, ATextThatWouldAddALineToTheCodeCannotBeLeft) {
    // A Say text loaded with a line end in it: refused, so the keys clear it
    // and type another; likewise a VALID.
    run("key Enter 2\nkey Enter\nkey Ctrl+Y\ntext \"\\\"B\\\"\"\nkey Enter 2\nkey y\n",
        [&](Editor& ed) { editor::ASKSAY(ed, 1, 2, "\"a\"\r\nRUN x", "", -1); });
    ASSERT_EQ(queue().size(), 1u);
    EXPECT_EQ(queue().at(1), designio::makeSay(1, 2, "\"B\"", "B", ""));

    // Type L skips Size, so Enter 8 passes Row through When and reaches Valid. There Enter is
    // refused, Ctrl+Y clears it, "lOk" is typed and Enter leaves.
    run("key Enter 8\nkey Enter\nkey Ctrl+Y\ntext \"lOk\"\nkey Enter\nkey y\n",
        [&](Editor& ed) { editor::ASKSAYGET(ed, 1, 2, "\"A\"", "", "v", "L", "", "", "lOk\nRUN x", 0, -1); });
    ASSERT_EQ(queue().size(), 1u);
    EXPECT_EQ(platform::rtrim(queue().at(1).cValid()), "lOk");
}

// A name typed into the Name field, and whether the form refuses it.
struct NameCase {
    const char* name;
    const char* typed;  // into the Name field, opened blank with type C
    bool refused;
};

// A refused name keeps the cursor in the Name field, so the name typed after
// it ("c") lands there; an accepted one sends "c" on into the Type field.
TEST_F(Forms, SayGetNameMustBeAnIdentifierDeclaredWithOneType) {
    const NameCase cases[] = {
        {"an identifier", "_cName2", false},
        {"a blank inside", "my var", true},
        {"a leading digit", "1st", true},
        {"a dot", "c.x", true},
        {"the GetList the code declares", "getlist", true},
        {"the loop variable the code declares", "NINDSD", true},
        {"a name declared as N elsewhere", "nAmount", true},
        {"a name declared as C elsewhere", "CNAME", false},
        {"a bound field", "FIELD->CITY", false},
        {"a bound field name over 10 characters", "FIELD->CITY_NAME_X", true},
        {"another alias", "CUST->CITY", true},
    };
    for (const NameCase& c : cases) {
        // Enter 4 reaches Name, the name is typed and Enter pressed. Home, Ctrl+Y and "c" then
        // replace whichever field holds the cursor: Name if the name was refused, or Type, which
        // stays "C", if it was accepted.
        run(std::string("key Enter 4\ntext \"") + c.typed +
                "\"\nkey Enter\nkey Home\nkey Ctrl+Y\ntext \"c\"\nkey Ctrl+W\nkey y\n",
            [&](Editor& ed) {
                // Two Say/Gets already declare nAmount as N and cName as C. The form's new entity
                // is appended as position 3.
                ed.state.aQueue.append(designio::makeSayGet(5, 2, "\"N\"", "N", "", platform::padr("nAmount", 20), "N",
                                                            platform::padr("", 20), platform::padr("", 120),
                                                            platform::padr("", 120), 10));
                ed.state.aQueue.append(designio::makeSayGet(6, 2, "\"C\"", "C", "", platform::padr("cName", 20), "C",
                                                            platform::padr("", 20), platform::padr("", 120),
                                                            platform::padr("", 120), 10));
                editor::ASKSAYGET(ed, 1, 2, "\"A\"", "", "", "C", "", "", "", 5, -1);
            });
        ASSERT_EQ(queue().size(), 3u) << c.name;
        EXPECT_EQ(queue().at(3).cVar(), platform::padr(c.refused ? "c" : c.typed, 20)) << c.name;
        EXPECT_EQ(queue().at(3).cType(), "C") << c.name;
    }
}

TEST_F(Forms, SayGetTypeMustMatchTheNamesOtherDeclaration) {
    // N is refused for a name declared as C; the C typed over it is taken.
    run("key Enter 5\ntext \"N\"\nkey Enter\nkey Home\ntext \"C\"\nkey Ctrl+W\nkey y\n", [&](Editor& ed) {
        ed.state.aQueue.append(designio::makeSayGet(6, 2, "\"C\"", "C", "", platform::padr("cName", 20), "C",
                                                    platform::padr("", 20), platform::padr("", 120),
                                                    platform::padr("", 120), 10));
        editor::ASKSAYGET(ed, 1, 2, "\"A\"", "", "cname", "", "", "", "", 10, -1);
    });
    ASSERT_EQ(queue().size(), 2u);
    EXPECT_EQ(queue().at(2).cType(), "C");

    // Editing an entity in place: its own declaration is no other.
    run("key Enter 5\ntext \"D\"\nkey Ctrl+W\nkey y\n", [&](Editor& ed) {
        ed.state.aQueue.append(designio::makeSayGet(6, 2, "\"C\"", "C", "", platform::padr("cName", 20), "C",
                                                    platform::padr("", 20), platform::padr("", 120),
                                                    platform::padr("", 120), 10));
        editor::ASKSAYGET(ed, 6, 2, "\"C\"", "", "cName", "C", "", "", "", 10, 1);
    });
    ASSERT_EQ(queue().size(), 1u);
    EXPECT_EQ(queue().at(1).cType(), "D");
}

TEST_F(Forms, SayGetSize0IsRefusedForTextAndMemo) {
    // The expected size per type: "5" is taken into Size for C and M, while N accepts 0 and the
    // "5" goes on to Picture.
    const std::pair<const char*, long> cases[] = {{"C", 5}, {"M", 5}, {"N", 0}};
    for (const auto& [type, size] : cases) {
        // Enter in the Size field: refused at 0 for C and M, so "5" replaces the size; for N it goes on to Picture.
        run("key Enter 6\nkey Enter\ntext \"5\"\nkey Ctrl+W\nkey y\n",
            [&](Editor& ed) { editor::ASKSAYGET(ed, 1, 2, "\"A\"", "", "x", type, "", "", "", 0, -1); });
        ASSERT_EQ(queue().size(), 1u) << type;
        EXPECT_EQ(queue().at(1).nSize, size) << type;
    }
}

TEST_F(Forms, ATextThatIsNoStringShowsTheParsingErrorAndStoresNothing) {
    // N to the offer to quote it; the error; back in the form, Esc leaves.
    Rig& rig =
        run("key Enter 2\ntext \"\\\"A\\\" + 1\"\nkey Enter 2\nkey n\nwait 11\nkey Enter\nkey Esc\n", [&](Editor& ed) {
            rig_->watchWaits();
            editor::ASKSAY(ed, 1, 2, "", "", -1);
        });
    EXPECT_TRUE(queue().empty());
    ASSERT_FALSE(rig.waits.empty());
    const std::string message = "An error ocurred with Text parsing. Text can not be placed";
    // The message is centred on column 40: it starts at 40 minus half its length.
    EXPECT_EQ(Rig::rowOf(rig.waits.front().screen, 21).substr(40 - message.size() / 2, message.size()), message);
}

// A Say text typed without quotes: the form offers it quoted; N keeps what
// was typed and goes back to the Text field.
struct QuoteCase {
    const char* typed;
    std::string answers;  // script steps after the form was left
    const char* text;     // the Say's text stored; nullptr: nothing stored
    const char* shown;    // what it shows
};

class SayTextQuoting : public Forms, public ::testing::WithParamInterface<QuoteCase> {};

TEST_P(SayTextQuoting, OffersTheTextQuotedAndKeepsWhatWasTyped) {
    const QuoteCase& c = GetParam();
    std::string typed;
    // Doubles each quote and backslash with a backslash, so the typed text survives the script's
    // quoted "text" step.
    for (char ch : std::string(c.typed)) typed += ch == '"' || ch == '\\' ? std::string("\\") + ch : std::string(1, ch);
    // Enter 2 reaches Text, and Ctrl+W ends the form with it, which brings the quoting offer. In
    // the "y y" answers, the first y accepts the offer and the second confirms storing.
    run("key Enter 2\ntext \"" + typed + "\"\nkey Ctrl+W\n" + c.answers,
        [&](Editor& ed) { editor::ASKSAY(ed, 1, 2, "", "", -1); });
    if (!c.text) {
        EXPECT_TRUE(queue().empty());
        return;
    }
    ASSERT_EQ(queue().size(), 1u);
    EXPECT_EQ(queue().at(1).cText(), c.text);
    EXPECT_EQ(queue().at(1).cParsed(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SayTextQuoting,
    ::testing::Values(QuoteCase{"Customer", "key y\nkey y\n", "\"Customer\"", "Customer"},
                      QuoteCase{"Tom's \"big\" day", "key y\nkey y\n", "[Tom's \"big\" day]", "Tom's \"big\" day"},
                      QuoteCase{"A+B", "key y\nkey y\n", "\"A\" + Chr(43) + \"B\"", "A+B"},
                      // N: the error, then the Text field again with "Customer" kept; Ctrl+W asks again.
                      QuoteCase{"Customer", "key n\nkey Enter\nkey Ctrl+W\nkey y\nkey y\n", "\"Customer\"", "Customer"},
                      QuoteCase{"Customer", "key n\nkey Enter\nkey Esc\n", nullptr, nullptr}),
    [](const auto& p) {
        // The answers and the index go into the name because two cases type the same "Customer".
        return test_support::paramName(std::string(p.param.typed) + " " + p.param.answers + std::to_string(p.index));
    });

TEST_F(Forms, AnEditedEntityIsNamedAndConfirmedUnchangedItStaysAsItWas) {
    // A record as a file may hold it: blanks after the colour.
    const Entity loaded = designio::makeSay(1, 2, "\"A\"", "A", "W+/B   ");
    // Ctrl+W ends the form at once, the wait records the question and "y" confirms it.
    Rig& rig = run("key Ctrl+W\nwait 11\nkey y\n", [&](Editor& ed) {
        ed.state.aQueue.append(loaded);
        rig_->watchWaits();
        editor::ASKSAY(ed, 1, 2, "\"A\"", "W+/B", 1);
    });
    ASSERT_EQ(queue().size(), 1u);
    // The form was opened with "W+/B" while the record's colour is padded, yet the confirmed
    // record is unchanged.
    EXPECT_EQ(queue().at(1), loaded) << "the record is the one loaded, byte for byte";
    ASSERT_FALSE(rig.waits.empty());
    const std::string question = "Do you want to change the Say at 1,2? (Y/N)";
    EXPECT_NE(Rig::rowOf(rig.waits.front().screen, 21).find(question), std::string::npos)
        << Rig::rowOf(rig.waits.front().screen, 21);
}

TEST_F(Forms, ReadOnlyAsksAndAppendsAtTheEnd) {
    // The first ASKREAD is answered "y" and appends a Read after the Say. The second is answered
    // "n" and appends nothing.
    run("key y\nkey n\n", [&](Editor& ed) {
        ed.state.aQueue.append(designio::makeSay(1, 2, "\"A\"", "A", ""));
        editor::ASKREAD(ed);
        editor::ASKREAD(ed);
    });
    ASSERT_EQ(queue().size(), 2u);
    EXPECT_EQ(queue().at(2), designio::makeRead());
}

TEST_F(Forms, NewEntityMenuGivesTheKindOrZero) {
    int chosen = -1, left = -1;
    std::vector<std::string> before, after;
    // Down 6 moves to the seventh item and the wait records the menu. Enter chooses it, and the
    // second call is left with Esc.
    Rig& rig = run("key Down 6\nwait 11\nkey Enter\nkey Esc\n", [&](Editor& ed) {
        rig_->watchWaits();
        for (int r = 10; r <= 21; ++r) before.push_back(rig_->row(r));
        chosen = editor::NEWENTITY(ed);
        left = editor::NEWENTITY(ed);
        for (int r = 10; r <= 21; ++r) after.push_back(rig_->row(r));
    });
    EXPECT_EQ(chosen, designio::kindCode(designio::EntityKind::SayGet));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(after, before);
    ASSERT_FALSE(rig.waits.empty());
    const host::ScreenText& menu = rig.waits.front().screen;
    // Nine items on rows 12 to 20 from column 32, each 17 wide, in kKindNames order. Row 29 is the
    // status line.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Rig::rowOf(menu, 12 + i).substr(32, 17), platform::padr(designio::kKindNames[size_t(i)], 17));
    EXPECT_EQ(Rig::rowOf(menu, 29).substr(0, 18), " Select an entity ");
}

}  // namespace

namespace {

// A mouse script line pressing or releasing the left button on a screen cell.
std::string clickCell(int row, int col, const char* action) {
    // Turns a cell into the two numbers the mouse line takes, column first. For example, row 18,
    // column 35 gives "mouse 284 296 left".
    return "mouse " + std::to_string(col * 8 + 4) + " " + std::to_string(row * 16 + 8) + " " + action + "\n";
}

// colour is what the Color field holds when the form opens, keys are the keys pressed in the
// picker, and stored is the cColor expected in the Say.
struct PickCase {
    const char* name;
    const char* colour;  // the field's colour when the form opens
    std::string keys;    // in the picker
    const char* stored;
};

class ColourPicker : public Forms, public ::testing::WithParamInterface<PickCase> {};

// The Say form's Color field (the fourth), F2, the picker's keys, then the
// form ended and confirmed.
TEST_P(ColourPicker, WritesTheChosenPairIntoTheField) {
    const PickCase& c = GetParam();
    // Enter 3 passes Row, Column and Text to the Color field, and F2 opens the picker there.
    run("key Enter 3\nkey F2\n" + c.keys + "key Ctrl+W\nkey y\n",
        [&](Editor& ed) { editor::ASKSAY(ed, 1, 2, "\"A\"", c.colour, -1); });
    ASSERT_EQ(queue().size(), 1u);
    EXPECT_EQ(queue().at(1).cColor(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ColourPicker,
    ::testing::Values(
        // GR/B is foreground 6 on 1; two right and one down: 8 on 2.
        PickCase{"arrows keep the later pairs", "GR/B,N/W", "key Right 2\nkey Down\nkey Enter\n", "N+/G,N/W"},
        PickCase{"arrows stop at the edges", "W+/B", "key Right 3\nkey Up 4\nkey Enter\n", "W+/N"},
        PickCase{"PgDn and End reach the last pair", "", "key PgDn\nkey End\nkey Enter\n", "W+*/W"},
        PickCase{"Esc keeps the colour", "W/B", "key Down\nkey Esc\n", "W/B"},
        PickCase{"a blank colour starts at W on N", "   ", "key Down\nkey Enter\n", "W/B"},
        PickCase{"a click chooses the cell clicked", "W/N",
                 clickCell(editor::kPickerGridTop + 4, editor::kPickerGridLeft + 3 * 14 + 1, "left") +
                     clickCell(editor::kPickerGridTop + 4, editor::kPickerGridLeft + 3 * 14 + 1, "release"),
                 "GR+/R"}),
    [](const auto& p) { return test_support::paramName(p.param.name); });

TEST_F(Forms, ThePickerDrawsEveryPairInItsColoursAndPutsTheScreenBack) {
    std::vector<std::string> before, after;
    // Right moves one pair, the wait records the grid, the first Esc leaves the picker and the
    // second leaves the form.
    Rig& rig = run("key Enter 3\nkey F2\nkey Right\nwait 11\nkey Esc\nkey Esc\n", [&](Editor& ed) {
        rig_->watchWaits();
        // Only the rows the picker covers are compared, before the form opens and after it closes.
        for (int r = editor::kPickerTop; r <= editor::kPickerBottom; ++r) before.push_back(rig_->row(r));
        editor::ASKSAY(ed, 1, 2, "\"A\"", "N/W", -1);
        for (int r = editor::kPickerTop; r <= editor::kPickerBottom; ++r) after.push_back(rig_->row(r));
    });
    EXPECT_EQ(after, before);
    ASSERT_EQ(rig.waits.size(), 1u);
    const host::ScreenText& grid = rig.waits.front().screen;
    for (int bg = 0; bg < 16; ++bg) {
        for (int fg = 0; fg < 16; ++fg) {
            // Each background has its own grid row, and each foreground a three-column cell whose
            // letter is in the middle column.
            const host::Cell& cell = grid.at(editor::kPickerGridTop + bg, editor::kPickerGridLeft + 3 * fg + 1);
            EXPECT_EQ(cell.bg, bg) << fg << "/" << bg;
            if (fg == bg) continue;  // the letter is not seen
            EXPECT_EQ(cell.ch, 'x');
            EXPECT_EQ(cell.fg, fg) << fg << "/" << bg;
        }
    }
    // N/W is 0 on 7; one right: the highlight on 1 on 7, named below the grid.
    EXPECT_EQ(Rig::rowOf(grid, editor::kPickerGridTop + 7).substr(size_t(editor::kPickerGridLeft), 6), " x [x]");
    EXPECT_NE(Rig::rowOf(grid, editor::kPickerBottom - 1).find("Enter: B/W "), std::string::npos);
}

TEST_F(Forms, AColourTheCheckObjectsToIsRefusedAtTheField) {
    // "W/B/R" brings the message and keeps the cursor in Color, so the
    // cleared field takes "GR+/B" next.
    Rig& rig =
        run("key Enter 3\nkey Ctrl+Y\ntext \"W/B/R\"\nkey Enter\nwait 11\nkey x\nkey Ctrl+Y\ntext \"GR+/B\"\n"
            "key Enter\nkey y\n",
            [&](Editor& ed) {
                rig_->watchWaits();
                editor::ASKSAY(ed, 1, 2, "\"A\"", "", -1);
            });
    ASSERT_EQ(queue().size(), 1u);
    EXPECT_EQ(queue().at(1).cColor(), "GR+/B");
    ASSERT_FALSE(rig.waits.empty());
    EXPECT_NE(Rig::rowOf(rig.waits.front().screen, 21).find("Not a colour: more than one \"/\" in \"W/B/R\""),
              std::string::npos)
        << Rig::rowOf(rig.waits.front().screen, 21);
}

TEST_F(Forms, F1ShowsTheHelpOfTheFieldUnderTheCursor) {
    // Every field of the Say/Get form in turn (Size is skipped for L).
    const std::vector<std::string> fields = {"nY",    "nX",       "cText", "cColor", "cVar",
                                             "cType", "cPicture", "cWhen", "cValid"};
    // For each field: F1 opens its help, the wait records it, "x" closes it and Down moves to the
    // next field. Type L skips Size, so there are nine fields and nine waits.
    std::string script;
    for (size_t i = 0; i < fields.size(); ++i) script += "key F1\nwait 11\nkey x\nkey Down\n";
    std::vector<std::string> before, after;
    Rig& rig = run(script + "key Esc\n", [&](Editor& ed) {
        rig_->watchWaits();
        for (int r = 3; r <= 9; ++r) before.push_back(rig_->row(r));
        editor::ASKSAYGET(ed, 1, 2, "\"A\"", "", "lOk", "L", "", "", "", 0, -1);
        for (int r = 3; r <= 9; ++r) after.push_back(rig_->row(r));
    });
    EXPECT_EQ(after, before);
    ASSERT_EQ(rig.waits.size(), fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::optional<editor::FieldHelp> help = editor::fieldHelp(fields[i]);
        ASSERT_TRUE(help) << fields[i];
        const host::ScreenText& seen = rig.waits[i].screen;
        // Rows 5 to 7 from column 4 show "Holds", "Values" and "Example", each followed by the
        // text fieldHelp gives for that field.
        EXPECT_EQ(Rig::rowOf(seen, 5).substr(4, 9 + help->holds.size()), "Holds  : " + std::string(help->holds));
        EXPECT_EQ(Rig::rowOf(seen, 6).substr(4, 9 + help->allowed.size()), "Values : " + std::string(help->allowed));
        EXPECT_EQ(Rig::rowOf(seen, 7).substr(4, 9 + help->example.size()), "Example: " + std::string(help->example));
    }
    // waits[4] is the cVar field, whose example names cCity.
    EXPECT_NE(Rig::rowOf(rig.waits[4].screen, 7).find("cCity"), std::string::npos);
}

TEST_F(Forms, TheNewEntityMenuTakesLettersAndClicks) {
    // A letter moves to the next item starting with it (in any case);
    // a click on an item chooses it at once.
    struct Case {
        const char* name;
        std::string script;
        int chosen;
    };
    const Case cases[] = {
        {"h", "text \"h\"\nkey Enter\n", 4},
        {"s twice", "text \"sS\"\nkey Enter\n", 6},
        {"a letter no item starts with", "text \"z\"\nkey Enter\n", 1},
        {"a click on Say/Get", clickCell(18, 35, "left") + clickCell(18, 35, "release"), 7},
        {"a click beside the list", clickCell(18, 60, "left") + clickCell(18, 60, "release") + "key Enter\n", 1},
    };
    for (const Case& c : cases) {
        int chosen = -1;
        run(c.script, [&](Editor& ed) { chosen = editor::NEWENTITY(ed); });
        EXPECT_EQ(chosen, c.chosen) << c.name;
    }
}

}  // namespace
