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
