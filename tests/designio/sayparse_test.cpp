/*
 * Checks two functions. lparse turns a text expression of quoted literals joined by + into one
 * string, and tells whether every term was a text. quoteText writes a text back as such an
 * expression. Each table row pairs an input with the text and result it should give. The quoting
 * cases also parse their own output again, so the two functions must stay each other's inverse.
 */
#include "designio/sayparse.h"

#include <gtest/gtest.h>

namespace designio {
namespace {

TEST(Lparse, TextsAndResults) {
    struct Case {
        const char* expr;
        const char* text;
        bool ok;
    };
    // The failing rows show that lparse keeps the text of the terms it could evaluate and skips
    // the rest. "A" + cUndefined + "B" still yields AB, with false. Date(), .T. and NIL add
    // nothing, because they are not texts.
    const Case cases[] = {
        {R"("Name:")", "Name:", true},
        {R"(  "Name:"   )", "Name:", true},
        {R"("ab" + "cd")", "abcd", true},
        {R"("ab"+"cd")", "abcd", true},
        {"", "", true},
        {"      ", "", true},
        {R"("a+b")", "", false},  // the "+" inside quotes splits the literal
        {R"("A" ++ "B")", "AB", true},
        {R"(+"A"+)", "A", true},
        {R"("A" + 5)", "A", false},
        {R"("A" + cUndefined + "B")", "AB", false},
        {R"("A" + Undefined() + "B")", "AB", false},
        {"Date()", "", false},
        {".T.", "", false},
        {"NIL", "", false},
        {R"("A" + "B)", "A", false},
        {R"("A" + 1/0 + 'B')", "AB", false},
        {R"('single' + [square] + Upper("x") + Space(2) + Replicate("-", 3))", "singlesquareX  ---", true},
        {R"(PadC("t", 5, "*"))", "**t**", true},
    };
    for (const Case& c : cases) {
        // Seeded so that the check below proves lparse replaces the output even when it fails or
        // the expression is blank.
        std::string result = "stale";
        EXPECT_EQ(lparse(c.expr, result), c.ok) << c.expr;
        EXPECT_EQ(result, c.text) << c.expr;
    }
}

TEST(QuoteText, GivesBackTheTextThroughLparse) {
    struct Case {
        const char* text;
        const char* quoted;
    };
    const Case cases[] = {
        {"Customer", R"("Customer")"},
        {R"(say "hi")", R"('say "hi"')"},
        {R"(Tom's "big" day)", R"([Tom's "big" day])"},
        {R"(a"b'c[d])", R"("a" + Chr(34) + "b'c[d]")"},
        {"A+B", R"("A" + Chr(43) + "B")"},
        {"+1 ", R"(Chr(43) + "1 ")"},
    };
    for (const Case& c : cases) {
        const std::string quoted = quoteText(c.text);
        EXPECT_EQ(quoted, c.quoted) << c.text;
        std::string back;
        EXPECT_TRUE(lparse(quoted, back)) << quoted;
        EXPECT_EQ(back, std::string(c.text).find_first_not_of(' ') == std::string::npos ? "" : c.text) << quoted;
    }
}

// Two full Space(65535) cannot both fit. The second piece and the x are dropped, the call fails,
// and the first 65535 blanks remain. 65534 blanks plus one character just fit.
TEST(Lparse, TextNeverPassesTheLongestString) {
    std::string result;
    EXPECT_FALSE(lparse(R"(Space(65535) + Space(65535) + "x")", result));
    EXPECT_EQ(result, std::string(65535, ' '));
    EXPECT_TRUE(lparse(R"(Space(65534) + "x")", result));
    EXPECT_EQ(result.size(), 65535u);
}

TEST(Lparse, NamesKnownToTheCaller) {
    platform::ExprContext context;
    context.variables["CTITLE"] = platform::Value("Menu");
    std::string result;
    EXPECT_TRUE(lparse(R"(cTitle + ":")", result, context));
    EXPECT_EQ(result, "Menu:");
}

}  // namespace
}  // namespace designio
