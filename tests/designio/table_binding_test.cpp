// Say/Gets bound to table fields: names, pictures, the generated code, the
// run, the checks against a table, the importer and the quick screen.
#include "designio/table_binding.h"

#include <gtest/gtest.h>

#include "designio/check.h"
#include "designio/design_run.h"
#include "designio/importer.h"
#include "designio/program.h"
#include "designio/quick_screen.h"
#include "platform/strings.h"
#include "support/param_name.h"
#include "tests/platform/rig.h"

namespace designio {
namespace {

using platform::TableField;
using platform::TableStructure;
using platform::Value;

// The structure of examples/tables/CUSTOMER.DBF.
TableStructure customer() {
    TableStructure t;
    t.version = 0x83;
    t.records = 2;
    t.fields = {{"NAME", 'C', 25},  {"CITY", 'C', 20},  {"BORN", 'D', 8},  {"BALANCE", 'N', 8, 2},
                {"ACTIVE", 'L', 1}, {"NOTES", 'M', 10}, {"VISITS", 'N', 5}};
    return t;
}

// Every test entity here is a Say/Get at column 3 labelled Label. room is the width left for the
// Get: it caps wide texts and sets the size of memos.
Entity bound(int y, const TableField& f, long room = 40) { return boundSayGet(y, 3, "Label", f, room); }

struct NameCase {
    const char* name;
    const char* field;  // "" for no bound field
};

class BoundNameTest : public testing::TestWithParam<NameCase> {};

// boundField accepts FIELD-> in any case, followed by a name of at most ten characters that starts
// with a letter and has no blank, and gives that name upper-cased. CUST_NO_10 has ten characters
// and passes; CUST_NO_100 has eleven and fails. Plain variables give nothing.
TEST_P(BoundNameTest, NamesItsField) {
    const std::optional<std::string> field = boundField(GetParam().name);
    EXPECT_EQ(field.value_or(""), GetParam().field);
}

INSTANTIATE_TEST_SUITE_P(Names, BoundNameTest,
                         testing::Values(NameCase{"FIELD->NAME", "NAME"}, NameCase{"field->Name", "NAME"},
                                         NameCase{"FIELD->CUST_NO_10", "CUST_NO_10"},
                                         NameCase{"FIELD->CUST_NO_100", ""}, NameCase{"FIELD->", ""},
                                         NameCase{"FIELD->1A", ""}, NameCase{"FIELD->NA ME", ""}, NameCase{"cName", ""},
                                         NameCase{"FIELDNAME", ""}),
                         [](const testing::TestParamInfo<NameCase>& p) {
                             return test_support::paramName(p.param.name);
                         });

TEST(TableBinding, TypeSizeAndPictureComeFromTheField) {
    struct Case {
        TableField field;
        long room;
        const char* picture;
        long size;
        long columns;
    };
    // A C field wider than its room scrolls: REMARK, 300 wide in a room of 60, keeps size 300 but
    // takes 60 columns with @S60. N 8,2 becomes five 9s, a point and two 9s, eight characters in
    // all. A memo takes the room as both its size and its columns. D and L fields get no picture,
    // size 0, and their field length as columns.
    const Case cases[] = {
        {{"NAME", 'C', 25}, 40, "", 25, 25},
        {{"REMARK", 'C', 300}, 60, "@S60", 300, 60},
        {{"BALANCE", 'N', 8, 2}, 40, "99999.99", 8, 8},
        {{"VISITS", 'N', 5}, 40, "99999", 5, 5},
        {{"NOTES", 'M', 10}, 40, "@S40", 40, 40},
        {{"BORN", 'D', 8}, 40, "", 0, 8},
        {{"ACTIVE", 'L', 1}, 40, "", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.name);
        EXPECT_EQ(fieldPicture(c.field, c.room), c.picture);
        EXPECT_EQ(fieldSize(c.field, c.room), c.size);
        EXPECT_EQ(fieldColumns(c.field, c.room), c.columns);
        const Entity e = bound(2, c.field, c.room);
        EXPECT_EQ(platform::alltrim(e.cVar()), "FIELD->" + c.field.name);
        EXPECT_EQ(e.cType(), std::string(1, c.field.type));
    }
    // Labels turn underscores into blanks and keep only the first letter upper-case. Titles are
    // the file's stem, upper-cased.
    EXPECT_EQ(fieldLabel("CUST_NAME"), "Cust name");
    EXPECT_EQ(tableTitle("data/customer.dbf"), "CUSTOMER");
}

TEST(TableBinding, TheCodeDeclaresNothingForABoundField) {
    const TableStructure t = customer();
    EntityQueue q;
    q.append(bound(2, t.fields[0]));
    q.append(makeSayGet(3, 3, "\"Code\"", "Code", "", platform::padr("cCode", 20), "C", platform::padr("", 20),
                        platform::padr("", 120), platform::padr("", 120), 4));
    q.append(bound(4, t.fields[0]));  // the same field again edits the same value
    q.append(bound(5, t.fields[3]));
    q.append(makeRead());
    const Program program = buildProgram(q);
    // Only cCode is declared. The two Gets of NAME share variable 0, so three variables stand
    // behind four Gets, and the third statement points back to NAME.
    ASSERT_EQ(program.declarations.size(), 1u);
    EXPECT_EQ(program.declarations[0].name, "cCode");
    ASSERT_EQ(program.variables.size(), 3u);
    EXPECT_EQ(program.variables[0].field, "NAME");
    EXPECT_EQ(program.statements[2].variable, 0u);

    const std::string code = printProgram(program, {"   ", true});
    // cCode gets SPACE(4) from its size argument. Bound fields print no LOCAL, and only BALANCE
    // has a non-empty picture, so only it prints a PICTURE clause.
    EXPECT_EQ(code,
              "FUNCTION VELKSD()\r\n\r\n"
              "LOCAL cCode   := SPACE (  4 )\r\n"
              "LOCAL GetList := {}\r\n"
              "   @  2,  3 SAY \"Label\" ;\r\n            GET FIELD->NAME\r\n"
              "   @  3,  3 SAY \"Code\" ;\r\n            GET cCode\r\n"
              "   @  4,  3 SAY \"Label\" ;\r\n            GET FIELD->NAME\r\n"
              "   @  5,  3 SAY \"Label\" ;\r\n            GET FIELD->BALANCE ;\r\n"
              "            PICTURE \"99999.99\"\r\n"
              "   READ\r\n\r\nRETURN NIL\r\n");

    // Only bound fields: GetList is still declared.
    EntityQueue only;
    only.append(bound(2, t.fields[2]));
    EXPECT_NE(printProgram(buildProgram(only), {"", true}).find("LOCAL GetList := {}"), std::string::npos);
}

TEST(TableBinding, TheRunEditsTheRecordsValuesAndAValidSeesThem) {
    const TableStructure t = customer();
    EntityQueue q;
    q.append(bound(2, t.fields[1]));
    q.append(bound(3, t.fields[3]));
    Entity notes = bound(4, t.fields[5], 10);
    // The Valid reads FIELD->CITY, which by then holds the edited city, so the check passes.
    notes.setField(Entity::kValid, platform::padr("!Empty(FIELD->CITY)", 120));
    q.append(notes);
    q.append(makeRead());
    const Program program = buildProgram(q);
    platform::testing::Rig rig;
    // Typing starts over the record's value. Rome over London gives Romeon, Hi over Memo gives
    // Himo, and the Enter on BALANCE keeps 1234.50. NOTES has room 10, so its value is padded to
    // ten characters.
    rig.script({"Rome", platform::kEnter, platform::kEnter, "Hi", platform::kEnter});
    DesignRun run(rig.rt, program);
    // setField matches names without regard to case. It refuses NAME, which no Get in this design
    // binds.
    EXPECT_TRUE(run.setField("city", Value(platform::padr("London", 20))));
    EXPECT_TRUE(run.setField("BALANCE", Value(platform::Number{1234.5, 2, 5})));
    EXPECT_TRUE(run.setField("NOTES", Value("Memo")));
    EXPECT_FALSE(run.setField("NAME", Value("x")));
    run.run();
    EXPECT_EQ(rig.row(3, 3, 14), "Label  1234.50");
    EXPECT_EQ(run.report(),
              "FIELD->CITY = \"Romeon              \"\n"
              "FIELD->BALANCE = 1234.50\n"
              "FIELD->NOTES = \"Himo      \"\n");
}

TEST(TableBinding, CheckAcceptsBoundNamesAndComparesThemWithTheTable) {
    const TableStructure t = customer();
    EntityQueue q;
    q.append(bound(2, t.fields[0]));             // fine
    q.append(bound(3, {"GONE", 'C', 5}));        // not in the table
    q.append(bound(4, {"CITY", 'C', 12}));       // narrower
    q.append(bound(5, {"BALANCE", 'N', 8, 1}));  // other decimals
    q.append(bound(6, {"BORN", 'C', 8}));        // other type
    Entity tooLong = bound(7, t.fields[0]);
    tooLong.setField(Entity::kVar, platform::padr("FIELD->NAME_TOO_LONG", 20));
    q.append(tooLong);
    q.append(bound(8, t.fields[0]));  // a second GET of a field is no second declaration
    q.append(makeRead());

    std::vector<std::string> own;
    for (const Finding& f : checkDesign(q)) own.push_back(std::to_string(f.entity) + " " + f.message);
    // Only the malformed name is a design fault on its own. Entity numbers count from 1 in queue
    // order, so the overlong name is entity 6.
    EXPECT_EQ(own, (std::vector<std::string>{
                       "6 name \"FIELD->NAME_TOO_LONG\" is no field: FIELD-> and a field name of at most 10 characters",
                   }));

    std::vector<std::string> against;
    for (const Finding& f : checkAgainstTable(q, t))
        against.push_back(std::to_string(f.entity) +
                          (f.severity == Finding::Severity::Error ? " error " : " warning ") + f.message);
    // Against the table, a missing field is an error, and differences in size, decimals or type
    // are warnings. NAME bound twice and the overlong name give nothing here. The picture 999999.9
    // is what an N 8,1 field yields.
    EXPECT_EQ(against, (std::vector<std::string>{
                           "2 error field GONE is not in the table",
                           "3 warning size 12 differs from the table's C 20",
                           "4 warning picture \"999999.9\" has 1 decimals; the table's N 8,2 has 2",
                           "5 warning type C differs from the table's D 8",
                       }));
}

TEST(TableBinding, ImportReadsBoundGetsBackWithTheirTable) {
    const TableStructure t = customer();
    std::vector<std::string> none;
    const QuickScreen screen = quickScreen(t, "CUSTOMER", {}, none);
    const std::string code = printProgram(buildProgram(screen.aQueue), {"   ", true});

    // Read back with its table, the quick screen's code returns entity by entity with no skipped
    // or changed line, and it prints the same again.
    const ImportResult withTable = importSource(code, "X", std::nullopt, &t).value();
    EXPECT_TRUE(withTable.skips.empty());
    EXPECT_TRUE(withTable.changes.empty());
    EXPECT_EQ(printProgram(buildProgram(withTable.aQueue), {"   ", true}), code);
    for (size_t pos = 1; pos <= screen.aQueue.size(); ++pos) {
        const Entity& a = screen.aQueue.at(pos);
        const Entity& b = withTable.aQueue.at(pos);
        EXPECT_EQ(platform::alltrim(a.cVar()), platform::alltrim(b.cVar())) << pos;
        EXPECT_EQ(a.cType(), b.cType()) << pos;
        EXPECT_EQ(a.nSize, b.nSize) << pos;
    }

    // Without the table a numeric picture tells N; the others are not known.
    const ImportResult without = importSource(code, "X").value();
    std::vector<std::string> skipped;
    for (const ImportSkip& s : without.skips) skipped.push_back(s.reason);
    // Without the table, only the two N fields, BALANCE and VISITS, are known from their numeric
    // pictures. The other five bound Gets are skipped, NAME first.
    EXPECT_EQ(skipped.size(), 5u);
    EXPECT_EQ(skipped.front(), "the type of FIELD->NAME is not known without its table");
    size_t numbers = 0;
    for (const Entity& e : without.aQueue) numbers += e.nKind == EntityKind::SayGet && e.cType() == "N";
    EXPECT_EQ(numbers, 2u);

    TableStructure other = t;
    other.fields.erase(other.fields.begin());
    // With NAME taken out of the table, only the Get of NAME is skipped.
    const ImportResult missing = importSource(code, "X", std::nullopt, &other).value();
    ASSERT_EQ(missing.skips.size(), 1u);
    EXPECT_EQ(missing.skips[0].reason, "no field NAME in the table");
}

TEST(QuickScreen, OneColumnTwoColumnsAndWhatDoesNotFit) {
    std::vector<std::string> unknown;
    const QuickScreen one = quickScreen(customer(), "CUSTOMER", {}, unknown);
    // The title " CUSTOMER " is ten wide and centred on 80 columns: (80 - 10) / 2 = 35. Labels are
    // padded to the longest one, Balance, so Name gets three blanks. Fields start on row 2, one
    // per row, so the seventh field is on row 8.
    ASSERT_EQ(one.aQueue.size(), 10u);  // frame, title, 7 fields, Read
    EXPECT_EQ(one.aQueue.at(1).nKind, EntityKind::DoubleBox);
    EXPECT_EQ(one.aQueue.at(2).cParsed(), " CUSTOMER ");
    EXPECT_EQ(one.aQueue.at(2).nX1, 35);
    EXPECT_EQ(one.aQueue.at(3).cText(), "\"Name   \"");
    EXPECT_EQ(one.aQueue.at(9).nY1, 8);
    EXPECT_EQ(one.aQueue.at(10).nKind, EntityKind::Read);
    EXPECT_TRUE(one.left.empty());
    EXPECT_TRUE(checkDesign(one.aQueue).empty());

    TableStructure many;
    for (int i = 1; i <= 60; ++i) many.fields.push_back({"F" + std::to_string(i), 'C', 40});
    many.fields.push_back({"QTY", 'I', 4});
    const QuickScreen two = quickScreen(many, "MANY", {}, unknown);
    EXPECT_EQ(two.placed.size(), 42u);
    ASSERT_EQ(two.left.size(), 18u);
    EXPECT_EQ(two.left.front(), "F43");
    EXPECT_EQ(two.notOffered, (std::vector<std::string>{"QTY (I)"}));
    // Position 24 is the first entity of the second column: the frame and the title come first,
    // then the 21 fields of the first column.
    const Entity& second = two.aQueue.at(3 + 21);
    EXPECT_EQ(second.nY1, 2);
    EXPECT_EQ(second.nX1, 41);
    EXPECT_EQ(platform::alltrim(second.cPicture()), "@S32") << "the room left of the frame's right column";
    EXPECT_TRUE(checkDesign(two.aQueue).empty());

    // Picked names are matched without regard to case and placed in the order given. Unknown names
    // are reported in the caller's list.
    const QuickScreen picked = quickScreen(customer(), "C", {"visits", "name"}, unknown);
    EXPECT_EQ(picked.placed, (std::vector<std::string>{"VISITS", "NAME"}));
    quickScreen(customer(), "C", {"name", "nope"}, unknown);
    EXPECT_EQ(unknown, (std::vector<std::string>{"nope"}));
}

}  // namespace
}  // namespace designio
