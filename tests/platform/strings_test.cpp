#include "platform/strings.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct StrCase {
    double n;
    std::optional<int> width;
    std::optional<int> decimals;
    int ownDecimals;
    const char* expected;
};

TEST(Strings, StrWidthsDecimalsAndOverflow) {
    const StrCase cases[] = {
        {5, 2, {}, 0, " 5"},
        {12, 2, {}, 0, "12"},
        {-1, 2, {}, 0, "-1"},
        {100, 2, {}, 0, "**"},
        {-10, 2, {}, 0, "**"},
        {123, {}, {}, 0, "       123"},
        {1.5, {}, {}, 1, "         1.5"},
        {2.5, 3, {}, 1, "  3"},   // a width alone rounds to a whole number
        {-2.5, 3, {}, 1, " -3"},  // half away from zero
        {3.14159, 6, 2, 5, "  3.14"},
        {0, 5, {}, 0, "    0"},
        {99999, 5, {}, 0, "99999"},
        {-0.4, 2, {}, 1, " 0"},                              // no negative zero
        {12345678901.0, {}, {}, 0, "         12345678901"},  // the default width: 20 from ten digits
        {-1234567890.0, {}, {}, 0, "         -1234567890"},  // and from nine below zero
        {10.5, -5, {}, 1, "        11"},                     // a width below 1: the default width, no decimals
    };
    for (const auto& c : cases)
        EXPECT_EQ(str(Number{c.n, c.ownDecimals}, c.width, c.decimals), c.expected)
            << c.n << " width " << c.width.value_or(-1) << " decimals " << c.decimals.value_or(-1);
}

TEST(Strings, ValReadsALeadingNumber) {
    const std::pair<const char*, double> cases[] = {
        {"  12", 12},  {"-1", -1},      {" 5", 5},        {"    ", 0},    {"", 0},    {"abc", 0},
        {"12abc", 12}, {"3.25x", 3.25}, {"  -7.5", -7.5}, {"1.2.3", 1.2}, {"- 4", 0}, {"+8", 8},
        {"0.7", 0.7},  {"0.3", 0.3},    {".5", 0.5},      {"12.", 12},    {"1e5", 1}, {"-0", 0},
    };
    // The nearest double, exactly.
    for (const auto& [text, expected] : cases) EXPECT_EQ(val(text), expected) << '"' << text << '"';
    EXPECT_EQ(valNumber("3.250").decimals, 3);
    EXPECT_EQ(val("\t\r\n12"), 12);
    EXPECT_EQ(valNumber(" 200 ").width, 5);  // the text's length without decimals
    EXPECT_EQ(valNumber("-12.5").width, 3);  // the columns before the point with them
}

TEST(Strings, CaseAndTrimTouchOnlyTheirCharacters) {
    EXPECT_EQ(upper("gr+/b \x84z"), "GR+/B \x84Z");  // code page 437 letters stay
    EXPECT_EQ(lower("ABC1\x8E"), "abc1\x8E");
    EXPECT_EQ(alltrim("  a b  "), "a b");
    EXPECT_EQ(alltrim("\ta\t"), "a\t");  // leading blanks are spaces, tabs, CR, LF; trailing ones spaces
    EXPECT_EQ(rtrim("a\t "), "a\t");
    EXPECT_EQ(alltrim("    "), "");
    EXPECT_EQ(ltrim("  a "), "a ");
    EXPECT_EQ(rtrim("  a "), "  a");
}

TEST(Strings, PaddingPadsOrCutsFromTheRight) {
    EXPECT_EQ(padr("ab", 5), "ab   ");
    EXPECT_EQ(padl("ab", 5, '*'), "***ab");
    EXPECT_EQ(padc("ab", 5), " ab  ");
    EXPECT_EQ(padc("ab", 6, '-'), "--ab--");
    for (auto pad : {padr, padl, padc}) {
        EXPECT_EQ(pad("abcdef", 3, ' '), "abc");
        EXPECT_EQ(pad("abc", 0, ' '), "");
        EXPECT_EQ(pad("abc", -4, ' '), "");
    }
}

TEST(Strings, StrtranReplacesEveryOccurrenceOnce) {
    EXPECT_EQ(strtran("@ %1, %2 %1", "%1", " 5"), "@  5, %2  5");
    EXPECT_EQ(strtran("a%1b", "%1", ""), "ab");
    EXPECT_EQ(strtran("%1", "%1", "%1%1"), "%1%1");  // replacements are not rescanned
    EXPECT_EQ(strtran("aaaa", "a", "b", 2, 2), "abba");
    EXPECT_EQ(strtran("abc", "", "x"), "abc");
    EXPECT_EQ(strtran("abc", "c", "x", {}, 0), "abc");
}

TEST(Strings, SubstringsCountFromOne) {
    EXPECT_EQ(substr("abcdef", 2, 3), "bcd");
    EXPECT_EQ(substr("abcdef", 0, 2), "ab");
    EXPECT_EQ(substr("abcdef", -2), "ef");
    EXPECT_EQ(substr("abcdef", 7), "");
    EXPECT_EQ(substr("abcdef", 5, 10), "ef");
    EXPECT_EQ(substr("abcdef", -10, 2), "ab");
    EXPECT_EQ(left("abc", 5), "abc");
    EXPECT_EQ(right("abc", 2), "bc");
    EXPECT_EQ(left("abc", -1), "");
    EXPECT_EQ(at("cd", "abcdcd"), 3u);
    EXPECT_EQ(at("x", "abc"), 0u);
    EXPECT_EQ(at("", "abc"), 0u);
    EXPECT_EQ(space(3), "   ");
    EXPECT_EQ(space(-3), "");
    EXPECT_EQ(replicate("ab", 3), "ababab");
    EXPECT_EQ(replicate("ab", 0), "");
}

TEST(Strings, DatesInAmericanFormat) {
    Date d = dateFromYmd(1994, 7, 4);
    EXPECT_EQ(dtoc(d), "07/04/94");
    EXPECT_EQ(dtos(d), "19940704");
    EXPECT_EQ(ctod("07/04/94"), d);
    EXPECT_EQ(ctod("7/4/1994"), d);
    EXPECT_EQ(dateFromYmd(2000, 1, 1).julian, 2451545);
    EXPECT_EQ(ctod("02/29/1900"), Date{});  // 1900 is no leap year
    EXPECT_EQ(ctod("02/29/2000"), dateFromYmd(2000, 2, 29));
    EXPECT_EQ(ctod(""), Date{});
    EXPECT_EQ(ctod("13/01/94"), Date{});
    EXPECT_EQ(dtoc(Date{}), "  /  /  ");
    EXPECT_EQ(dtos(Date{}), "        ");
    int y, m, day;
    ymdFromDate(dateFromYmd(1600, 12, 31), y, m, day);
    EXPECT_EQ(y * 10000 + m * 100 + day, 16001231);
}

TEST(Strings, TimeOfDay) {
    EXPECT_EQ(timeString(0.0), "00:00:00");
    EXPECT_EQ(timeString(3723.99), "01:02:03");
    EXPECT_EQ(timeString(86399.5), "23:59:59");
    EXPECT_EQ(timeString().size(), 8u);
}

}  // namespace
}  // namespace platform
