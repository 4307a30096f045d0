// The check's colour rule as a form applies it to one colour string, against
// the check of a whole design.
#include "designio/check.h"

#include <gtest/gtest.h>

#include <string>

#include "designio/entity.h"
#include "support/param_name.h"

namespace {

struct ColourCase {
    const char* colour;
    bool refused;
};

class ColourRule : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourRule, AcceptsWhatTheCheckAcceptsAndSaysWhyNot) {
    const ColourCase& c = GetParam();
    const std::string problem = designio::colourRuleProblem(c.colour);
    EXPECT_EQ(!problem.empty(), c.refused) << problem;

    // The same string in a Say: the check names a colour exactly when the
    // rule refuses it.
    designio::EntityQueue queue;
    queue.append(designio::makeSay(1, 2, "\"A\"", "A", c.colour));
    bool colourFinding = false;
    for (const designio::Finding& f : designio::checkDesign(queue))
        colourFinding = colourFinding || f.message.find("colour") != std::string::npos;
    EXPECT_EQ(colourFinding, c.refused);
}

INSTANTIATE_TEST_SUITE_P(
    Strings, ColourRule,
    ::testing::Values(ColourCase{"", false}, ColourCase{"   ", false}, ColourCase{"W+/B", false},
                      ColourCase{"W+/B,N/W", false}, ColourCase{" gr+/rb ", false}, ColourCase{"15/1", false},
                      ColourCase{"R*/W", false}, ColourCase{"W/B,N/W,N,N,N/W", false}, ColourCase{"U/N,I", false},
                      ColourCase{",N/W", false}, ColourCase{"W/B/R", true}, ColourCase{"16/1", true},
                      ColourCase{"Q/B", true}, ColourCase{"W/B;N/W", true}, ColourCase{"W/N,W/N,W/N,W/N,W/N,W/N", true},
                      ColourCase{"W/\"B", true}),
    [](const auto& p) { return test_support::paramName(std::string(p.param.colour) + " " + std::to_string(p.index)); });

TEST(ColourRule, ALineEndIsRefused) {
    EXPECT_NE(designio::colourRuleProblem(std::string("W/B\r\nN/W")), "");
    EXPECT_NE(designio::colourRuleProblem(std::string("W/B\0", 4)), "");
}

}  // namespace

namespace {

// A line breaker is found wherever it stands: in the first word of eight
// bytes, on either side of a word's edge, after another control byte, and in
// the tail shorter than a word.
TEST(LineBreakers, AreFoundAtEveryPlaceAndOnlyThere) {
    for (const size_t length : {size_t(1), size_t(7), size_t(8), size_t(9), size_t(17), size_t(40)}) {
        const std::string plain(length, 'x');
        EXPECT_EQ(designio::lineBreakerProblem(plain), "") << length;
        for (size_t at = 0; at < length; ++at) {
            for (const char breaker : designio::kLineBreakers) {
                std::string text = plain;
                text[at] = breaker;
                if (at > 0) text[at - 1] = '\t';  // a control byte that breaks no line
                EXPECT_NE(designio::lineBreakerProblem(text), "") << "length " << length << ", byte " << at;
            }
        }
    }
    EXPECT_EQ(designio::lineBreakerProblem("tab\there, \x7F, \xFF and \x1B stay"), "");
    EXPECT_EQ(designio::lineBreakerProblem("12345678\n"),
              "holds a line end (byte 0x0A), which would put a line of its own into the code");
}

}  // namespace
