// The generated function's meaning as data.
#include "designio/program.h"

#include <gtest/gtest.h>

#include "fixtures.h"

namespace designio::test {
namespace {

using Kind = Statement::Kind;

TEST(Program, TheWorkedExampleStatementByStatement) {
    const Program p = buildProgram(exampleDesign());
    ASSERT_EQ(p.variables.size(), 2u);
    EXPECT_EQ(p.variables[0].name, "cCode");
    EXPECT_EQ(p.variables[0].initial, platform::Value(std::string(10, ' ')));
    EXPECT_EQ(p.variables[0].entity, 3u);
    EXPECT_EQ(p.variables[1].name, "dDate");
    EXPECT_EQ(p.variables[1].initial, platform::Value(platform::Date{}));

    ASSERT_EQ(p.statements.size(), 9u);
    const std::vector<Kind> kinds = {Kind::Box,          Kind::Say,  Kind::SayGet,   Kind::SayGet, Kind::Say,
                                     Kind::VerticalLine, Kind::Read, Kind::SetColor, Kind::Box};
    for (size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(p.statements[i].kind, kinds[i]) << i;
        EXPECT_EQ(p.statements[i].entity, i + 1);
    }
    const Statement& box = p.statements[0];
    EXPECT_EQ(box.frame, "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA ");
    EXPECT_EQ(box.colour, "W+/B");
    EXPECT_EQ(p.statements[1].say, "\"Name:\"");
    EXPECT_EQ(p.statements[1].colour, std::nullopt);
    const Statement& code = p.statements[2];
    EXPECT_EQ(code.say, "\"Code :\"");
    EXPECT_EQ(code.variable, 0u);
    EXPECT_EQ(code.picture, "@!");
    EXPECT_EQ(code.when, "");
    EXPECT_EQ(code.valid, "!Empty(cCode)");
    EXPECT_EQ(p.statements[4].say, "Replicate( \"\xC4\", 54 )");
    EXPECT_EQ(p.statements[5].top, 2);
    EXPECT_EQ(p.statements[5].bottom, 10);
    EXPECT_EQ(p.statements[7].colour, "W/N");
    EXPECT_EQ(p.statements[8].frame, std::string(9, ' '));
    EXPECT_EQ(p.statements[8].colour, std::nullopt);
}

TEST(Program, SharedNamesTypesAndPlaceholdersAsTheGeneratedLinesHaveThem) {
    EntityQueue q;
    q.append(makeSayGet(1, 1, "\"A\"", "", "", pad("nX", 20), "N", "", "", "", 0));
    q.append(makeSayGet(2, 1, "\"B\"", "", "", pad(" NX", 20), "L", "", "", "", 0));  // the same variable
    q.append(makeSayGet(3, 1, "\"C\"", "", "", pad("cMemo", 20), "M", "", "", "", 3));
    q.append(makeSayGet(4, 1, "\"D\"", "", "", pad("xOdd", 20), "Q", "", "", "", 0));
    q.append(makeSay(5, 1, "\"%4 and %1\"", "", "R/W"));  // a text's own placeholders stay
    q.append(makeSay(6, 1, "\"%4\"", "", ""));
    q.append(makeDefaultColor("   "));
    q.append(Entity(EntityKind(12), 0, 0, 0, 0));  // no kind: no statement
    const Program p = buildProgram(q);
    ASSERT_EQ(p.variables.size(), 3u);
    EXPECT_EQ(p.variables[0].name, "nX");
    EXPECT_EQ(p.variables[0].initial, platform::Value(false)) << "the later declaration's value";
    EXPECT_EQ(p.statements[1].variable, 0u);
    EXPECT_EQ(p.variables[1].initial, platform::Value("   "));
    EXPECT_TRUE(p.variables[2].initial.isNil());
    ASSERT_EQ(p.statements.size(), 7u);
    EXPECT_EQ(p.statements[4].say, "\"%4 and %1\"");
    EXPECT_EQ(p.statements[5].say, "\"%4\"");
    EXPECT_EQ(p.statements[6].kind, Kind::SetColor);
    EXPECT_EQ(p.statements[6].colour, std::nullopt);
}

}  // namespace
}  // namespace designio::test
