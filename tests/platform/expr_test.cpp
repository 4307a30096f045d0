/*
 * Tests evaluateExpression, which returns an ExprResult holding either a value or an error text,
 * and checkExpression, which sorts an expression into valid, syntax error or unknown name without
 * evaluating it. An ExprContext supplies the clock, the variables and any extra functions. The
 * text helper turns each result into a string, so most tests are tables of expressions and the
 * text they should give. Errors, very deep nesting and huge widths are checked to come back as
 * failed results.
 */
#include "platform/expr.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/strings.h"

namespace platform {
namespace {

// Date() gives 9 March 1995 and the clock reads 45296 seconds, which is 12*3600 + 34*60 + 56, so
// Time() is "12:34:56" and every date's text is fixed.
ExprContext fixedClock() {
    ExprContext c;
    c.today = [] { return dateFromYmd(1995, 3, 9); };
    c.secondsSinceMidnight = [] { return 45296.0; };  // 12:34:56
    return c;
}

// Evaluates to a string, or "<error>" / "<type X>" for anything else.
std::string text(std::string_view expr, const ExprContext& c = fixedClock()) {
    // Every failure collapses to "<error>", so the tables check only that an expression failed;
    // EvaluationErrorsAreResults checks the error text.
    ExprResult r = evaluateExpression(expr, c);
    if (!r.ok) return "<error>";
    if (!r.value.isString()) return std::string("<type ") + r.value.typeLetter() + ">";
    return r.value.string();
}

TEST(Expr, StringResults) {
    // Cases worth tracing: "-" joins two strings and moves the left one's trailing blanks to the
    // end ("ab  " - "cd" is "abcd  "). Str with no width uses ten columns for a whole number.
    // Round(2.675, 2) reaches 2.68 even though the double sits just below 2.675. Two-digit years
    // run on from 99 to 00.
    const std::pair<const char*, const char*> cases[] = {
        {R"("Name:")", "Name:"},
        {"'single'", "single"},
        {"[square]", "square"},
        {R"(["quoted"])", "\"quoted\""},
        {R"("a" + 'b' + [c])", "abc"},
        {R"("ab  " - "cd")", "abcd  "},
        {R"(Upper("abc") + Lower("DEF"))", "ABCdef"},
        {R"(Space(3) + Replicate("-", 4))", "   ----"},
        {R"(PadR("ab", 4) + "|" + PadL("ab", 4, "*") + "|" + PadC("ab", 6))", "ab  |**ab|  ab  "},
        {R"(AllTrim("  x  ") + LTrim(" y ") + RTrim(" z ") + Trim("w  "))", "xy  zw"},
        {R"(SubStr("abcdef", 2, 3) + Left("abc", 2) + Right("abc", 2))", "bcdabbc"},
        {"Str(5, 2) + Str(12.345, 7, 2) + Str(3)", " 5  12.35         3"},
        {"Str(100, 2)", "**"},
        {R"(IIf(0.7 == 7/10 .AND. 0.3 == 3/10 .AND. Val("0.7") == 7/10, "nearest", "off"))", "nearest"},
        {"Str(Round(1.005, 2), 4, 2) + Str(Round(2.675, 2) * 100, 4)", "1.01 268"},
        {"Chr(65) + Chr(196)", "A\xC4"},
        {"Str(Len(\"abcd\"), 1) + Str(Val(\" 42x\"), 3)", "4 42"},
        {R"(Transform("abc", "@!"))", "ABC"},
        {R"(Transform("12345", "@R 99-999"))", "12-345"},
        {R"(Transform(1234.5, "9,999.99"))", "1,234.50"},
        {R"(Transform(-5, "9999"))", "  -5"},
        {R"(Transform(12345, "999"))", "***"},
        {R"(Transform(0.5, "999.99"))", "  0.50"},
        {R"(Transform(.T., "Y"))", "Y"},
        {"DToC(Date())", "03/09/95"},
        {"Time()", "12:34:56"},
        {R"(DToC(CToD("12/31/99") + 1))", "01/01/00"},
        {R"(IIf(1 < 2, "yes", "no") + If(.F., 1/0, "!"))", "yes!"},  // only the chosen branch runs
        {R"(IIf("abc" = "ab", "prefix", "no"))", "prefix"},
        {R"(IIf("ab" = "abc", "yes", "no"))", "no"},
        {R"(IIf("abc" == "ab", "yes", "no"))", "no"},
        {R"(IIf("b" $ "abc" .AND. .NOT. "x" $ "abc", "in", "out"))", "in"},
        {R"(IIf(2 ** 3 == 8 .AND. 2 ^ 3 ^ 2 == 64 .AND. 7 % 4 == 3, "ok", "bad"))", "ok"},
        {R"(IIf(-2 ** 2 == 4 .AND. 1 + 2 * 3 == 7 .AND. (1 + 2) * 3 == 9, "ok", "bad"))", "ok"},
        {R"(IIf(1 <> 2 .AND. 1 != 2 .AND. 1 # 2 .AND. !(1 >= 2) .AND. 2 <= 2, "ok", "bad"))", "ok"},
        {R"(IIf(.F. .OR. .T. .AND. .F., "and-first", "or-first"))", "or-first"},
        {R"(IIf(NIL == NIL .AND. Empty("  ") .AND. ValType({1, "a"}) == "A", "ok", "bad"))", "ok"},
        {R"(StrTran("a-b-c", "-", "+") + StrZero(7, 3))", "a+b+c007"},
        {"upper('mixed Case')", "MIXED CASE"},
    };
    for (const auto& [expr, expected] : cases) EXPECT_EQ(text(expr), expected) << expr;
}

TEST(Expr, OtherTypes) {
    ExprContext c = fixedClock();
    // typeLetter gives N, L, U, D and A for a number, a logical, NIL, a date and an array; ".n."
    // is read as a logical.
    EXPECT_EQ(text("1 + 2"), "<type N>");
    EXPECT_EQ(text(".T."), "<type L>");
    EXPECT_EQ(text(".n."), "<type L>");
    EXPECT_EQ(text("NIL"), "<type U>");
    EXPECT_EQ(text("Date()"), "<type D>");
    EXPECT_EQ(text("{1, 2}"), "<type A>");

    ExprResult r = evaluateExpression("10 / 4", c);
    ASSERT_TRUE(r.ok);
    EXPECT_DOUBLE_EQ(r.value.number(), 2.5);
    // A result with two decimals shows ten columns for the whole part, then the point and two
    // digits: 13 columns in all.
    EXPECT_EQ(str(Number{r.value.number(), r.value.decimals()}), "         2.50");
    r = evaluateExpression("CToD('03/10/95') - Date()", c);
    ASSERT_TRUE(r.ok);
    EXPECT_DOUBLE_EQ(r.value.number(), 1);
}

TEST(Expr, EvaluationErrorsAreResults) {
    // Wrong types, division by zero, wrong argument counts, results that are too long and a date
    // pushed out of range all parse, and fail only when they run.
    const char* cases[] = {
        R"("a" + 1)",
        R"(1 - "a")",
        "1 / 0",
        "5 % 0",
        R"(Upper(1))",
        R"(Space("x"))",
        "Len(5)",
        R"("a" < 1)",
        R"(.T. .AND. 1)",
        "Space(70000)",
        R"(Replicate("ab", 40000))",
        "Upper()",
        R"(Upper("a", "b"))",
        R"(IIf("x", 1, 2))",
        "CToD('12/31/99') + 10 ** 12",
    };
    for (const char* expr : cases) {
        ExprResult r = evaluateExpression(expr, fixedClock());
        EXPECT_FALSE(r.ok) << expr;
        // A failed result carries NIL and a non-empty error text.
        EXPECT_TRUE(r.value.isNil()) << expr;
        EXPECT_FALSE(r.error.empty()) << expr;
        EXPECT_EQ(checkExpression(expr), ExprCheck::Valid) << expr;  // the type test does not evaluate
    }
}

TEST(Expr, TypeTestTellsSyntaxErrorsAndUnknownNames) {
    // Undeclared names and functions give UnknownName, not SyntaxError. Assignment, macros,
    // aliases and increments are outside the grammar. "1.AND.2" splits into 1 .AND. 2, because
    // types are not checked at this stage.
    const std::pair<const char*, ExprCheck> cases[] = {
        {R"("Name:")", ExprCheck::Valid},       {"Upper(x)", ExprCheck::UnknownName},
        {"cCode", ExprCheck::UnknownName},      {R"(MyFunc("a"))", ExprCheck::UnknownName},
        {R"("a)", ExprCheck::SyntaxError},      {R"("a" +)", ExprCheck::SyntaxError},
        {R"("a" "b")", ExprCheck::SyntaxError}, {"(1", ExprCheck::SyntaxError},
        {"", ExprCheck::SyntaxError},           {"   ", ExprCheck::SyntaxError},
        {"x := 1", ExprCheck::SyntaxError},     {"&macro", ExprCheck::SyntaxError},
        {"a->b", ExprCheck::SyntaxError},       {"i++", ExprCheck::SyntaxError},
        {". 5", ExprCheck::SyntaxError},        {"1.AND.2", ExprCheck::Valid},
        {"Upper(,)", ExprCheck::Valid},  // empty arguments are NIL
    };
    for (const auto& [expr, expected] : cases) EXPECT_EQ(checkExpression(expr), expected) << expr;

    ExprContext c;
    // Variables are stored by their upper-case name and are found whatever case the expression
    // uses.
    c.variables["CCODE"] = Value("AB");
    EXPECT_EQ(checkExpression("ccode + 'x'", c), ExprCheck::Valid);
    EXPECT_EQ(text("cCode + 'x'", c), "ABx");
    // With no context, the name has no variable behind it, so evaluation fails.
    ExprResult unknown = evaluateExpression("nope");
    EXPECT_FALSE(unknown.ok);
}

TEST(Expr, DateAndCharacterTestsOfFieldConditions) {
    ExprContext c = fixedClock();  // Thursday, 9 March 1995
    c.variables["DDATE"] = Value(dateFromYmd(2026, 2, 3));
    // An empty Date{} gives 0 for Year, Month, Day and DoW, and empty day and month names, so
    // conditions on a blank date still evaluate.
    c.variables["DNONE"] = Value(Date{});
    c.variables["NAGE"] = Value(42);
    c.variables["CCODE"] = Value("ab12  ");
    // DoW counts Sunday as 1, so Thursday is 5. IsAlpha, IsDigit, IsLower and IsUpper look only at
    // the first character, so "ab12  " is alphabetic and ' 1' is not a digit.
    const std::pair<const char*, const char*> cases[] = {
        {"Str(Year(dDate), 4) + Str(Month(dDate), 3) + Str(Day(dDate), 3)", "2026  2  3"},
        {"Str(Year(dNone) + Month(dNone) + Day(dNone) + DoW(dNone), 1)", "0"},
        {"CDoW(Date()) + Str(DoW(Date()), 2) + CMonth(Date())", "Thursday 5March"},
        {"CDoW(CToD('01/01/00')) + CDoW(dDate)", "MondayTuesday"},
        {"'[' + CDoW(dNone) + CMonth(dNone) + ']'", "[]"},
        {"IIf(nAge >= 18 .AND. nAge < 120 .AND. !Empty(cCode) .AND. Len(cCode) == 6, 'ok', 'bad')", "ok"},
        {"IIf(dDate <= Date() .OR. Year(dDate) < 1900, 'past', 'future')", "future"},
        {"IIf(IsAlpha(cCode) .AND. !IsDigit(cCode) .AND. IsLower(cCode) .AND. !IsUpper(cCode), 'ok', 'bad')", "ok"},
        {"IIf(IsDigit('7') .AND. IsUpper('Q') .AND. !IsAlpha('') .AND. !IsDigit(' 1'), 'ok', 'bad')", "ok"},
    };
    for (const auto& [expr, expected] : cases) EXPECT_EQ(text(expr, c), expected) << expr;
    EXPECT_FALSE(evaluateExpression("Year('x')", c).ok);
    EXPECT_EQ(text("IIf(IsDigit(5), 'yes', 'no')", c), "no");  // not a string: false
}

TEST(Expr, FunctionsTheCallerAddsAreKnownAndCalled) {
    ExprContext c;
    // Caller functions are keyed by upper-case name. A call matches them in any case and gets its
    // arguments as Values; checkExpression knows these names only through this context.
    c.functions["LASTKEY"] = [](const std::vector<Value>&) { return Value(27); };
    c.functions["FAILS"] = [](const std::vector<Value>&) -> Value { throw std::runtime_error("no such thing"); };
    EXPECT_EQ(checkExpression("LastKey() == 27", c), ExprCheck::Valid);
    EXPECT_EQ(checkExpression("LastKey() == 27"), ExprCheck::UnknownName);
    ExprResult r = evaluateExpression("lastkey() == 27", c);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.value.logical());
    r = evaluateExpression("Fails()", c);
    EXPECT_FALSE(r.ok);
    // An exception thrown by a caller's function becomes the result's error text.
    EXPECT_EQ(r.error, "no such thing");
    r = evaluateExpression("Upper('a') + Nowhere()", c);
    EXPECT_EQ(r.error, "undefined function: NOWHERE");
}

TEST(Expr, HostileInputIsRefusedNotFatal) {
    // 100000 nested parentheses, 100000 chained terms or 100000 "!" prefixes are each refused as a
    // syntax error.
    std::string deep(100000, '(');
    deep += "1";
    deep += std::string(100000, ')');
    EXPECT_EQ(checkExpression(deep), ExprCheck::SyntaxError);
    EXPECT_FALSE(evaluateExpression(deep).ok);

    std::string longChain = "1";
    for (int i = 0; i < 100000; ++i) longChain += "+1";
    EXPECT_EQ(checkExpression(longChain), ExprCheck::SyntaxError);

    std::string nots(100000, '!');
    nots += ".T.";
    EXPECT_EQ(checkExpression(nots), ExprCheck::SyntaxError);

    EXPECT_EQ(text("Str(10 ** 400)"), std::string(23, '*'));  // 20 columns and two decimals
    EXPECT_EQ(text("Str(10 ** 400, 5)"), "*****");
    // A huge negative width is no width, never a wrapped-around huge one.
    EXPECT_EQ(text("Str(5, -1000000000000)"), "         5");
    // StrZero treats the huge negative width the same way and pads with zeros to ten columns.
    EXPECT_EQ(text("StrZero(5, -1000000000000)"), "0000000005");
}

}  // namespace
}  // namespace platform
