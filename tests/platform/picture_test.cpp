/*
 * Checks the picture code. transform formats numbers, text, logicals, dates and empty values, and
 * str sets width and decimals. roundDecimal rounds halfway values up, Picture splits functions
 * from the template, and fieldMask and formatField agree with str. Each transform and str case
 * computes its text when the table is built and keeps the call's text to name a failure.
 */
#include "platform/picture.h"

#include <gtest/gtest.h>

#include <tuple>

#include "platform/strings.h"

namespace platform {
namespace {

// One result: the call as written for the failure message, what it gave and what was wanted.
struct Shown {
    const char* call;
    std::string got;
    const char* wanted;
};

// #value and #picture turn the arguments into the text of the call, so a failing case names
// itself.
#define TRANSFORM_CASE(value, picture, wanted) \
    { "TRANSFORM(" #value ", " #picture ")", transform(value, picture), wanted }
// args is a parenthesised list, pasted after str both as text and as the call.
#define STR_CASE(args, wanted) \
    { "STR" #args, str args, wanted }

// Wraps dateFromYmd so date cases read as day(year, month, day).
Value day(int year, int month, int d) { return Value(dateFromYmd(year, month, d)); }

TEST(Transform, ShowsValuesAsCompiledProgramsDo) {
    // A number too wide for its template shows as stars, 123 in '99' giving '**'; an empty
    // template gives a default width, ten characters for 42.
    const Shown cases[] = {
        // Templates place digits, blanks, overflow and sign.
        TRANSFORM_CASE(5, "99", " 5"),
        TRANSFORM_CASE(0, "99999", "    0"),
        TRANSFORM_CASE(123, "99", "**"),
        TRANSFORM_CASE(-5, "999", " -5"),
        TRANSFORM_CASE(-123, "99", "**"),
        TRANSFORM_CASE(3.14159, "99.99", " 3.14"),
        TRANSFORM_CASE(0.5, "99.99", " 0.50"),
        TRANSFORM_CASE(-0.5, "99.99", "-0.50"),
        TRANSFORM_CASE(1234, "9,999", "1,234"),
        TRANSFORM_CASE(12, "9,999", "   12"),
        TRANSFORM_CASE(12, "$$$9", "$$12"),
        TRANSFORM_CASE(12, "***9", "**12"),
        TRANSFORM_CASE(0, "@Z 999", "   "),
        TRANSFORM_CASE(5, "@B 999", "5  "),
        TRANSFORM_CASE(42, "", "        42"),
        // Parentheses cover no digit and no star of a number that did not fit.
        TRANSFORM_CASE(-123, "@( 999", "(123)"),
        TRANSFORM_CASE(-12345, "@) 999", "(***)"),
        TRANSFORM_CASE(Value(1.5, 2), "", "         1.50"),
        // The minus sign stands next to the first digit, also on a comma.
        TRANSFORM_CASE(-123.45, "999,999.99", "   -123.45"),
        TRANSFORM_CASE(-483, "@B 9,999", "-483 "),
        // A comma where no digit stands left of it repeats the character there.
        TRANSFORM_CASE(8.5322, "$$$,$$9.999", "$$$$$$8.532"),
        TRANSFORM_CASE(436.0659, "***,*#9", "****436"),
        TRANSFORM_CASE(4686.18, "#%,9##.9", "4%%686.2"),
        // Halfway rounds up, as the decimal the number was written as.
        TRANSFORM_CASE(1.005, "9.99", "1.01"),
        TRANSFORM_CASE(1.005, "***.99", "**1.01"),
        TRANSFORM_CASE(1.255, "@R $99.99", "$ 1.26"),
        TRANSFORM_CASE(2.675, "99.99", " 2.68"),
        TRANSFORM_CASE(0.125, "9.99", "0.13"),
        TRANSFORM_CASE(-2.5, "99", "-3"),
        // @E, @(, @C, @X.
        TRANSFORM_CASE(Value(19.9999, 4), "@E", "        19,9999"),
        TRANSFORM_CASE(1234.5, "@E 9,999.99", "1.234,50"),
        TRANSFORM_CASE(-1.5, "@( 99.99", "(1.50)"),
        TRANSFORM_CASE(1.5, "@( 99.99", " 1.50"),
        TRANSFORM_CASE(85.4, "@C 99999.99", "   85.40 CR"),
        TRANSFORM_CASE(-85.4, "@C 99999.99", "  -85.40"),
        TRANSFORM_CASE(Value(-720811651.62, 2), "@X 99#9#999#.99", "720811651.62 DB"),
        TRANSFORM_CASE(5, "@X 9", "5"),
        // Text.
        TRANSFORM_CASE("abc", "@!", "ABC"),
        TRANSFORM_CASE("abcdef", "XXX", "abc"),
        TRANSFORM_CASE("abc", "X-X", "a-c"),
        TRANSFORM_CASE("123456", "@R 999-999", "123-456"),
        TRANSFORM_CASE("ab", "!X", "Ab"),
        TRANSFORM_CASE("hello", "@S3", "hel"),
        TRANSFORM_CASE("", "!/.(9", ""),
        TRANSFORM_CASE("11y-yb0", "@! L-A))(A9A", "1-Y))(0"),
        TRANSFORM_CASE("0 - dCAbz1", "@R! NY", "0N"),
        TRANSFORM_CASE("yes", "Y!!", "YES"),
        TRANSFORM_CASE("Ay1  z0B", "@!S7", "AY1  Z0"),
        TRANSFORM_CASE("0..aX", "@!S8R /", "/0..AX"),
        // Logicals: the first template character, @Z blanks.
        TRANSFORM_CASE(true, "", "T"),
        TRANSFORM_CASE(true, "LL", "T"),
        TRANSFORM_CASE(false, "X", "X"),
        TRANSFORM_CASE(false, "Y-L", "N"),
        TRANSFORM_CASE(false, "#", "F"),
        TRANSFORM_CASE(true, "@Z", " "),
        // Dates: as DTOC, @E day first, template ignored, @Z and @B.
        TRANSFORM_CASE(day(1960, 6, 10), "@E", "10/06/60"),
        TRANSFORM_CASE(day(1984, 8, 13), "99/99/9999", "08/13/84"),
        TRANSFORM_CASE(day(1984, 8, 13), "@Z", "        "),
        TRANSFORM_CASE(Value(Date{}), "@B", "/  /    "),
        TRANSFORM_CASE(Value(), "99", ""),
        // STR: width, decimals, rounding and the last digit of long fractions.
        STR_CASE((1.005, 4, 2), "1.01"),
        STR_CASE((2.5, 3), "  3"),
        STR_CASE((-2.5, 3), " -3"),
        STR_CASE((9, 16, 14), "9.00000000000000"),
        STR_CASE((0.7, 18, 15), " 0.700000000000000"),
        STR_CASE((5000000000.5, 16, 5), "5000000000.50000"),
        STR_CASE((942781793.48, 19, 6), "   942781793.480000"),
        STR_CASE((1e300, 5), "*****"),
        STR_CASE((-7, 6, 2), " -7.00"),
        STR_CASE((-0.0, 5, 2), " 0.00"),
        STR_CASE((999999999999999, 18, 1), " 999999999999999.0"),
        STR_CASE((1e15, 18, 1), "1000000000000000.0"),
    };
    for (const Shown& c : cases) EXPECT_EQ(c.got, c.wanted) << c.call;
}

TEST(Transform, RoundGivesTheNearestDoubleOfTheRoundedDecimal) {
    // 1.005 lies just under halfway as a double yet rounds up to 1.01; negative decimals round
    // left of the point, so 1250 to -2 gives 1300.
    const std::tuple<double, int, double> cases[] = {
        {1.005, 2, 1.01},     {2.675, 2, 2.68}, {0.125, 2, 0.13}, {-1.005, 2, -1.01},
        {0.285 * 10, 1, 2.9}, {1250, -2, 1300}, {-0.4, 0, 0},
    };
    for (const auto& [n, decimals, wanted] : cases)
        EXPECT_EQ(roundDecimal(n, decimals), wanted) << n << ", " << decimals;
}

TEST(Picture, FunctionsAndTemplateSplitAtTheBlank) {
    // The functions ! and S35 come before the blank and the template XX9 after it.
    Picture p("@!S35 XX9");
    EXPECT_TRUE(p.has('!'));
    EXPECT_EQ(p.scrollWidth(), 35);
    EXPECT_EQ(p.mask(), "XX9");
    EXPECT_TRUE(p.functionsKnown());
    EXPECT_TRUE(Picture("@E(CX").functionsKnown());
    // Q is not a known function letter, so functionsKnown is false.
    EXPECT_FALSE(Picture("@Q").functionsKnown());
    // S without a number gives no scroll width.
    EXPECT_FALSE(Picture("@S").scrollWidth());
}

TEST(Picture, NumberFieldMaskKeepsTheDecimalsStrShows) {
    // A value carrying more decimals than STR shows edits with STR's digits.
    for (int decimals : {2, 15, 16, 25, 26, 40}) {
        const Value value(1.5, decimals);
        // The mask is as wide as str's text for the same number and decimals, and formatting
        // through it gives that text.
        const std::string mask = fieldMask(value, Picture());
        EXPECT_EQ(mask.size(), str(Number{1.5, decimals}).size()) << decimals;
        EXPECT_EQ(formatField(value, Picture(), mask), str(Number{1.5, decimals})) << decimals;
    }
}

}  // namespace
}  // namespace platform
