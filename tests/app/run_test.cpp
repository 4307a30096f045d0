// velksd run: designs run headless with key scripts, checked by what the
// program prints and by the screen dumps.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "designio/designfile.h"
#include "designio/entity.h"
#include "platform/strings.h"
#include "support/program_run.h"
#include "support/sample_design.h"

namespace {

using namespace designio;

using Result = test_support::ProgramResult;

std::string pad(std::string_view s, long n) { return platform::padr(s, n); }

Entity sayGet(int y, int x, std::string_view text, std::string_view var, std::string_view type, long size,
              std::string_view picture = {}, std::string_view when = {}, std::string_view valid = {},
              std::string_view colour = {}) {
    return makeSayGet(y, x, text, {}, colour, pad(var, 20), type, pad(picture, 20), pad(when, 120), pad(valid, 120),
                      size);
}

using test_support::exampleDesign;

class RunTest : public test_support::ProgramTest {
protected:
    void design(const std::string& name, const std::vector<Entity>& entities) const {
        put(name, test_support::designBytes(entities));
    }
    void design(const std::string& name, const EntityQueue& queue) const {
        design(name, std::vector<Entity>(queue.begin(), queue.end()));
    }

    // velksd run DESIGN headless with `script`.
    Result run(const std::string& name, const std::string& script) {
        put("keys.txt", script);
        return command("run " + name + " --headless --script keys.txt");
    }

    Result command(const std::string& args) const { return velksd(args); }

    std::vector<std::string> lines(const std::string& file) const {
        std::istringstream in(get(file));
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
};

TEST_F(RunTest, TheWorkedExampleReadsItsFieldsAndPrintsTheValues) {
    design("EXAMPLE.PRF", exampleDesign());
    const Result r = run("EXAMPLE.PRF",
                         "dump start.txt\n"
                         "key Enter\n"  // an empty code: VALID !Empty(cCode) keeps the cursor there
                         "dump refused.txt\n"
                         "text \"ab12\"\n"  // "@!" makes it upper case
                         "dump typed.txt\n"
                         "key Enter\n"
                         "text \"020326\"\n"  // the last digit types past the last field: the READ ends
                         "dump after.txt\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "cCode = \"AB12      \"\ndDate = CTOD(\"02/03/26\")\nLASTKEY = 54\n");
    EXPECT_EQ(r.err, "");

    // Inside the double box (columns 5-60), beside the vertical line at column 65.
    auto inBox = [](const std::string& inside) { return "     ║" + platform::padr(inside, 54) + "║    │"; };
    auto repeat = [](const std::string& glyph, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += glyph;
        return s;
    };
    const std::vector<std::string> start = lines("start.txt");
    ASSERT_EQ(start.size(), 25u) << "mode 03h: 25 rows";
    EXPECT_EQ(start[2], "     ╔" + repeat("═", 54) + "╗    │");
    EXPECT_EQ(start[4], inBox("  Name:"));
    EXPECT_EQ(start[7], inBox("  Date :   /  /"));
    EXPECT_EQ(start[8], "     ║" + repeat("─", 54) + "║    │");
    EXPECT_EQ(lines("refused.txt")[6], start[6]);
    EXPECT_EQ(lines("typed.txt")[6], inBox("  Code : AB12"));

    // After the READ: SetColor("W/N") and the Scroll's blank frame over rows 12-20.
    const std::vector<std::string> after = lines("after.txt");
    EXPECT_EQ(after[7], inBox("  Date : 02/03/26"));
    EXPECT_EQ(after[10], "     ╚" + repeat("═", 54) + "╝    │");
    for (size_t row = 11; row < after.size(); ++row) EXPECT_EQ(after[row], "") << row;
}

TEST_F(RunTest, TheShotIsTheTextModeScreenOf640By400Pixels) {
    design("EXAMPLE.PRF", exampleDesign());
    const Result r = run("EXAMPLE.PRF", "shot start.png\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string png = get("start.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\x90", 8));  // 640 x 400
}

struct WhenCase {
    const char* name;
    const char* keys;
    const char* printed;
};

class RunWhen : public RunTest, public ::testing::WithParamInterface<WhenCase> {};

TEST_P(RunWhen, SkipsOrEntersTheField) {
    design("WHEN.PRF", {sayGet(1, 1, "\"A\"", "cA", "C", 3), sayGet(2, 1, "\"B\"", "nB", "N", 0, "", "!Empty(cA)"),
                        sayGet(3, 1, "\"C\"", "lC", "L", 0), makeRead()});
    const Result r = run("WHEN.PRF", GetParam().keys);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunWhen,
    ::testing::Values(
        // cA left empty: nB's WHEN is false, so Enter goes on to lC; "y" types past the last field.
        WhenCase{"EmptyFieldSkipsTheNext", "key Enter\ntext \"y\"\n",
                 "cA = \"   \"\nnB = 0\nlC = .T.\nLASTKEY = 121\n"},
        // "abc" fills cA and moves on; nB is entered this time.
        WhenCase{"FilledFieldEntersTheNext", "text \"abc42\"\nkey Enter\nkey Enter\n",
                 "cA = \"abc\"\nnB = 42\nlC = .F.\nLASTKEY = 13\n"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(RunTest, EscEndsTheReadWithTheEditUndone) {
    design("EXAMPLE.PRF", exampleDesign());
    const Result r = run("EXAMPLE.PRF", "text \"xy\"\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "cCode = \"          \"\ndDate = CTOD(\"  /  /  \")\nLASTKEY = 27\n");
}

TEST_F(RunTest, ADesignWithoutAReadIsPaintedButNotEdited) {
    design("PAINT.PRF", {makeSay(0, 0, "\"Total:\"", "", ""), sayGet(0, 10, "\"N\"", "nTotal", "N", 0, "999")});
    // The first key only ends the wait for a key after the function returned.
    const Result r = run("PAINT.PRF", "dump d.txt\nkey Enter\ntext \"5\"\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "nTotal = 0\nLASTKEY = 0\n");
    EXPECT_EQ(lines("d.txt")[0], "Total:    N   0");
}

TEST_F(RunTest, AnUnknownFunctionInAValidStopsTheRun) {
    design("BAD.PRF", {sayGet(1, 1, "\"Code\"", "cCode", "C", 4, "", "", "Checked(cCode)"), makeRead()});
    const Result r = run("BAD.PRF", "key Enter\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "velksd: BAD.PRF: entity 1 (cCode): VALID Checked(cCode): undefined function: CHECKED\n");
}

// A @ TO frame leaves its inside alone, the design's box fills it: the
// imported design paints the frame first, so the screen is the source's.
TEST_F(RunTest, AnImportedFrameRoundASayShowsTheSourcesScreen) {
    put("OLD.PRG",
        "PROCEDURE Hello\r\n"
        "   CLS\r\n"
        "   @ 2, 3 SAY \"inside\"\r\n"
        "   @ 1, 1 TO 3, 40\r\n"
        "   @ 6, 3 SAY \"Name:\"\r\n"
        "   @ 5, 1 TO 7, 30 DOUBLE\r\n"
        "   @ 6, 25 SAY \"edge\"\r\n"
        "   RETURN\r\n");
    const Result imported = command("import OLD.PRG -o NEW.PRF");
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.err.find("wipes"), std::string::npos) << imported.err;
    EXPECT_NE(imported.err.find("OLD.PRG:1: changed: the design generates FUNCTION VELKSD(), not PROCEDURE Hello()"),
              std::string::npos)
        << imported.err;

    const Result r = run("NEW.PRF", "dump screen.txt\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto repeat = [](const std::string& glyph, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += glyph;
        return out;
    };
    // What the source paints, cell for cell.
    std::vector<std::string> source(25);
    source[1] = " ┌" + repeat("─", 38) + "┐";
    source[2] = " │ inside" + std::string(31, ' ') + "│";
    source[3] = " └" + repeat("─", 38) + "┘";
    source[5] = " ╔" + repeat("═", 28) + "╗";
    source[6] = " ║ Name:" + std::string(17, ' ') + "edge ║";
    source[7] = " ╚" + repeat("═", 28) + "╝";
    EXPECT_EQ(lines("screen.txt"), source);
}

TEST_F(RunTest, AMissingDesignAndBadUsage) {
    const Result missing = run("NOTHERE.PRF", "key Enter\n");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "velksd: NOTHERE.PRF: An error ocurred loading the file: no such file\n");
    EXPECT_EQ(command("run").status, 2);
    EXPECT_EQ(command("run A.PRF B.PRF").status, 2);
}

}  // namespace
