// velksd check: bad designs give their lines and statuses; the shipped and
// test designs give no error; velksd generate tells the errors and, with
// --strict, writes nothing.
#include "app/check_command.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "designio/check.h"
#include "designio/designfile.h"
#include "designio/entity.h"
#include "platform/strings.h"
#include "support/param_name.h"
#include "support/program_run.h"
#include "support/sample_design.h"
#include "support/scratch_dir.h"

namespace {

using namespace designio;

// Right-pads s to n columns with platform::padr, the width each field has in a record.
std::string pad(std::string_view s, long n) { return platform::padr(s, n); }

// Every field built here shows the say text F: and pads its name and picture to 20 columns and its
// WHEN and VALID to 120. Size is the last argument.
Entity sayGet(int y, int x, std::string_view var, std::string_view type, long size, std::string_view picture = {},
              std::string_view when = {}, std::string_view valid = {}, std::string_view colour = {}) {
    return makeSayGet(y, x, "\"F:\"", "F:", colour, pad(var, 20), type, pad(picture, 20), pad(when, 120),
                      pad(valid, 120), size);
}
// A Say with no variable part; the colour is left blank unless given.
Entity say(int y, int x, std::string_view text, std::string_view colour = {}) {
    return makeSay(y, x, text, {}, colour);
}

using test_support::exampleDesign;

class CheckFiles : public test_support::ScratchDirTest {
protected:
    // Writes the entities as design records under name in the scratch directory.
    void design(const std::string& name, const std::vector<Entity>& entities) const {
        put(name, test_support::designBytes(entities));
    }
    // Copies the queue into a vector so both overloads write the same way.
    void design(const std::string& name, const EntityQueue& queue) const {
        design(name, std::vector<Entity>(queue.begin(), queue.end()));
    }
    // velksd check NAME [--json]: the status, then what it printed.
    int check(const std::string& name, bool json = false) {
        std::ostringstream out, messages;
        // checkCommand prints its findings to out and file errors to messages, and the test keeps
        // each apart.
        const int status = app::checkCommand(dir_, name, json, out, messages);
        out_ = out.str();
        messages_ = messages.str();
        return status;
    }
    // Hold only the last call's output; each check or command call overwrites them.
    std::string out_, messages_;
};

struct BadDesign {
    const char* name;
    std::vector<Entity> entities;
    // The exact text the check must print: one line per finding, or empty when none is expected.
    const char* lines;
    // Exit status: 1 when any finding is an error, 0 when there are only warnings or none.
    int status;
};

// Lets a failing case print its name instead of raw entity bytes.
void PrintTo(const BadDesign& d, std::ostream* os) { *os << d.name; }

class CheckTable : public CheckFiles, public ::testing::WithParamInterface<BadDesign> {};

TEST_P(CheckTable, GivesItsLinesAndStatus) {
    design("T.PRF", GetParam().entities);
    EXPECT_EQ(check("T.PRF"), GetParam().status) << messages_;
    EXPECT_EQ(out_, GetParam().lines);
    // Findings go to out only; messages stays empty unless the file itself fails.
    EXPECT_EQ(messages_, "");
}

// A Read ends the fields, so cases that need editable fields add it; without it the field would be
// warned about as never edited.
const Entity kRead = makeRead();

// Warnings keep status 0. Names compare without regard to case, so cX and CX are one name and are
// warned about only when their type or size differ. Line numbers count entities from 1, so a
// vertical line put first makes the field entity 2. Bytes of the design are printed in UTF-8 form.
// Field width examples: an N without a picture declares 10 columns, while picture 9999 declares 4,
// so size 5 warns and size 4 does not. At column 70, the two-column F: and one gap put the
// 10-column field at 73..82.
INSTANTIATE_TEST_SUITE_P(
    Check, CheckTable,
    ::testing::Values(
        BadDesign{"BlankName", {sayGet(1, 1, "", "C", 5), kRead}, "T.PRF:1 Say/Get 1,1: error: blank name\n", 1},
        BadDesign{"NameWithABlank",
                  {sayGet(1, 1, "my var", "C", 5), kRead},
                  "T.PRF:1 Say/Get 1,1: error: name \"my var\" is not an identifier (a letter or _, then letters, "
                  "digits or _)\n",
                  1},
        BadDesign{"NameStartingWithADigit",
                  {sayGet(1, 1, "1st", "C", 5), kRead},
                  "T.PRF:1 Say/Get 1,1: error: name \"1st\" is not an identifier (a letter or _, then letters, "
                  "digits or _)\n",
                  1},
        BadDesign{"OneVariableInTwoFieldsOfOneTypeAndSize",
                  {sayGet(1, 1, "cX", "C", 5), sayGet(2, 1, "CX", "C", 5), kRead},
                  "",
                  0},
        BadDesign{"OneVariableInTwoFieldsThatDisagree",
                  {sayGet(1, 1, "cX", "C", 5), sayGet(2, 1, "CX", "C", 8), kRead},
                  "T.PRF:2 Say/Get 2,1: warning: name CX is declared by entity 1 as C 5; this field is C 8\n",
                  0},
        BadDesign{"NameGetList",
                  {sayGet(1, 1, "getlist", "C", 5), kRead},
                  "T.PRF:1 Say/Get 1,1: error: name getlist is declared by the generated code itself\n",
                  1},
        BadDesign{"NameNIndSDBesideAVerticalLine",
                  {makeVerticalLine(5, 70, 9, ""), sayGet(1, 1, "nIndSD", "N", 10), kRead},
                  "T.PRF:2 Say/Get 1,1: error: name nIndSD is declared by the generated code itself\n",
                  1},
        BadDesign{"BlankType",
                  {sayGet(1, 1, "cX", " ", 5), kRead},
                  "T.PRF:1 Say/Get 1,1: error: type \"\" is not one of C, D, L, M, N\n",
                  1},
        BadDesign{"EmptySayText", {say(1, 1, "")}, "T.PRF:1 Say 1,1: error: empty Say text\n", 1},
        BadDesign{"SayTextWithALineEndAndACommandAfterIt",
                  {say(1, 1, "\"a\"\r\nRUN touch pwned\r\n? \"b\"")},
                  "T.PRF:1 Say 1,1: error: Say text holds a line end (byte 0x0D), which would put a line of its own "
                  "into the code\n"
                  "T.PRF:1 Say 1,1: error: Say text does not parse: unexpected '\xE2\x99\xAA'\n",
                  1},
        BadDesign{"ValidWithALineFeedAndColourWithAnEndOfFileByte",
                  {sayGet(1, 1, "nX", "N", 10, "", "", "nX > 0\nRUN x", "W/B\x1A"), kRead},
                  "T.PRF:1 Say/Get 1,1: error: colour holds byte 0x1A, which would put a line of its own into the "
                  "code\n"
                  "T.PRF:1 Say/Get 1,1: error: VALID holds a line end (byte 0x0A), which would put a line of its own "
                  "into the code\n"
                  "T.PRF:1 Say/Get 1,1: error: VALID does not parse: unexpected '\xE2\x97\x99'\n"
                  "T.PRF:1 Say/Get 1,1: warning: colour \"W/B\xE2\x86\x92\" is not understood by the run time: "
                  "\"\xE2\x86\x92\" is no colour letter\n",
                  1},
        BadDesign{"ArrowsAndCardSuitsInASayText", {say(1, 1, "\"\x10 \x11 \x03\"")}, "", 0},
        BadDesign{"SayTextThatDoesNotParse",
                  {say(1, 1, "\"a\" +")},
                  "T.PRF:1 Say 1,1: error: Say text does not parse: unexpected end of the expression\n",
                  1},
        BadDesign{"WhenAndValidThatDoNotParse",
                  {sayGet(1, 1, "nX", "N", 10, "", "nX >", "(nX > 0"), kRead},
                  "T.PRF:1 Say/Get 1,1: error: WHEN does not parse: unexpected end of the expression\n"
                  "T.PRF:1 Say/Get 1,1: error: VALID does not parse: ')' expected\n",
                  1},
        BadDesign{"LettersOnlyPictureOfANumber",
                  {sayGet(1, 1, "nX", "N", 10, "@A"), kRead},
                  "T.PRF:1 Say/Get 1,1: error: picture \"@A\" takes letters only; a number cannot take it\n",
                  1},
        BadDesign{"NumberPictureWithoutDigits",
                  {sayGet(1, 1, "nX", "N", 10, "XXX"), kRead},
                  "T.PRF:1 Say/Get 1,1: error: picture \"XXX\" has no digit position (9 # $ *); a number cannot "
                  "take it\n",
                  1},
        BadDesign{"DoubleQuoteInPicture",
                  {sayGet(1, 1, "cX", "C", 5, "@!\""), kRead},
                  "T.PRF:1 Say/Get 1,1: error: picture @!\" holds a double quote, which ends the string the code "
                  "writes\n",
                  1},
        BadDesign{"DoubleQuoteInColour",
                  {say(1, 1, "\"a\"", "W\"/B")},
                  "T.PRF:1 Say 1,1: error: colour W\"/B holds a double quote, which ends the string the code "
                  "writes\n",
                  1},
        BadDesign{"RowOutsideTheScreen",
                  {say(30, 1, "\"a\"")},
                  "T.PRF:1 Say 30,1: error: row 30 outside the screen (0..24)\n",
                  1},
        BadDesign{"BoxPastTheRightEdge",
                  {makeRectangle(EntityKind::SingleBox, 0, 0, 5, 85, "")},
                  "T.PRF:1 Single Box 0,0: error: right column 85 outside the screen (0..79)\n",
                  1},
        BadDesign{"LineLongerThanTheScreen",
                  {makeHorizontalLine(0, 0, 99, "")},
                  "T.PRF:1 Horizontal Line 0,0: error: right column 99 outside the screen (0..79)\n"
                  "T.PRF:1 Horizontal Line 0,0: error: line of 100 characters is longer than the screen (80)\n",
                  1},
        BadDesign{"BoxOverAnEarlierSay",
                  {say(2, 3, "\"inside\""), makeRectangle(EntityKind::SingleBox, 1, 1, 3, 40, "")},
                  "T.PRF:2 Single Box 1,1: warning: drawn over the text of entity 1\n",
                  0},
        BadDesign{"SayOverAnEarlierField",
                  {sayGet(1, 1, "cX", "C", 10), say(1, 8, "\"x\""), kRead},
                  "T.PRF:2 Say 1,8: warning: drawn over the text of entity 1\n",
                  0},
        BadDesign{"FieldPastTheRightEdge",
                  {sayGet(1, 70, "cX", "C", 10), kRead},
                  "T.PRF:1 Say/Get 1,70: warning: the field reaches column 82, past the right edge of the screen "
                  "(79): the rest is not shown\n",
                  0},
        BadDesign{"FieldsAfterTheLastRead",
                  {sayGet(1, 1, "cX", "C", 5), kRead, sayGet(2, 1, "cY", "C", 5)},
                  "T.PRF:3 Say/Get 2,1: warning: no Read after this field: it is shown but never edited\n",
                  0},
        BadDesign{
            "NumericSizeBesideTheDeclaredWidth",
            {sayGet(1, 1, "nX", "N", 7), sayGet(2, 1, "nY", "N", 5, "9999"), sayGet(3, 1, "nZ", "N", 4, "9999"), kRead},
            "T.PRF:1 Say/Get 1,1: warning: size 7 differs from the 10 columns of the field the code declares\n"
            "T.PRF:2 Say/Get 2,1: warning: size 5 differs from the 4 columns of the field the code declares\n",
            0},
        BadDesign{"CharacterFieldOfSize0",
                  {sayGet(1, 1, "cX", "C", 0), kRead},
                  "T.PRF:1 Say/Get 1,1: warning: size 0: the field takes no character\n",
                  0},
        BadDesign{"NamesEqualInTheirFirst10Characters",
                  {sayGet(1, 1, "cCustomerName", "C", 5), sayGet(2, 1, "cCustomerNumber", "C", 5), kRead},
                  "T.PRF:2 Say/Get 2,1: warning: name cCustomerNumber equals the name of entity 1 in its first 10 "
                  "characters, which Clipper treats as one name\n",
                  0},
        BadDesign{"ColourTheRunTimeDoesNotUnderstand",
                  {say(1, 1, "\"a\"", "Q/B"), makeDefaultColor("W/B/R"), makeDefaultColor("W/17")},
                  "T.PRF:1 Say 1,1: warning: colour \"Q/B\" is not understood by the run time: \"Q\" is no colour "
                  "letter\n"
                  "T.PRF:2 Default Color: warning: colour \"W/B/R\" is not understood by the run time: more than "
                  "one \"/\" in \"W/B/R\"\n"
                  "T.PRF:3 Default Color: warning: colour \"W/17\" is not understood by the run time: colour number "
                  "over 15 in \"W/17\"\n",
                  0},
        BadDesign{"KindOutsideTheKinds",
                  {Entity(EntityKind(0), 0, 0, 0, 0)},
                  "T.PRF:1 kind 0: warning: kind 0 is no entity kind: no code is generated for it\n",
                  0},
        BadDesign{"SayTextWithAColonInItsString",
                  {say(1, 1, "\"Name:\" + "), say(2, 1, "[a:b] [c")},
                  "T.PRF:1 Say 1,1: error: Say text does not parse: unexpected end of the expression\n"
                  "T.PRF:2 Say 2,1: error: Say text does not parse: unexpected '['\n",
                  1},
        BadDesign{"ClausesBeyondTheEvaluatorAreLeftToTheCompiler",
                  {sayGet(1, 1, "cX", "C", 5, "", "CUST->(Found())", "ValidCode(@cX, {|c| !Empty(c)})"), kRead},
                  "",
                  0}),
    [](const auto& p) { return test_support::paramName(p.param.name); });

// What the evaluator does not take gets the language's full syntax: every
// VALID below either parses or gives its error.
struct ValidCase {
    // The VALID clause is put into one Say/Get field before being checked.
    const char* valid;
    // The text after "VALID does not parse: " in the error message.
    const char* error;  // "" when it parses
};

class FullSyntax : public ::testing::TestWithParam<ValidCase> {};

TEST_P(FullSyntax, JudgesEveryExpression) {
    EntityQueue queue;
    queue.append(sayGet(1, 1, "cX", "C", 5, "", "", GetParam().valid));
    queue.append(kRead);
    std::string errors;
    // Only errors count here, and the message has no location prefix, so it compares directly with
    // the expected text.
    for (const Finding& f : checkDesign(queue))
        if (f.severity == Finding::Severity::Error) errors += f.message;
    const std::string error = GetParam().error;
    EXPECT_EQ(errors, error.empty() ? "" : "VALID does not parse: " + error);
}

INSTANTIATE_TEST_SUITE_P(
    Check, FullSyntax,
    ::testing::Values(ValidCase{"CUST->(Found())", ""}, ValidCase{"CUST->NAME == cX .AND. M->nX > 0", ""},
                      ValidCase{"oGet:VarGet() != oGet:Original", ""}, ValidCase{"&cMacro.X .OR. &(cExpr)", ""},
                      ValidCase{"aList[n]:Len() > 0", ""}, ValidCase{"Eval({|a, b| a + b, .T.}, 1, 2)", ""},
                      ValidCase{"ValidCode(@cX, {|c| !Empty(c)}, , 3)", ""},
                      ValidCase{"(nX++, nX := nX ** 2, .T.)", ""}, ValidCase{"{||.T.}:Eval()", ""},
                      ValidCase{"aData[1, 2] $ \"abc\"", ""}, ValidCase{"CUST->", "unexpected end of the expression"},
                      ValidCase{"CUST->(Found()", "')' expected"}, ValidCase{"{|c| !Empty(c)", "'}' expected"},
                      ValidCase{"oGet:", "unexpected end of the expression"}, ValidCase{"oGet:1", "unexpected '1'"},
                      ValidCase{"aList[1 > 0", "']' expected"}, ValidCase{"{|c + 1| c}", "unexpected '+'"},
                      ValidCase{"a->b c", "unexpected 'c'"}, ValidCase{"x:y(\"a)", "unterminated string"}),
    [](const auto& p) {
        // Names each case "takes" or "refuses" followed by the expression.
        return test_support::paramName(std::string(*p.param.error ? "refuses " : "takes ") + p.param.valid);
    });

TEST_F(CheckFiles, TheExamplesAndTheWorkedExampleHaveNoError) {
    const char* source = std::getenv("VELK_SOURCE_DIR");
    // The examples live in the source tree, so without the variable the test is skipped rather
    // than failed.
    if (!source) GTEST_SKIP() << "VELK_SOURCE_DIR is not set";
    int examples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(source) / "examples")) {
        // The comparison is case-sensitive, so only upper-case .PRF files are copied and checked.
        if (entry.path().extension() != ".PRF") continue;
        ++examples;
        std::filesystem::copy_file(entry.path(), dir_ / entry.path().filename());
        EXPECT_EQ(check(entry.path().filename().string()), 0) << entry.path() << "\n" << out_;
        EXPECT_EQ(out_.find("error"), std::string::npos) << out_;
    }
    // Guards against an empty or wrong examples directory passing with no example checked.
    EXPECT_GT(examples, 0);
    design("EXAMPLE.PRF", exampleDesign());
    EXPECT_EQ(check("EXAMPLE.PRF"), 0);
    EXPECT_EQ(out_, "");
}

TEST_F(CheckFiles, JsonIsOneArrayOfObjects) {
    // The name holds a byte that is not allowed in an identifier, which gives one error. The
    // Default Color has no position, so its row and column print as null. Entity numbers count
    // from 1.
    design("T.PRF", {sayGet(1, 1, "c\x84X", "C", 5), kRead, makeDefaultColor("Q")});
    EXPECT_EQ(check("T.PRF", true), 1);
    EXPECT_EQ(out_,
              "[\n"
              " {\"design\": \"T.PRF\", \"entity\": 1, \"kind\": \"Say/Get\", \"row\": 1, \"column\": 1, "
              "\"severity\": \"error\", \"message\": \"name \\\"c\xC3\xA4X\\\" is not an identifier (a letter or _, "
              "then letters, digits or _)\"},\n"
              " {\"design\": \"T.PRF\", \"entity\": 3, \"kind\": \"Default Color\", \"row\": null, \"column\": null, "
              "\"severity\": \"warning\", \"message\": \"colour \\\"Q\\\" is not understood by the run time: "
              "\\\"Q\\\" is no colour letter\"}\n"
              "]\n");
    // An empty design has no finding and still prints a valid empty array.
    design("EMPTY.PRF", std::vector<Entity>{});
    EXPECT_EQ(check("EMPTY.PRF", true), 0);
    EXPECT_EQ(out_, "[]\n");
}

// A missing design prints nothing to out and gives status 1, just as an error finding does.
TEST_F(CheckFiles, AMissingDesignIsAFileError) {
    EXPECT_EQ(check("MISSING.PRF"), 1);
    EXPECT_EQ(out_, "");
    EXPECT_EQ(messages_, "velksd: MISSING.PRF: An error ocurred loading the file: no such file\n");
    // Like every command, check refuses what is not a design, and says so.
    put("NOTES.TXT", "not a design\r\n");
    EXPECT_EQ(check("NOTES.TXT"), 1);
    EXPECT_EQ(messages_, "velksd: NOTES.TXT is not a design file (its size is not a whole number of records)\n");
}

// The binary: generate tells the errors, --strict refuses; bad usage is 2.
class CheckBinary : public CheckFiles {
protected:
    // Skips before the base SetUp runs, so no scratch directory is made when no binary is set.
    void SetUp() override {
        program_ = test_support::programPath();
        if (program_.empty()) GTEST_SKIP() << "VELK_BINARY is not set";
        CheckFiles::SetUp();
    }
    int command(const std::string& args) {
        // Runs the program in the scratch directory and captures stdout, stderr and the exit
        // status in place of the in-process streams.
        const test_support::ProgramResult r = test_support::runProgram(program_, dir_, args);
        out_ = r.out;
        messages_ = r.err;
        return r.status;
    }
    std::string program_;
};

TEST_F(CheckBinary, GenerateTellsTheErrorsAndStrictWritesNothing) {
    design("T.PRF", {sayGet(1, 1, "my var", "C", 5), sayGet(2, 1, "nX", "N", 7), kRead});
    const std::string error =
        "T.PRF:1 Say/Get 1,1: error: name \"my var\" is not an identifier (a letter or _, then letters, digits or "
        "_)\n";

    // With --strict, one error is enough to write no code and return 1.
    EXPECT_EQ(command("generate T.PRF --strict"), 1);
    EXPECT_EQ(messages_, error + "velksd: T.PRF: 1 error; --strict: no code written\n");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "T.PRG"));

    // Without --strict, generate still writes code and returns 0. It prints the errors but not the
    // size warning for nX.
    EXPECT_EQ(command("generate T.PRF"), 0);
    EXPECT_TRUE(messages_.starts_with(error)) << messages_;
    EXPECT_EQ(messages_.find("warning"), std::string::npos) << "generate tells errors only";
    // The name is written into the code just as the design holds it.
    EXPECT_NE(get("T.PRG").find("LOCAL my var"), std::string::npos) << "the bytes the generator writes";

    // check prints both errors and warnings to stdout, in entity order.
    EXPECT_EQ(command("check T.PRF"), 1);
    EXPECT_EQ(out_, error +
                        "T.PRF:2 Say/Get 2,1: warning: size 7 differs from the 10 columns of the field the code "
                        "declares\n");
    // A missing argument is a usage error with status 2, which is distinct from the 1 of findings
    // and file errors.
    EXPECT_EQ(command("check"), 2);
    EXPECT_NE(messages_.find("check: missing DESIGN"), std::string::npos) << messages_;
}

}  // namespace
