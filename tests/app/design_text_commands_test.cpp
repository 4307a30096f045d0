/*
 * Tests the commands that read or write designs (convert, text, check, generate and import) on
 * files in a scratch directory. Binary designs are built by encoding entity records, and text
 * designs are written literally. The tests check that a round trip keeps every byte, that header
 * keys are dropped with a warning, that failures leave the target untouched, and that messages
 * carry line numbers. GitExample copies the shell block of the README's git section, runs it with
 * bash in the scratch directory, with the program's directory on PATH and git kept off the user's
 * configuration, and checks the diff, the absence of conflicts and the merged design.
 */
#include "app/design_text_commands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/batch_commands.h"
#include "app/check_command.h"
#include "designio/designfile.h"
#include "designio/fixtures.h"
#include "support/program_run.h"

namespace app {
namespace {

using namespace designio;

class TextCommands : public test::ScratchDir {
protected:
    // Concatenates the encoded record of each entity in order, then appends tail unchanged, so a
    // test can add bytes after the records.
    void putDesign(const std::string& name, const EntityQueue& q, std::string_view tail = {}) {
        std::string bytes;
        for (const Entity& e : q) bytes += encodeRecord(e);
        put(name, bytes + std::string(tail));
    }
};

TEST_F(TextCommands, ConvertBothWaysKeepsEveryByte) {
    // The binary is read back before converting so the round trip can be compared byte for byte.
    putDesign("SCREEN.PRF", test::exampleDesign(), "\x1A");
    const std::string binary = get("SCREEN.PRF");
    std::ostringstream messages;
    ASSERT_EQ(convertCommand(dir_, "SCREEN.PRF", "screen.vsd", messages), kExitDone);
    // The text form opens with a header line and an eof-byte line for the trailing byte, then one
    // line per entity.
    EXPECT_TRUE(get("screen.vsd").starts_with("velksd design 1\neof-byte=yes\ndouble-box 2 5 10 60"));
    ASSERT_EQ(convertCommand(dir_, "screen.vsd", "BACK.PRF", messages), kExitDone);
    EXPECT_EQ(get("BACK.PRF"), binary);
    EXPECT_EQ(messages.str(), "velksd: screen.vsd: converted 9 entities\nvelksd: BACK.PRF: converted 9 entities\n");

    std::ostringstream out;
    // Clearing messages makes the next check see only what textCommand reports, which is nothing;
    // its output equals the converted file.
    messages.str("");
    EXPECT_EQ(textCommand(dir_, "BACK.PRF", out, messages), kExitDone);
    EXPECT_EQ(out.str(), get("screen.vsd"));
    EXPECT_EQ(messages.str(), "");
}

TEST_F(TextCommands, ConvertingHeaderKeysToBinaryWarnsThatTheyAreDropped) {
    put("a.vsd", "velksd design 1\nfunction=\"CUSTEDIT\"\ntable=\"CUSTOMER.DBF\"\nread\n");
    std::ostringstream messages;
    ASSERT_EQ(convertCommand(dir_, "a.vsd", "A.PRF", messages), kExitDone);
    // The binary holds only the read record; the function and table keys are reported as dropped.
    EXPECT_EQ(get("A.PRF"), encodeRecord(makeRead()));
    EXPECT_EQ(messages.str(),
              "velksd: A.PRF: warning: a binary design has no place for the header keys of a.vsd; function and "
              "table dropped\nvelksd: A.PRF: converted 1 entity\n");
    // Text to text keeps them, in the canonical form.
    messages.str("");
    ASSERT_EQ(convertCommand(dir_, "a.vsd", "b.vsd", messages), kExitDone);
    // The input is already in canonical form, so text to text gives identical bytes.
    EXPECT_EQ(get("b.vsd"), get("a.vsd"));
    EXPECT_EQ(messages.str(), "velksd: b.vsd: converted 1 entity\n");
}

TEST_F(TextCommands, FailuresWriteNothing) {
    put("bad.vsd", "velksd design 1\nread\nsay 1 2 colour=\"W\"\n");
    put("OLD.PRF", "old");
    std::ostringstream messages;
    EXPECT_EQ(convertCommand(dir_, "bad.vsd", "OLD.PRF", messages), kExitFileError);
    EXPECT_EQ(messages.str(), "bad.vsd:3:9: error: unknown key colour\n");
    // The failed conversion leaves the existing target holding its old bytes.
    EXPECT_EQ(get("OLD.PRF"), "old");

    // Every command that reads a design says the same.
    messages.str("");
    std::ostringstream out;
    // checkCommand reports the read error on messages, the same as convert.
    EXPECT_EQ(checkCommand(dir_, "bad.vsd", false, out, messages), kExitFileError);
    EXPECT_EQ(messages.str(), "bad.vsd:3:9: error: unknown key colour\n");

    messages.str("");
    // The three-byte file is refused because its size is not a whole number of records, and no
    // text file appears.
    EXPECT_EQ(convertCommand(dir_, "OLD.PRF", "new.vsd", messages), kExitFileError);
    EXPECT_EQ(messages.str(), "velksd: OLD.PRF is not a design file (its size is not a whole number of records)\n");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "new.vsd"));

    putDesign("A.PRF", test::exampleDesign());
    messages.str("");
    // A target whose name differs from the input's only in case is treated as the input, and
    // nothing is written.
    EXPECT_EQ(convertCommand(dir_, "A.PRF", "a.prf", messages), kExitFileError);
    EXPECT_EQ(messages.str(), "velksd: a.prf: is the input A.PRF; nothing written\n");
}

TEST_F(TextCommands, CheckAndGenerateNameTheLinesOfATextDesign) {
    put("s.vsd",
        "velksd design 1\n"
        "# a comment and a blank line count as lines\n"
        "\n"
        "say 30 2 text=\"\\\"x\\\"\"\n"
        "say-get 1 1 text=\"\\\"a\\\"\" type=\"C\" size=5\n"
        "read\n");
    std::ostringstream out, messages;
    // Findings go to out, each with line, entity number from 1, kind and place, and the result is
    // 1.
    EXPECT_EQ(checkCommand(dir_, "s.vsd", false, out, messages), 1);
    EXPECT_EQ(out.str(),
              "s.vsd:4: 1 Say 30,2: error: row 30 outside the screen (0..24)\n"
              "s.vsd:5: 2 Say/Get 1,1: error: blank name\n");
    out.str("");
    // With json set, each finding carries the design name, entity number, line and kind.
    EXPECT_EQ(checkCommand(dir_, "s.vsd", true, out, messages), 1);
    EXPECT_NE(out.str().find("{\"design\": \"s.vsd\", \"entity\": 2, \"line\": 5, \"kind\": \"Say/Get\""),
              std::string::npos)
        << out.str();

    put("velksd.ini", "[VELKSD]\r\nCABFILE=none.txt\r\n");
    messages.str("");
    // generate still returns kExitDone, reporting the same findings on messages first.
    EXPECT_EQ(generateCommand(dir_, "s.vsd", "S.PRG", messages), kExitDone);
    EXPECT_TRUE(messages.str().starts_with("s.vsd:4: 1 Say 30,2: error: row 30 outside the screen (0..24)\n"))
        << messages.str();
}

TEST_F(TextCommands, ImportWritesATextDesignByItsName) {
    put("S.PRG", "@ 1, 2 SAY \"Hello\"\nREAD\n");
    std::ostringstream messages;
    // The ".vsd" target makes import write the text form; the say keeps its quoted text.
    ASSERT_EQ(importCommand(dir_, "S.PRG", "s.vsd", std::nullopt, false, messages), kExitDone);
    EXPECT_EQ(get("s.vsd"), "velksd design 1\nsay 1 2 text=\"\\\"Hello\\\"\"\nread\n");
}

// The README's git example, run as it is written there in a fresh
// repository: the diff shows the changed field, the merge has no conflict,
// and the merged design passes the check.
class GitExample : public test_support::ProgramTest {};

TEST_F(GitExample, TheReadmeExampleWorksAsWritten) {
    // Skips rather than fails when git or VELK_SOURCE_DIR is absent.
    if (std::system("git --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "git is not installed";
    const char* source = std::getenv("VELK_SOURCE_DIR");
    if (!source) GTEST_SKIP() << "VELK_SOURCE_DIR is not set";
    std::ifstream readme(std::filesystem::path(source) / "README.md");
    const std::string text(std::istreambuf_iterator<char>(readme), {});
    const size_t section = text.find("## Designs in git");
    ASSERT_NE(section, std::string::npos);
    // Takes the first sh block after the heading; 6 is the length of the opening fence "```sh\n".
    const size_t begin = text.find("```sh\n", section);
    ASSERT_NE(begin, std::string::npos);
    // The closing fence is searched for after the opening one, so the script is everything between
    // them.
    const size_t end = text.find("```\n", begin + 6);
    put("example.sh", text.substr(begin + 6, end - begin - 6));
    std::filesystem::copy_file(std::filesystem::path(source) / "examples/CUSTOMER.PRF", dir_ / "CUSTOMER.PRF");
    // Supplies the default branch and the commit identity that the script's commits need, without
    // reading any other configuration.
    put("gitconfig", "[init]\n\tdefaultBranch = main\n[user]\n\tname = Tester\n\temail = tester@example.org\n");

    const std::string bin = std::filesystem::path(program_).parent_path().string();
    // HOME and GIT_CONFIG_GLOBAL point into the scratch directory, and bash -e stops at the first
    // failing command, which gives a nonzero status.
    const std::string command = "cd '" + dir_.string() + "' && PATH='" + bin + "':\"$PATH\" HOME='" + dir_.string() +
                                "' GIT_CONFIG_GLOBAL='" + dir_.string() +
                                "/gitconfig' GIT_CONFIG_NOSYSTEM=1 bash -e example.sh >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    const std::string out = get("out.txt"), err = get("err.txt");
    ASSERT_EQ(status, 0) << out << err;
    // The diff must show the say at 2,31 changing its color and nothing else on those lines.
    EXPECT_NE(out.find("\n-say 2 31 color=\"GR+/B\" text=\"\\\"Customer record\\\"\"\n"
                       "+say 2 31 color=\"BG+/B\" text=\"\\\"Customer record\\\"\"\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("CONFLICT"), std::string::npos) << out;
    // The merged text design must hold both variables and no conflict marker.
    const std::string merged = get("customer.vsd");
    EXPECT_NE(merged.find("var=\"cPhone\""), std::string::npos) << merged;
    EXPECT_NE(merged.find("var=\"cEmail\""), std::string::npos) << merged;
    EXPECT_EQ(merged.find("<<<<<<<"), std::string::npos) << merged;
}

}  // namespace
}  // namespace app
