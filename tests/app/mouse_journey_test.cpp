// A small screen built mostly with the mouse (examples/mouse.keys): a box
// dragged out, a Say clicked into place, dragged, copied with F4, a block
// moved with F5, a deletion, three undos and a redo, then saved and
// generated. The saved design and the code are exactly what the steps
// leave; the README's key table and the manual page are the help window's.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "editor/help.h"
#include "selection_journey.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class MouseJourney : public test_support::ProgramTest {
protected:
    void SetUp() override {
        const char* source = std::getenv("VELK_SOURCE_DIR");
        if (!source) GTEST_SKIP() << "VELK_SOURCE_DIR is not set";
        source_ = source;
        ProgramTest::SetUp();
    }

    int run(const std::string& args) const { return velksd(args).status; }

    fs::path source_;
};

TEST_F(MouseJourney, BuildsSavesAndGeneratesTheScreen) {
    put("velksd.ini", "[VELKSD]\r\nDEFAULTFILE=noname\r\n");
    put("mouse.keys", read(source_ / "examples" / "mouse.keys"));
    ASSERT_EQ(run("--headless --script mouse.keys"), 0) << get("stderr.txt");

    // After the redo: the copy is back at 7,12, the undo's note on the status line.
    const std::string screen = get("mouse-design.txt");
    EXPECT_NE(screen.find("Redone: copy of Say at 5,12"), std::string::npos) << screen;

    ASSERT_EQ(run("list MOUSE.PRF"), 0) << get("stderr.txt");
    EXPECT_EQ(get("stdout.txt"),
              "Double Box       2   5  10  40  W+/B                                      \n"
              "Say              5  12  -1  -1            Name:                           \n"
              "Say              7  12  -1  -1            Name:                           \n");
    EXPECT_EQ(get("MOUSE.PRF").size(), 3u * 479u);

    const std::string code = get("MOUSE.PRG");
    EXPECT_EQ(code,
              "FUNCTION VELKSD()\r\n"
              "\r\n"
              "   @  2,  5, 10, 40 BOX \"\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA \" COLOR \"W+/B\"\r\n"
              "   @  5, 12 SAY \"Name:\"\r\n"
              "   @  7, 12 SAY \"Name:\"\r\n"
              "\r\n"
              "RETURN NIL\r\n");
    ASSERT_EQ(run("generate MOUSE.PRF -o BATCH.PRG"), 0) << get("stderr.txt");
    EXPECT_EQ(get("BATCH.PRG"), code) << "the designer and velksd generate differ";
}

TEST_F(MouseJourney, SelectsAlignsCopiesPastesResizesReordersAndSaves) {
    const fs::path journey = selection_journey::folder();
    put("FIRST.vsd", read(journey / "FIRST.vsd"));
    put("selection.keys", read(journey / "selection.keys"));
    ASSERT_EQ(run("--headless --script selection.keys FIRST.vsd"), 0) << get("stderr.txt");
    selection_journey::expectResults(dir_, program_);
}

TEST_F(MouseJourney, TheReadmesKeyTableIsTheHelpWindows) {
    // Every line of the help window is a row of the table; every row of the
    // table about the editor is a line of the help window.
    const std::string readme = read(source_ / "README.md");
    std::string helpRows;
    for (const editor::HelpLine& line : editor::helpLines()) {
        const std::string row =
            "| " + std::string(line.screen) + " | " + std::string(line.keys) + " | " + std::string(line.what) + " |";
        EXPECT_NE(readme.find(row), std::string::npos) << "missing from README.md: " << row;
        helpRows += row + "\n";
    }
    std::istringstream in(readme);
    for (std::string row; std::getline(in, row);) {
        if (row.rfind("| editor", 0) == 0) {
            EXPECT_NE(helpRows.find(row + "\n"), std::string::npos) << "not in the help window: " << row;
        }
    }
}

TEST_F(MouseJourney, TheManualPageListsEveryKeyOfTheHelpWindow) {
    const std::string man = read(source_ / "man" / "velksd.1");
    for (const editor::HelpLine& line : editor::helpLines()) {
        const std::string entry = ".B " + std::string(line.keys) + "\n" + std::string(line.what) + "\n";
        EXPECT_NE(man.find(entry), std::string::npos) << "missing from the manual page: " << entry;
    }
}

TEST_F(MouseJourney, EveryFileTheReadmeUsesIsInstalled) {
    const std::string readme = read(source_ / "README.md");
    const std::string cmake = read(source_ / "CMakeLists.txt");
    for (const std::string folder : {"examples/", "docs/"}) {
        for (size_t at = readme.find(folder); at != std::string::npos; at = readme.find(folder, at + 1)) {
            size_t end = at + folder.size();
            while (end < readme.size() && (std::isalnum(static_cast<unsigned char>(readme[end])) ||
                                           readme[end] == '.' || readme[end] == '-' || readme[end] == '_'))
                ++end;
            const std::string file = readme.substr(at, end - at);
            if (file.find('.') == std::string::npos) continue;  // the folder itself
            EXPECT_TRUE(fs::exists(source_ / file)) << file;
            EXPECT_NE(cmake.find(file), std::string::npos) << file << " is not installed";
        }
    }
}

}  // namespace
