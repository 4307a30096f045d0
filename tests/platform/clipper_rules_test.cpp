// The run time's values as compiled Clipper programs show them: one table
// per area (numbers and their widths, strings and arguments, TRANSFORM),
// each case an expression named after itself.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/expr.h"
#include "support/param_name.h"

namespace platform {
namespace {

struct Rule {
    const char* expression;
    std::string shows;   // a string as it is; a logical as .T. or .F.
    bool exact = false;  // SET EXACT
};

std::ostream& operator<<(std::ostream& out, const Rule& rule) { return out << rule.expression; }

std::string shown(const Rule& rule) {
    ExprContext context;
    context.exact = rule.exact;
    const ExprResult r = evaluateExpression(rule.expression, context);
    if (!r.ok) return "<error: " + r.error + ">";
    if (r.value.isLogical()) return r.value.logical() ? ".T." : ".F.";
    if (!r.value.isString()) return std::string("<type ") + r.value.typeLetter() + ">";
    return r.value.string();
}

// The case's input as its name; a second case with the same name gets its
// position too.
template <const auto& Cases>
std::string ruleName(const ::testing::TestParamInfo<Rule>& info) {
    std::string name = test_support::paramName(info.param.expression);
    if (info.param.exact) name += "_exact";
    for (size_t i = 0; i < info.index; ++i)
        if (test_support::paramName(Cases[i].expression) == test_support::paramName(info.param.expression)) {
            name += "_no" + std::to_string(info.index);
            break;
        }
    return name;
}

const Rule kNumbers[] = {
    // VAL: the width of its text, its decimals as read.
    {R"(Str(Val("200")))", "200"},
    {R"(Str(Val(" 200 ")))", "  200"},
    {R"(Str(Val("15.1A10")))", "15.1000"},
    {R"(Str(Val("1...")))", "1.00"},
    {R"(Str(Val("-1.")))", " -1"},
    {R"(Str(Val(" --1.")))", "    0"},
    {R"(Str(Val(Chr(9) + "12")))", " 12"},
    {R"(Str(Val(Chr(13) + Chr(10) + "7")))", "  7"},
    {R"(Str(Val("12abc")))", "   12"},
    {R"(Str(Val(".5")))", "0.5"},
    {R"(Str(Val("1234567890123")))", " 1234567890123"},
    {R"(Str(Val("-..")))", "0.0"},
    {R"(Str(Val("-.1")))", "-0.1"},
    {R"(Str(Val("-.0")))", "0.0"},
    {R"(Str(Val("2.0000000000000001")))", "2.0000000000000000"},
    {R"(Str(Val("2.0000000000000009")))", "2.0000000000000010"},
    // INT keeps the width, and ABS that of a whole number at or above zero;
    // other arithmetic gives the default one.
    {R"(Str(Abs(Val("150"))))", "150"},
    {R"(Str(Int(Val(" 100"))))", " 100"},
    {R"(Str(Abs(Val("-150"))))", "       150"},
    {R"(Str(Abs(Val("150.245"))))", "       150.245"},
    {R"(Str(Abs(Val("-150.245"))))", "       150.245"},
    {R"(Str(Abs(Val("-2.5"))))", "         2.5"},
    {R"(Str(Val("200") + 1))", "       201"},
    {R"(Str(-Val("200")))", "      -200"},
    // Division: whole numbers that divide evenly stay whole.
    {"Str(100 / 10)", "        10"},
    {"Str(100 / 13)", "         7.69"},
    {"Str(100.0 / 10)", "        10.00"},
    {"Str(7 / 2)", "         3.50"},
    // Literals of ten digits and more are as wide as written, and one more.
    {"Str(5000000000)", " 5000000000"},
    {"Str(-5000000000)", "         -5000000000"},
    {R"(Transform(1234567890, "@9"))", " 1234567890"},
    {"Str(123456789)", " 123456789"},
    {"Str(1234567890.5)", "1234567890.5"},
    // STR's own width and decimals.
    {"Str(10.50, -5)", "        11"},
    {"Str(2.000000000000009)", "         2.000000000000009"},
    {"Str(-12.025576621294476, 20, 12)", "    -12.025576621294"},
    {"Str(1.005, 4, 2)", "1.01"},
    // Halfway within a unit of the double's last place rounds up.
    {"Str(9.995, 4, 2)", "****"},
    {"Str(-8.325, 11, 2)", "      -8.33"},
    // Sixteen significant digits at most, the places past them zeros.
    {"Str(2.0000000000000001)", "         2.0000000000000000"},
    {"Str(2.0000000000000009)", "         2.0000000000000010"},
    {"Str(10 ** 30)", std::string(23, '*')},
};

const Rule kStrings[] = {
    {R"(LTrim(" " + Chr(9) + " UA  "))", "UA  "},
    {R"(AllTrim(" " + Chr(9) + " UA  "))", "UA"},
    {R"(AllTrim(Chr(13) + "U" + Chr(13)))", "U\r"},
    {R"(LTrim(Chr(10) + Chr(13) + "x"))", "x"},
    {R"(RTrim("UA" + Chr(9) + " "))", "UA\t"},
    {"PadR(NIL, 5)", ""},
    {"PadL(.T., 5)", ""},
    {R"(PadC("abcdef", "A"))", ""},
    {"Right(100, -10)", ""},
    {R"(Right("abc", "2"))", ""},
    {R"(PadR("abcdef", 10, ""))", std::string("abcdef") + std::string(4, '\0')},
    {"PadL(12, 4)", "  12"},
    {"Chr(256)", ""},
    {"Chr(321)", "A"},
    {"IsDigit()", ".F."},
    {"IsAlpha(100)", ".F."},
    {"IsUpper(NIL)", ".F."},
    {R"(StrTran("AA", "A", "1", "2"))", "11"},
    {R"(StrTran("AAA", "A", "1", 2, "x"))", "A11"},
    {R"("ABC" = "")", ".T."},
    {R"("" = "ABC")", ".F."},
    {R"("ABC" = "AB")", ".T."},
    {R"("ABC" != "AB")", ".F."},
    {R"("ABC" == "AB")", ".F."},
    {R"("ABC" >= "AB" .AND. !("ABC" > "AB"))", ".T."},
    {R"("ABC" = "AB")", ".F.", true},
    {R"("ABC" = "ABC  ")", ".T.", true},
    {R"("ABC  " = "ABC")", ".T.", true},
    {R"("ABC" == "ABC  ")", ".F.", true},
    {R"("ABC" = "")", ".F.", true},
    {R"("AB" < "ABC")", ".T.", true},
};

const Rule kTransform[] = {
    {R"(Transform(0, "@C 9.99"))", "0.00"},
    {R"(Transform(5, "@C 9.99"))", "5.00 CR"},
    {R"(Transform(-5, "@X 9.99"))", "5.00 DB"},
    {R"(Transform(-12345, "@( $999999"))", "( 12345)"},
    {R"(Transform(-12345, "@( $99999"))", "(12345)"},
    {R"(Transform(-5, "@(Z $###,##9.99"))", "(      5.00)"},
    {R"x(Transform(-12345.00, "@)"))x", "    (12345.00)"},
    {R"(Transform(-10, "@)Z 999,999.99"))", "    (10.00)"},
    {R"(Transform(-12345.00, "@("))", "(    12345.00)"},
    {R"(Transform(-123456.78, "$$$,$$$,$$$.$$"))", "$$ -123,456.78"},
    {R"(Transform(123456.78, "$$$,$$$,$$$.$$"))", "$$$$123,456.78"},
    {R"(Transform(12345, "@E -,999,999"))", " - 12.345"},
    {R"(Transform(1234.5, "@E 9,999.99"))", "1.234,50"},
    {R"(Transform(12.34, "@E 99,"))", "12,"},
    {R"(Transform(123.123456, "999.99.99.99"))", "123.12.45.  "},
    {R"(Transform(0.5, ".99"))", ".50"},
    {R"(Transform(-123456.78, "***,***,***.**"))", "***-123,456.78"},
    {R"(Transform(12.34, ",,,,*,*,.,**"))", ",,,,1,2,..34"},
    {R"(Transform(12.34, ",,,,*,*,.,*|,*"))", ",,,,1,2,..3||4"},
    {R"(Transform(12.34, ",,,,*,*,.,*,*"))", ",,,,1,2,..3,4"},
    {R"(Transform(9.995, "9.99"))", "*.**"},
    {R"(Transform(9.995, "99.99"))", "10.00"},
    {R"(Transform(-8.325, "9#99#99#.99"))", "      -8.33"},
    // @( puts "(" in the first column; @) on the last blank after it, or
    // on the first column when none follows it.
    {R"(Transform(-1234567890, "@("))", "(         1234567890)"},
    {R"x(Transform(-1234567890, "@)"))x", "         (1234567890)"},
    {R"(Transform(-12345, "@( 6798^999"))", "(7*8^***)"},
    {R"(Transform(-10, "@)Z $###,##9.99"))", "$    (10.00)"},
    {R"(Transform(-10, "@)Z $999,999.99"))", "$    (10.00)"},
    {R"(Transform(-12345, "@) [999999]"))", "[(12345])"},
    {R"(Transform(-12345, "@) $999999"))", "$(12345)"},
    {R"(Transform(-12345, "@) $99999"))", "(12345)"},
    {R"(Transform(-12345, "@) *999999"))", "*(12345)"},
    {R"(Transform(-12345, "@) *9$9*999]"))", "*($12345])"},
    {R"(Transform(-12345, "@) *999*999]"))", "* (12345])"},
    {R"(Transform(-12345, "@) 0999*999]"))", "0 (12345])"},
    {R"(Transform(-12345, "@) 1999*999]"))", "1 (12345])"},
    {R"(Transform(-12345, "@) *[99*999]"))", "([ 12345])"},
    {R"(Transform(-12345, "@) *****999]"))", "(**12345])"},
    {R"(Transform(-12345, "@) *1***999]"))", "(1*12345])"},
    {R"(Transform(-12345, "@) * 999999]"))", "* (12345])"},
    // @B left-justifies the whole result, "(" staying in front.
    {R"(Transform(-10, "@B(X $99999"))", "(10) DB   "},
    {R"(Transform(53642.2, "@BRC"))", "53642.2 CR     "},
    {R"(Transform("abcdef", "@! !lkm!"))", "ABkmE"},
    {R"(Transform("abc", "x!a"))", "aBc"},
    {R"(Transform("abcd", "@_9" + Chr(9) + "9!9"))", "aBc"},  // a tab ends the functions too
    {R"(Transform("Hallo   ", "@Z"))", "        "},
    {R"(Transform(.T., "@R #ylntfhekko"))", "T  ntfhekko"},
    {R"(Transform(.T., "@R X!"))", "X!T"},
    {R"(Transform(.F., "@R y"))", "N"},
    {R"(Transform(.T., "@RZ #YLNTFHEKKO"))", std::string(11, ' ')},
    {R"(Transform(.T., "Y"))", "Y"},
    {R"(Transform(1234567890123456789, "99999999999999999999"))", " 1234567890123457000"},
    {R"(Transform(Val("200"), ""))", "200"},
};

class NumberRules : public ::testing::TestWithParam<Rule> {};
class StringRules : public ::testing::TestWithParam<Rule> {};
class TransformRules : public ::testing::TestWithParam<Rule> {};

TEST_P(NumberRules, ShowAsClipperShowsThem) { EXPECT_EQ(shown(GetParam()), GetParam().shows) << GetParam(); }
TEST_P(StringRules, GiveWhatClipperGives) { EXPECT_EQ(shown(GetParam()), GetParam().shows) << GetParam(); }
TEST_P(TransformRules, ShowAsClipperShowsThem) { EXPECT_EQ(shown(GetParam()), GetParam().shows) << GetParam(); }

INSTANTIATE_TEST_SUITE_P(Clipper, NumberRules, ::testing::ValuesIn(kNumbers), ruleName<kNumbers>);
INSTANTIATE_TEST_SUITE_P(Clipper, StringRules, ::testing::ValuesIn(kStrings), ruleName<kStrings>);
INSTANTIATE_TEST_SUITE_P(Clipper, TransformRules, ::testing::ValuesIn(kTransform), ruleName<kTransform>);

}  // namespace
}  // namespace platform
