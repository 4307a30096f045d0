/*
 * Tests the batch commands that turn design files into code and back: generate, list and import
 * each take a scratch directory, file names and message streams and return an exit status. The
 * fixture writes designs and sources into the directory with put and putDesign, calls a command,
 * then reads the files back with get and counts them with fileCount. Most tests check the exact
 * messages, that failures leave no file, and that generated code imports back to the same records.
 * A parameterised suite runs the round trip over both encodings and both line ends. A second suite
 * runs every way a command might write over its own input.
 */
#include "app/batch_commands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "designio/designfile.h"
#include "designio/fixtures.h"
#include "platform/codepage.h"
#include "support/param_name.h"

namespace app {
namespace {

using namespace designio;
using test_support::designBytes;

class BatchTest : public test::ScratchDir {
protected:
    // Stores the record bytes of a whole entity queue, so a test can build a design in memory and
    // hand it to a command by name.
    void putDesign(const std::string& name, const EntityQueue& q) { put(name, designBytes(q)); }
};

// Only the extension changes: "a.b.c" loses everything from its first dot, while the dots in
// "../v1.0/" and "C:\V1.0\" are kept. A name with no extension takes lower case only when it has
// no capital, as "screen" versus "Screen" shows.
TEST(Batch, DefaultCodeName) {
    EXPECT_EQ(defaultCodeName("SCREEN.PRF"), "SCREEN.PRG");
    // The case of the name given: its extension's, else its own.
    EXPECT_EQ(defaultCodeName("screen"), "screen.prg");
    EXPECT_EQ(defaultCodeName("Screen"), "Screen.PRG");
    EXPECT_EQ(defaultCodeName("SCREEN.prf"), "SCREEN.prg");
    EXPECT_EQ(defaultCodeName("a.b.c"), "a.prg");
    EXPECT_EQ(defaultCodeName("../v1.0/screen.prf"), "../v1.0/screen.prg");
    EXPECT_EQ(defaultDesignName("orders.prg"), "orders.prf");
    EXPECT_EQ(defaultDesignName("ORDERS.PRG"), "ORDERS.PRF");
    EXPECT_EQ(defaultCodeName("C:\\V1.0\\SCREEN.PRF"), "C:\\V1.0\\SCREEN.PRG");
}

// Bytes below 0x20 and 0x7f become \x and two lower-case hex digits. A backslash followed by x is
// itself written as \x5c, so each escape in the output stands for one byte. Bytes of 0x80 and
// above pass through, so UTF-8 names stay readable.
TEST(Batch, VisibleShowsControlBytesAsEscapes) {
    EXPECT_EQ(visible("X\x1b]0;title\x07.PRF"), "X\\x1b]0;title\\x07.PRF");
    EXPECT_EQ(visible("a\r\nb\x7f"), "a\\x0d\\x0ab\\x7f");
    EXPECT_EQ(visible("C:\\OUT.PRG"), "C:\\OUT.PRG");            // a backslash alone stays
    EXPECT_EQ(visible("a\\x1b"), "a\\x5cx1b");                   // one that reads as an escape does not
    EXPECT_EQ(visible("\xC3\x84RGER.PRF"), "\xC3\x84RGER.PRF");  // UTF-8 stays
}

// A header file named in the settings that does not exist is no error, and the code is then
// exactly the worked example. The message names the output file, not the design.
TEST_F(BatchTest, GenerateTheWorkedExampleFromItsDesignFile) {
    putDesign("SCREEN.PRF", test::exampleDesign());
    put("velksd.ini", "[VELKSD]\r\nINDENT=3\r\nCABFILE=missing.txt\r\n");
    std::ostringstream messages;
    EXPECT_EQ(generateCommand(dir_, "SCREEN.PRF", std::nullopt, messages), kExitDone);
    EXPECT_EQ(get("SCREEN.PRG"), test::kExampleCode);
    EXPECT_EQ(messages.str(), "velksd: SCREEN.PRG: The code has been generated\n");

    // The header file is read from the current directory; -o names the output.
    put("cab.txt", "* header\r\n");
    // With the settings file gone, cab.txt is the header and is put before the code. The
    // lower-case design name still finds SCREEN.PRF. The second call adds to the same stream, so
    // its messages are not checked.
    std::filesystem::remove(dir_ / "velksd.ini");
    EXPECT_EQ(generateCommand(dir_, "screen.prf", "out.prg", messages), kExitDone);
    EXPECT_EQ(get("out.prg"), "* header\r\n" + test::kExampleCode);
}

// A missing design fails before anything is written, so the directory stays empty. The message
// names whichever file failed: the input on load, the output on save.
TEST_F(BatchTest, FileErrorsNameTheFile) {
    std::ostringstream messages;
    EXPECT_EQ(generateCommand(dir_, "MISSING.PRF", std::nullopt, messages), kExitFileError);
    EXPECT_EQ(messages.str(), "velksd: MISSING.PRF: An error ocurred loading the file: no such file\n");
    EXPECT_EQ(fileCount(), 0u);

    putDesign("A.PRF", test::exampleDesign());
    messages.str("");
    EXPECT_EQ(generateCommand(dir_, "A.PRF", "NODIR/A.PRG", messages), kExitFileError);
    EXPECT_EQ(messages.str(), "velksd: NODIR/A.PRG: An error ocurred saving the file: no such directory\n");

    // list writes its table to out and its errors to messages, so a failed list leaves out empty.
    std::ostringstream out;
    messages.str("");
    EXPECT_EQ(listCommand(dir_, "NONE.PRF", out, messages), kExitFileError);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(messages.str(), "velksd: NONE.PRF: An error ocurred loading the file: no such file\n");
}

TEST_F(BatchTest, ListShowsOneLinePerEntity) {
    EntityQueue q = test::exampleDesign();
    // A kind-0 entity has no kind name, so its line shows the name column blank before the
    // right-aligned row 1. The nine worked-example entities plus this one make the ten lines.
    q.append(Entity(EntityKind(0), 1, 1, 1, 1));
    putDesign("SCREEN.PRF", q);
    std::ostringstream out, messages;
    EXPECT_EQ(listCommand(dir_, "SCREEN.PRF", out, messages), kExitDone);
    std::istringstream lines(out.str());
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);) got.push_back(line);
    ASSERT_EQ(got.size(), 10u);
    // Fixed columns: kind name, row, column, bottom, right, colour, then the say text, variable
    // and type. An unused coordinate shows as -1.
    EXPECT_EQ(got[0], "Double Box       2   5  10  60  W+/B                                      ");
    EXPECT_EQ(got[2], "Say/Get          6   8  -1  -1  GR+/B     Code :             cCode       C");
    EXPECT_EQ(got[6], "Read            -1  -1  -1  -1                                            ");
    EXPECT_EQ(got[9].substr(0, 18), std::string(14, ' ') + "   1");
}

class ImportCommandTest : public test::ScratchDir {};

TEST_F(ImportCommandTest, WritesTheDesignAndReports) {
    put("screen.v1.prg", test::kExampleCode);
    std::ostringstream messages;
    // The default design name cuts "screen.v1.prg" at its first dot, giving screen.prf. With
    // strict on and nothing skipped, the design is byte for byte the worked example.
    EXPECT_EQ(importCommand(dir_, "screen.v1.prg", std::nullopt, std::nullopt, true, messages), kExitDone);
    EXPECT_EQ(messages.str(), "velksd: screen.prf: imported 9 entities, skipped 0 statements\n");
    std::string expected;
    expected += designBytes(test::exampleDesign());
    EXPECT_EQ(get("screen.prf"), expected);
}

TEST_F(ImportCommandTest, SkipsAreReportedAndStrictWritesNothing) {
    put("A.PRG", "FUNCTION A()\nLOCAL n := 0\n@ 1, 1 GET n\n@ 2, 1 PROMPT \"\xC4 Go\"\n@ 99, 0 SAY 1\nRETURN NIL\n");
    std::ostringstream messages;
    // encode wraps each quoted statement and change note but not the reason after it, as the
    // row-99 line shows. The counts in the last line include the PROMPT and the out-of-range SAY.
    auto encode = [](std::string_view s) { return "<" + std::string(s) + ">"; };
    EXPECT_EQ(importCommand(dir_, "A.PRG", std::nullopt, std::nullopt, true, messages, encode), kExitFileError);
    EXPECT_EQ(messages.str(),
              "A.PRG:1: changed: <the design generates FUNCTION VELKSD(), not FUNCTION A()>\n"
              "A.PRG:4: skipped: <@ 2, 1 PROMPT \"\xC4 Go\">\n"
              "A.PRG:5: skipped: <@ 99, 0 SAY 1> (row 99 outside 0..24)\n"
              "velksd: A.PRG: skipped 2 statements; --strict: no design written\n");
    // Strict with any skip writes no design, so only A.PRG remains.
    EXPECT_EQ(fileCount(), 1u);

    messages.str("");
    // Without strict, the function name "a" still finds FUNCTION A. The save error is reported
    // after the per-line notes, so only find is used.
    EXPECT_EQ(importCommand(dir_, "A.PRG", "NODIR/B.PRF", "a", false, messages), kExitFileError);
    EXPECT_NE(messages.str().find("velksd: NODIR/B.PRF: An error ocurred saving the file: no such directory\n"),
              std::string::npos);
    messages.str("");
    EXPECT_EQ(importCommand(dir_, "A.PRG", "B.PRF", "a", false, messages), kExitDone);
    EXPECT_NE(messages.str().find("velksd: B.PRF: imported 1 entity, skipped 2 statements, noted 1 change\n"),
              std::string::npos)
        << messages.str();
    // Only the GET becomes an entity, so the design is exactly one record long.
    EXPECT_EQ(get("B.PRF").size(), kRecordSize);
}

TEST_F(ImportCommandTest, FileErrors) {
    std::ostringstream messages;
    EXPECT_EQ(importCommand(dir_, "MISSING.PRG", std::nullopt, std::nullopt, false, messages), kExitFileError);
    EXPECT_EQ(messages.str(), "velksd: MISSING.PRG: An error ocurred loading the file: no such file\n");
    put("A.PRG", test::kExampleCode);
    messages.str("");
    EXPECT_EQ(importCommand(dir_, "A.PRG", std::nullopt, "Other", false, messages), kExitFileError);
    // A function name that is not in the source is a file error, and no design is written.
    EXPECT_EQ(messages.str(), "velksd: A.PRG: no function Other\n");
    EXPECT_EQ(fileCount(), 1u);
}

TEST_F(ImportCommandTest, DeepNestingIsASkipWithItsLineAndLongStatementsAreCut) {
    put("DEEP.PRG", "FUNCTION A()\n@ 1, 1 SAY \"x\"\n@ 2, 1 SAY " + std::string(300, '(') + "1" +
                        std::string(300, ')') + "\n@ 3, 1 SAY " + std::string(60000, '(') + "\nRETURN NIL\n");
    std::ostringstream messages;
    EXPECT_EQ(importCommand(dir_, "DEEP.PRG", std::nullopt, std::nullopt, false, messages), kExitDone);
    const std::string report = messages.str();
    EXPECT_NE(report.find("\nDEEP.PRG:3: skipped: @ 2, 1 SAY ("), std::string::npos) << report;
    EXPECT_NE(report.find(" ... (nested deeper than 256 levels)\nDEEP.PRG:4: skipped: @ 3, 1 SAY ((("),
              std::string::npos)
        << report;
    EXPECT_NE(report.find(" ... (more than 10000 tokens)\n"), std::string::npos) << report;
    // Each skipped statement is cut after its opening and ended with " ... " and the reason, so
    // the 60000-byte line does not reach the report.
    EXPECT_LT(report.size(), 600u);
    EXPECT_EQ(get("DEEP.PRF").size(), kRecordSize);
}

// UTF-8 and LF sources; a character code page 437 lacks is read as '?' and
// noted; a source forced to UTF-8 that is not is refused.
TEST_F(ImportCommandTest, Utf8AndLfSources) {
    put("U.PRG", "FUNCTION VELKSD()\n@ 1, 1 SAY \"Caf\xC3\xA9\"\n@ 2, 1 SAY \"\xE2\x80\x94\"\nRETURN NIL\n");
    std::ostringstream messages;
    EXPECT_EQ(importCommand(dir_, "U.PRG", std::nullopt, std::nullopt, false, messages), kExitDone);
    EXPECT_EQ(messages.str(),
              "U.PRG:3: changed: U+2014 is not in code page 437; read as ?\n"
              "velksd: U.PRF: imported 2 entities, skipped 0 statements, noted 1 change\n");
    platform::Result<EntityQueue> read = readDesign(files(), "U.PRF");
    ASSERT_TRUE(read);
    EntityQueue q = std::move(*read);
    EXPECT_EQ(platform::alltrim(q.at(1).cText()), "\"Caf\x82\"");
    EXPECT_EQ(platform::alltrim(q.at(2).cText()), "\"?\"");

    // Code page 437 box bytes that happen to be well-formed UTF-8 stay bytes
    // unless --utf8 says otherwise.
    put("C.PRG", "@ 1, 1 SAY \"\xC4\xBF\"\r\n");
    messages.str("");
    EXPECT_EQ(importCommand(dir_, "C.PRG", std::nullopt, std::nullopt, false, messages), kExitDone);
    read = readDesign(files(), "C.PRF");
    ASSERT_TRUE(read);
    q = std::move(*read);
    EXPECT_EQ(platform::alltrim(q.at(1).cText()), "\"\xC4\xBF\"");
    put("D.PRG", "@ 1, 1 SAY \"\xB3\"\r\n");
    messages.str("");
    // The trailing true forces UTF-8. A lone 0xB3 is not valid UTF-8, so the import is refused
    // before any design is written.
    EXPECT_EQ(importCommand(dir_, "D.PRG", std::nullopt, std::nullopt, false, messages, {}, true), kExitFileError);
    EXPECT_EQ(messages.str(), "velksd: D.PRG: is not UTF-8 text; nothing written\n");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "D.PRF"));
}

// A design generated in either encoding with either line end imports back
// to the same records; the code is the default code recoded.
struct CodeForm {
    std::string name;
    // Goes after the section line of velksd.ini. An empty string leaves every setting at its
    // default.
    std::string ini;  // velksd.ini's lines
    // Brace-initialised below as {utf8, lf}, matching the two bools that say what the output must
    // look like.
    CodeFlags flags;
    bool utf8, lf;
};

class CodeFormRoundTrip : public test::ScratchDir, public ::testing::WithParamInterface<CodeForm> {
protected:
    std::string code(const std::string& design, const std::string& ini, CodeFlags flags) {
        // Rewritten on each call, so settings from an earlier call never carry over.
        put("velksd.ini", "[VELKSD]\r\n" + ini);
        std::ostringstream messages;
        EXPECT_EQ(generateCommand(dir_, design, "OUT.PRG", messages, flags), kExitDone) << messages.str();
        // Every call writes OUT.PRG. The import in the test reads whichever output was generated
        // last.
        return get("OUT.PRG");
    }
};

TEST_P(CodeFormRoundTrip, ImportsToTheSameDesign) {
    const CodeForm& c = GetParam();
    EntityQueue accented = test::exampleDesign();
    // Adds a Say of high code page 437 bytes at row 22, so recoding is tested beyond the worked
    // example's bytes.
    accented.append(makeSay(22, 1,
                            "\"Stra\xE1"
                            "e \x82 \xAB\xF8\"",
                            "Stra\xE1"
                            "e \x82 \xAB\xF8",
                            "W/N"));
    std::string worked;
    worked += designBytes(accented);
    // CUSTOMER.PRF is read from the source tree, so the test stops when the variable is unset or
    // the file is empty.
    const char* source = std::getenv("VELK_SOURCE_DIR");
    ASSERT_TRUE(source) << "VELK_SOURCE_DIR is not set";
    std::ifstream in(std::string(source) + "/examples/CUSTOMER.PRF", std::ios::binary);
    const std::string customer{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(customer.empty());
    // The header holds box bytes too, so the UTF-8 forms must recode the header as well as the
    // generated code.
    put("cab.txt", "* \xC9\xCD Screens \xCD\xBB\r\n");

    for (const auto& [name, records] : {std::pair{"WORKED.PRF", worked}, std::pair{"CUSTOMER.PRF", customer}}) {
        SCOPED_TRACE(name);
        put(name, records);
        // plain uses default settings and is generated before got, so that OUT.PRG holds got when
        // the import runs below.
        const std::string plain = code(name, "", {});
        const std::string got = code(name, c.ini, c.flags);
        EXPECT_EQ(got.find('\x1A'), std::string::npos);
        // LF output must hold no carriage return at all; CRLF output must hold at least one.
        EXPECT_EQ(got.find('\r') == std::string::npos, c.lf);
        std::string back = got;
        if (c.utf8) {
            EXPECT_NE(got.find("* \u2554\u2550 Screens"), std::string::npos) << "the header is recoded too";
            std::optional<platform::Cp437Text> decoded = platform::utf8TextToCp437(got);
            ASSERT_TRUE(decoded);
            EXPECT_TRUE(decoded->lacking.empty());
            back = decoded->text;
        }
        // Safe to add a carriage return before every line feed, because LF output was just checked
        // to have none.
        if (c.lf) back = platform::strtran(back, "\n", "\r\n");
        EXPECT_EQ(back, plain);

        std::ostringstream messages;
        // Strict import of the recoded output must yield exactly the records it was generated
        // from.
        ASSERT_EQ(importCommand(dir_, "OUT.PRG", "BACK.PRF", std::nullopt, true, messages), kExitDone)
            << messages.str();
        EXPECT_EQ(get("BACK.PRF"), records);
    }
}

// The first form sets the defaults explicitly in the settings; the others reach their form through
// the flags or through the settings.
INSTANTIATE_TEST_SUITE_P(
    Batch, CodeFormRoundTrip,
    ::testing::Values(CodeForm{"CP437 CRLF", "ENCODING=cp437\r\nLINEEND=CRLF\r\n", {}, false, false},
                      CodeForm{"UTF8 CRLF from the flag", "", {true, false}, true, false},
                      CodeForm{"CP437 LF from the flag", "", {false, true}, false, true},
                      CodeForm{"UTF8 LF from the settings", "ENCODING=utf8\r\nLINEEND=lf\r\n", {}, true, true}),
    [](const auto& p) { return test_support::paramName(p.param.name); });

// Every command that writes refuses to write over its own input, whatever
// name reaches it; the input stays as it was.
struct OwnInput {
    std::string command;
    // Always written as design records, even when it is named .PRG, so that only the same-file
    // rule can refuse it.
    std::string input;  // made as a design
    std::optional<std::string> output;
};

class SameFileTest : public test::ScratchDir, public ::testing::WithParamInterface<OwnInput> {};

TEST_P(SameFileTest, IsRefused) {
    const OwnInput& c = GetParam();
    std::string bytes;
    bytes += designBytes(test::exampleDesign());
    put(c.input, bytes);
    std::ostringstream messages;
    // An absent output takes the default name. From old.prg that default is old.prg itself, and
    // from SRC.PRF it is SRC.PRF.
    const int status = c.command == "generate" ? generateCommand(dir_, c.input, c.output, messages)
                                               : importCommand(dir_, c.input, c.output, std::nullopt, false, messages);
    EXPECT_EQ(status, kExitFileError);
    EXPECT_NE(messages.str().find("is the input " + c.input + "; nothing written\n"), std::string::npos)
        << messages.str();
    // The refusal must come before any write: the input keeps its bytes and no second file
    // appears.
    EXPECT_EQ(get(c.input), bytes);
    EXPECT_EQ(fileCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, SameFileTest,
    ::testing::Values(OwnInput{"generate", "D2.PRF", "D2.PRF"}, OwnInput{"generate", "D2.PRF", "d2.prf"},
                      OwnInput{"generate", "D2.PRF", "C:\\D2.PRF"}, OwnInput{"generate", "old.prg", std::nullopt},
                      OwnInput{"import", "SRC.PRF", std::nullopt}, OwnInput{"import", "SRC.PRG", "./SRC.PRG"}),
    [](const auto& p) {
        const OwnInput& c = p.param;
        // Builds the test name from the command, input and output, with "its default" for an
        // absent output.
        return test_support::paramName(c.command + " " + c.input + " to " + c.output.value_or("its default"));
    });

TEST_F(BatchTest, DriveLettersNameTheCurrentDirectory) {
    putDesign("D.PRF", test::exampleDesign());
    std::ostringstream messages;
    // "C:\", "c:" and "d:\" all resolve to the scratch directory, so all three outputs land beside
    // the design.
    EXPECT_EQ(generateCommand(dir_, "D.PRF", "C:\\OUT.PRG", messages), kExitDone);
    EXPECT_EQ(generateCommand(dir_, "c:D.PRF", "C:X.PRG", messages), kExitDone);
    EXPECT_EQ(generateCommand(dir_, "D.PRF", "d:\\Y.PRG", messages), kExitDone);
    EXPECT_EQ(get("OUT.PRG"), test::kExampleCode);
    EXPECT_EQ(get("X.PRG"), test::kExampleCode);
    EXPECT_EQ(get("Y.PRG"), test::kExampleCode);
}

TEST_F(BatchTest, AFileThatIsNotADesignIsRefusedAndNothingWritten) {
    // This text's length is not a multiple of the record size, so it is taken as no design.
    const std::string source = "FUNCTION Main()\r\n   @ 1, 2 SAY \"Hi\"\r\nRETURN NIL\r\n";
    put("CUSTEDIT.PRG", source);
    std::ostringstream messages, out;
    EXPECT_EQ(generateCommand(dir_, "CUSTEDIT.PRG", std::nullopt, messages), kExitFileError);
    EXPECT_EQ(listCommand(dir_, "CUSTEDIT.PRG", out, messages), kExitFileError);
    const std::string refused =
        "velksd: CUSTEDIT.PRG is not a design file (its size is not a whole number of records)\n";
    // generate and list each print the same refusal to messages, and the file is left alone.
    EXPECT_EQ(messages.str(), refused + refused);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(get("CUSTEDIT.PRG"), source);
    EXPECT_EQ(fileCount(), 1u);
}

}  // namespace
}  // namespace app
