// The designer as a user starts it: the start screen with the welcome box,
// the editor after it, the exit question, the exit; and `velksd render`.
//
// Screen dumps are compared with tests/app/expected/designer_*.txt. Run with
// VELK_REBASELINE=1 to rewrite the expected dumps on purpose.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <filesystem>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

class DesignerProgram : public test_support::ProgramTest {
protected:
    // Runs velksd in the scratch directory; the exit status.
    int run(const std::string& args) { return velksd(args).status; }

    // Compares a dump with its expected file, or rewrites that file when
    // VELK_REBASELINE is set.
    void expectDump(const std::string& dump, const std::string& expected) {
        const char* source = std::getenv("VELK_SOURCE_DIR");
        ASSERT_TRUE(source) << "VELK_SOURCE_DIR is not set";
        const fs::path path = fs::path(source) / "tests/app/expected" / expected;
        const std::string actual = get(dump);
        ASSERT_FALSE(actual.empty()) << dump << " was not written";
        if (std::getenv("VELK_REBASELINE")) {
            std::ofstream(path, std::ios::binary) << actual;
            return;
        }
        std::ifstream in(path, std::ios::binary);
        const std::string want(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(actual, want) << "compare " << (dir_ / dump) << " with " << path;
    }

    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

    std::string program_;
};

TEST_F(DesignerProgram, StartScreenEditorAndExitQuestion) {
    put("velksd.ini", "[VELKSD]\r\nDEFAULTFILE=SCREEN#\r\n");
    put("s.txt",
        "dump start.txt\n"
        "key Space\n"
        "dump editor.txt\n"
        "key Esc\n"
        "dump exit.txt\n"
        "key Esc\n"
        "key n\n"
        "key Esc\n"
        "key y\n"
        "dump after.txt\n");
    EXPECT_EQ(run("--headless --script s.txt"), 0) << get("stderr.txt");
    expectDump("start.txt", "designer_start.txt");
    expectDump("editor.txt", "designer_editor.txt");
    expectDump("exit.txt", "designer_exit.txt");

    const std::vector<std::string> editor = lines(get("editor.txt"));
    ASSERT_EQ(editor.size(), 30u);
    EXPECT_EQ(editor[2], " File: SCREEN");
    EXPECT_EQ(editor[29], " Push Enter to draw a new entity                                           0: 0");
    EXPECT_FALSE(fs::exists(dir_ / "after.txt")) << "Y ends the program before the next step";
    EXPECT_EQ(get("velksd.ini"), "[VELKSD]\r\nDEFAULTFILE=SCREEN#\r\n") << "the same name: not a byte changed";
}

TEST_F(DesignerProgram, AnUnwritableConfigurationEndsWithStatusOneAndAMessage) {
    fs::create_directory(dir_ / "velksd.ini");  // there, but no file can be read or replace it
    put("s.txt", "key Space\nkey Space\nkey Esc\nkey y\n");
    EXPECT_EQ(run("--headless --script s.txt"), 1);
    EXPECT_EQ(get("stderr.txt"),
              "velksd: cannot read velksd.ini: not a regular file: a directory; it was not written\n");
    EXPECT_TRUE(fs::is_directory(dir_ / "velksd.ini"));

    // A file it can read but not replace: the new design name is not kept.
    fs::remove(dir_ / "velksd.ini");
    put("velksd.ini", "[VELKSD]\r\nDEFAULTFILE=noname\r\n");
    fs::permissions(dir_ / "velksd.ini", fs::perms(0444));
    put("SCREEN.PRF", "8-1-1-1-1" + std::string(470, ' '));  // one Read: the load succeeds and names the design
    put("s.txt", "key Space\nkey Space\nkey Enter\nkey Space\nkey Esc\nkey y\n");  // SCREEN.PRF asked for
    EXPECT_EQ(run("--headless --script s.txt SCREEN.PRF"), 1);
    EXPECT_EQ(get("stderr.txt"), "velksd: cannot write velksd.ini: permission denied; the file was left as it was\n");
    EXPECT_EQ(get("velksd.ini"), "[VELKSD]\r\nDEFAULTFILE=noname\r\n");
}

// One 479-byte design record.
std::string record(const std::string& head, const std::string& colour, const std::string& text = "",
                   const std::string& var = "", const std::string& type = " ", long size = 0) {
    auto pad = [](std::string s, size_t n) {
        s.resize(n, ' ');
        return s;
    };
    std::string sizeText = std::to_string(size);
    return head + pad(colour, 64) + pad(text, 120) + pad(var, 20) + type + std::string(20 + 120 + 120, ' ') +
           std::string(5 - sizeText.size(), ' ') + sizeText;
}

TEST_F(DesignerProgram, RenderDrawsTheDesignIntoAPictureAndADump) {
    put("FORM.PRF", record("2 0 2 430", "W+/B") + record("6 1 3-1-1", "", "\"Hello\"") +
                        record("7 3 3-1-1", "GR+/B", "\"Code:\"", "cCode", "C", 6));
    EXPECT_EQ(run("render FORM.PRF -o form.png --dump form.txt"), 0) << get("stderr.txt");
    const std::string png = get("form.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\xE0", 8));  // 640 x 480
    expectDump("form.txt", "designer_render.txt");
    const std::vector<std::string> text = lines(get("form.txt"));
    ASSERT_EQ(text.size(), 30u);
    EXPECT_EQ(text[2], " File: FORM");
    EXPECT_EQ(text[5], "  \u2551Hello" + std::string(22, ' ') + "\u2551");
    EXPECT_EQ(text[7], "  \u2551Code: CCCCCC" + std::string(15, ' ') + "\u2551");
}

// The ANSI text is the screen the generated code paints, in colour: the
// design area of the dump, but an input field shows its empty value in the
// field colours, as the READ shows it, not the editor's placeholder letters.
TEST_F(DesignerProgram, RenderAnsiWritesTheDesignAreaInColour) {
    put("FORM.PRF", record("2 0 2 430", "W+/B") + record("6 1 3-1-1", "", "\"Hello\""));
    ASSERT_EQ(run("render FORM.PRF --ansi form.ans --dump form.txt"), 0) << get("stderr.txt");
    EXPECT_FALSE(fs::exists(dir_ / "form.png"));
    const std::vector<std::string> ansi = lines(get("form.ans"));
    const std::vector<std::string> dump = lines(get("form.txt"));
    ASSERT_EQ(ansi.size(), 25u);
    ASSERT_EQ(dump.size(), 30u);
    for (size_t row = 0; row < ansi.size(); ++row) {
        std::string plain;
        for (size_t i = 0; i < ansi[row].size(); ++i) {
            if (ansi[row][i] == '\x1b')
                i = ansi[row].find('m', i);
            else
                plain += ansi[row][i];
        }
        EXPECT_TRUE(ansi[row].ends_with("\x1b[0m")) << row;
        while (plain.ends_with(' ')) plain.pop_back();
        EXPECT_EQ(plain, dump[row + 4]) << "design row " << row;
    }
    EXPECT_NE(ansi[0].find("\x1b[97;44m\u2554"), std::string::npos) << ansi[0];  // W+/B frame corner

    put("FIELD.PRF", record("7 3 3-1-1", "GR+/B", "\"Code:\"", "cCode", "C", 6) + record("8-1-1-1-1", ""));
    ASSERT_EQ(run("render FIELD.PRF --ansi field.ans"), 0) << get("stderr.txt");
    const std::vector<std::string> field = lines(get("field.ans"));
    ASSERT_EQ(field.size(), 25u);
    EXPECT_NE(field[3].find("\x1b[93;44mCode:"), std::string::npos) << field[3];
    EXPECT_NE(field[3].find("\x1b[30;47m      \x1b["), std::string::npos) << field[3];
    EXPECT_EQ(field[3].find("CCCCCC"), std::string::npos) << field[3];

    const std::string design = get("FORM.PRF");
    EXPECT_EQ(run("render FORM.PRF --ansi FORM.PRF"), 1);  // never over its own input
    EXPECT_EQ(run("render form.prf -o FORM.PRF"), 1);      // found as DOS finds it
    EXPECT_EQ(get("FORM.PRF"), design);
    EXPECT_EQ(run("render FORM.PRF --ansi no/such/dir/a.ans"), 1);
    EXPECT_EQ(get("stderr.txt").rfind("velksd: cannot write no/such/dir/a.ans: ", 0), 0u) << get("stderr.txt");
}

TEST_F(DesignerProgram, RenderFailuresNameTheFile) {
    EXPECT_EQ(run("render NONE.PRF -o none.png"), 1);
    EXPECT_NE(get("stderr.txt").find("NONE.PRF"), std::string::npos) << get("stderr.txt");
    EXPECT_FALSE(fs::exists(dir_ / "none.png"));

    put("A.PRF", "");
    EXPECT_EQ(run("render A.PRF -o no/such/dir/a.png"), 1);
    EXPECT_EQ(get("stderr.txt").rfind("velksd: cannot write no/such/dir/a.png: ", 0), 0u) << get("stderr.txt");
    EXPECT_EQ(run("render A.PRF"), 2);
    EXPECT_EQ(run("render A.PRF -o a.png --dump"), 2);

    // The design is never replaced by its picture, nor a device by a file.
    EXPECT_EQ(run("render A.PRF -o a.png --dump A.PRF"), 1);
    EXPECT_EQ(get("stderr.txt"), "velksd: A.PRF: is the input A.PRF; nothing written\n");
    EXPECT_EQ(get("A.PRF"), "");
    EXPECT_EQ(run("render A.PRF -o /dev/null"), 1);
    EXPECT_EQ(get("stderr.txt"), "velksd: cannot write /dev/null: not a regular file\n");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

}  // namespace
