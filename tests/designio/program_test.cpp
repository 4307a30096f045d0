// The generated function's meaning as data.
#include "designio/program.h"

#include <gtest/gtest.h>

#include "designio/codegen.h"
#include "designio/importer.h"
#include "fixtures.h"

namespace designio::test {
namespace {

using Kind = Statement::Kind;

// Builds the program from the example design, then checks each declared variable and each
// statement field by field.
TEST(Program, TheWorkedExampleStatementByStatement) {
    const Program p = buildProgram(exampleDesign());
    ASSERT_EQ(p.variables.size(), 2u);
    EXPECT_EQ(p.variables[0].name, "cCode");
    EXPECT_EQ(p.variables[0].initial, platform::Value(std::string(10, ' ')));
    // A variable records the 1-based queue position of the entity that declares it; here that is
    // the third entity, the first Say/Get.
    EXPECT_EQ(p.variables[0].entity, 3u);
    EXPECT_EQ(p.variables[1].name, "dDate");
    EXPECT_EQ(p.variables[1].initial, platform::Value(platform::Date{}));

    // The example yields one statement per entity, so statement i carries entity number i + 1.
    ASSERT_EQ(p.statements.size(), 9u);
    const std::vector<Kind> kinds = {Kind::Box,          Kind::Say,  Kind::SayGet,   Kind::SayGet, Kind::HorizontalLine,
                                     Kind::VerticalLine, Kind::Read, Kind::SetColor, Kind::Box};
    for (size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(p.statements[i].kind, kinds[i]) << i;
        EXPECT_EQ(p.statements[i].entity, i + 1);
    }
    const Statement& box = p.statements[0];
    // The frame is compared as nine raw characters.
    EXPECT_EQ(box.frame, "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA ");
    EXPECT_EQ(box.colour, "W+/B");
    EXPECT_EQ(p.statements[1].say, "\"Name:\"");
    // A Say with no colour of its own keeps std::nullopt rather than an empty string.
    EXPECT_EQ(p.statements[1].colour, std::nullopt);
    const Statement& code = p.statements[2];
    EXPECT_EQ(code.say, "\"Code :\"");
    EXPECT_EQ(code.variable, 0u);
    EXPECT_EQ(code.picture, "@!");
    // An empty WHEN stays an empty string.
    EXPECT_EQ(code.when, "");
    EXPECT_EQ(code.valid, "!Empty(cCode)");
    EXPECT_EQ(p.statements[4].say, "Replicate( \"\xC4\", 54 )");
    EXPECT_EQ(p.statements[5].top, 2);
    EXPECT_EQ(p.statements[5].bottom, 10);
    EXPECT_EQ(p.statements[7].colour, "W/N");
    // The closing Box has a frame of nine spaces and no colour.
    EXPECT_EQ(p.statements[8].frame, std::string(9, ' '));
    EXPECT_EQ(p.statements[8].colour, std::nullopt);
}

TEST(Program, SharedNamesTypesAndPlaceholdersAsTheGeneratedLinesHaveThem) {
    EntityQueue q;
    // Names are padded to 20 characters, as in the design's variable field.
    q.append(makeSayGet(1, 1, "\"A\"", "", "", pad("nX", 20), "N", "", "", "", 0));
    // " NX" differs from "nX" only in a leading space and case, yet the test expects both to
    // resolve to variable 0. The first Say/Get's type N decides the initial value 0, so this
    // line's type L has no effect.
    q.append(makeSayGet(2, 1, "\"B\"", "", "", pad(" NX", 20), "L", "", "", "", 0));  // the same variable
    // Type M with width 3 gives an initial value of three spaces, as the check on variables[1]
    // shows.
    q.append(makeSayGet(3, 1, "\"C\"", "", "", pad("cMemo", 20), "M", "", "", "", 3));
    // The type letter Q gets a nil initial value.
    q.append(makeSayGet(4, 1, "\"D\"", "", "", pad("xOdd", 20), "Q", "", "", "", 0));
    q.append(makeSay(5, 1, "\"%4 and %1\"", "", "R/W"));  // a text's own %N stays
    q.append(makeSay(6, 1, "\"%4\"", "", ""));
    // An all-blank colour yields a SetColor statement whose colour is std::nullopt.
    q.append(makeDefaultColor("   "));
    // An unknown kind adds no statement, so eight entities give seven statements.
    q.append(Entity(EntityKind(12), 0, 0, 0, 0));  // no kind: no statement
    const Program p = buildProgram(q);
    ASSERT_EQ(p.variables.size(), 3u);
    EXPECT_EQ(p.variables[0].name, "nX");
    EXPECT_EQ(p.variables[0].initial, platform::Value(0)) << "the first Say/Get declares it";
    ASSERT_EQ(p.declarations.size(), 3u) << "one LOCAL line a name";
    EXPECT_EQ(p.statements[1].variable, 0u);
    EXPECT_EQ(p.variables[1].initial, platform::Value("   "));
    EXPECT_TRUE(p.variables[2].initial.isNil());
    ASSERT_EQ(p.statements.size(), 7u);
    EXPECT_EQ(p.statements[4].say, "\"%4 and %1\"");
    EXPECT_EQ(p.statements[5].say, "\"%4\"");
    EXPECT_EQ(p.statements[6].kind, Kind::SetColor);
    EXPECT_EQ(p.statements[6].colour, std::nullopt);
}

// Round trip: generating, importing and printing again must reproduce the generated text exactly.
TEST(Program, GeneratedCodeImportsAsTheProgramThatPrintsIt) {
    const std::string code = generateCode(exampleDesign(), CodeSettings{"   ", true, "", false, false});
    const platform::Result<ImportResult> read = importSource(code, "EXAMPLE");
    ASSERT_TRUE(read);
    const ImportResult& imported = *read;
    EXPECT_EQ(printProgram(imported.program, PrintSettings{"   ", true}), code);
    // Each imported statement has one matching entity in the queue.
    ASSERT_EQ(imported.program.statements.size(), imported.aQueue.size());
    EXPECT_EQ(imported.program.statements[5].kind, Kind::VerticalLine);
    EXPECT_EQ(imported.program.statements[5].entity, 17u) << "an imported statement knows its source line";
}

TEST(Program, ImportedFramesAndClearsRunAsTheirStatements) {
    // A DOUBLE frame imports as a FrameTo whose frame is the first eight characters of
    // kDoubleFrame. CLS imports as Clear.
    const ImportResult imported = importSource("@ 1, 2 TO 5, 9 DOUBLE COLOR \"W/B\"\r\nCLS\r\n", "P").value();
    ASSERT_EQ(imported.program.statements.size(), 2u);
    const Statement& frame = imported.program.statements[0];
    EXPECT_EQ(frame.kind, Kind::FrameTo);
    EXPECT_EQ(frame.frame, std::string(kDoubleFrame.substr(0, 8)));
    // The queue is read from position 1.
    EXPECT_EQ(imported.aQueue.at(1).nKind, EntityKind::DoubleBox);
    EXPECT_EQ(imported.program.statements[1].kind, Kind::Clear);
    // CLS becomes a Scroll rectangle from 0,0 to 24,79 with no colour.
    EXPECT_EQ(imported.aQueue.at(2), makeRectangle(EntityKind::Scroll, 0, 0, 24, 79, ""));
}

}  // namespace
}  // namespace designio::test
