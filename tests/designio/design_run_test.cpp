// The generated function run in process, over a character grid.
#include "designio/design_run.h"

#include <gtest/gtest.h>

#include "designio/entity.h"
#include "platform/strings.h"
#include "tests/platform/rig.h"

namespace designio {
namespace {

using platform::Value;

// The prompt is the variable name followed by a colon. Picture and WHEN stay empty and VALID is
// optional, each padded to its fixed field width.
Entity sayGet(int y, int x, std::string_view var, std::string_view type, long size, std::string_view valid = {}) {
    return makeSayGet(y, x, "\"" + std::string(var) + ":\"", {}, {}, platform::padr(var, 20), type,
                      platform::padr("", 20), platform::padr("", 120), platform::padr(valid, 120), size);
}

// The queue is Get, READ, Get, READ, Get. The first READ edits cA, the second edits only cB, and
// cC is painted but never edited because no READ follows it, so it keeps its two blanks. The
// report lists each variable as name = literal, one per line.
TEST(DesignRun, EachReadEditsTheFieldsBeforeItAndLaterFieldsAreOnlyPainted) {
    EntityQueue q;
    q.append(sayGet(1, 0, "cA", "C", 2));
    q.append(makeRead());
    q.append(sayGet(2, 0, "cB", "C", 2, "LastKey() == 13 .OR. ReadVar() == \"CB\" .AND. cB = \"c\""));
    q.append(makeRead());
    q.append(sayGet(3, 0, "cC", "C", 2));
    const Program program = buildProgram(q);
    platform::testing::Rig rig;
    rig.script({"ab", "xy", platform::kEnter, "cd", "ef"});  // "xy" is refused by cB's VALID
    DesignRun run(rig.rt, program);
    run.run();
    EXPECT_EQ(run.values(), (std::vector<Value>{Value("ab"), Value("xy"), Value("  ")}))
        << "Enter after xy passes the VALID; the keys left over are never read";
    EXPECT_EQ(rig.rt.keyboard().lastkey(), 13);
    // cC's field begins one column past its three-character prompt, at column 4.
    EXPECT_EQ(rig.row(3, 0, 3), "cC:");
    EXPECT_EQ(rig.grid.cell(3, 4).colours.bg, 7) << "its field shown in the unselected colour N/W";
    EXPECT_EQ(run.report(), "cA = \"ab\"\ncB = \"xy\"\ncC = \"  \"\n");
}

// A field is shown when its GET statement runs; READ does not show the
// fields again, so a later SAY over an earlier field stays, as in the
// compiled program.
TEST(DesignRun, ReadDoesNotPaintFieldsAgainOverLaterSays) {
    EntityQueue q;
    // The Total prompt fills columns 30 to 34 and lOk's field sits at 36. The later Name:Total SAY
    // at column 32 covers columns 32 to 41, over that field, so the 12 cells from column 30 read
    // ToName:Total.
    q.append(sayGet(2, 0, "cA", "C", 2));
    q.append(makeSayGet(4, 30, "\"Total\"", {}, {}, platform::padr("lOk", 20), "L", platform::padr("", 20),
                        platform::padr("", 120), platform::padr("", 120), 1));
    q.append(makeSayGet(4, 32, "\"Name:Total\"", {}, {}, platform::padr("nQty", 20), "N", platform::padr("", 20),
                        platform::padr("", 120), platform::padr("", 120), 3));
    q.append(makeRead());
    const Program program = buildProgram(q);
    platform::testing::Rig rig;
    std::string whileReading;
    // Captures row 4 the first time the host is pumped with an empty keyboard, so the screen is
    // checked while the READ is still waiting.
    rig.host.onPump = [&](host::Poll why) {
        if (why == host::Poll::KeyboardEmpty && whileReading.empty()) whileReading = rig.row(4, 30, 12);
    };
    rig.script({platform::kEsc});
    DesignRun run(rig.rt, program);
    run.run();
    EXPECT_EQ(whileReading, "ToName:Total") << "lOk's field stays under the later SAY while cA is read";
    EXPECT_EQ(rig.row(4, 30, 12), "ToName:Total");
    EXPECT_NE(rig.row(4, 43, 10), std::string(10, ' ')) << "nQty's field after it";
}

// A number is shown at its own width: Val("42") takes the two digits of its text, leaving the
// third cell blank, while 40 + 2 fills ten columns, right-aligned.
TEST(DesignRun, ASayShowsANumberWithItsOwnWidth) {
    EntityQueue q;
    q.append(makeSay(1, 0, "Val(\"42\")", "", ""));
    q.append(makeSay(2, 0, "40 + 2", "", ""));
    const Program program = buildProgram(q);
    platform::testing::Rig rig;
    DesignRun run(rig.rt, program);
    run.run();
    EXPECT_EQ(rig.row(1, 0, 3), "42 ");
    EXPECT_EQ(rig.row(2, 0, 10), "        42");
}

// Each message names the entity's queue position, its variable if it has one, the clause and its
// expression, then the evaluator's reason. ADD_FAILURE catches a run that ends without throwing.
TEST(DesignRun, AnExpressionThatCannotBeEvaluatedNamesTheEntity) {
    const std::pair<Entity, const char*> cases[] = {
        {sayGet(1, 1, "nX", "N", 0, "nX >"),
         "entity 1 (nX): VALID nX >: syntax error: unexpected end of the expression"},
        {sayGet(1, 1, "nX", "N", 0, "nY > 1"), "entity 1 (nX): VALID nY > 1: variable does not exist: NY"},
        {sayGet(1, 1, "nX", "N", 0, "nX + 1"), "entity 1 (nX): VALID nX + 1: the result is not a logical value"},
        {makeSay(1, 1, "Nowhere()", "", ""), "entity 1: SAY Nowhere(): undefined function: NOWHERE"},
    };
    for (const auto& [entity, message] : cases) {
        EntityQueue q;
        q.append(entity);
        q.append(makeRead());
        const Program program = buildProgram(q);
        platform::testing::Rig rig;
        rig.script({platform::kEnter});
        DesignRun run(rig.rt, program);
        try {
            run.run();
            ADD_FAILURE() << message;
        } catch (const RunError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

// The quote is one the text lacks: double quotes by default, single quotes when only double quotes
// occur, and double-quoted pieces joined with Chr(34) when both occur. Control bytes also become
// Chr() terms.
TEST(DesignRun, ValuesPrintAsClipperLiterals) {
    const std::pair<const char*, const char*> texts[] = {
        {"AB12  ", "\"AB12  \""},
        {"say \"hi\"", "'say \"hi\"'"},
        {"it's \"x\"", "\"it's \" + Chr(34) + \"x\" + Chr(34)"},
        {"a\tb", "\"a\" + Chr(9) + \"b\""},
        {"", "\"\""},
    };
    for (const auto& [text, literal] : texts) EXPECT_EQ(clipperLiteral(Value(std::string(text))), literal) << literal;
    EXPECT_EQ(clipperLiteral(Value(42)), "42");
    // Decimals are kept as given, and a large whole number prints without an exponent.
    EXPECT_EQ(clipperLiteral(Value(-3.5, 2)), "-3.50");
    EXPECT_EQ(clipperLiteral(Value(123456789012.0)), "123456789012");
    EXPECT_EQ(clipperLiteral(Value(platform::Number{5, 0, 3})), "5");
    EXPECT_EQ(clipperLiteral(Value(platform::Number{4200, 0, 1})), "4200")
        << "digits wider than the number's own width";
    EXPECT_EQ(clipperLiteral(Value(true)), ".T.");
    EXPECT_EQ(clipperLiteral(Value(false)), ".F.");
    // A date prints inside CTOD in month/day/two-digit-year order, and an empty date prints as
    // blanks in the same shape.
    EXPECT_EQ(clipperLiteral(Value(platform::dateFromYmd(2026, 2, 3))), "CTOD(\"02/03/26\")");
    EXPECT_EQ(clipperLiteral(Value(platform::Date{})), "CTOD(\"  /  /  \")");
    EXPECT_EQ(clipperLiteral(Value()), "NIL");
}

}  // namespace
}  // namespace designio
