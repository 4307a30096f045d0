// The designer used from an empty design to generated code, keys only: one
// entity of each kind through its form, save, generate, load at start-up,
// edit, insert and delete in the browser, leave.
//
// Screen dumps are compared with tests/app/expected/journey_*.txt from their
// third row on (rows 0 and 1 hold the title and the key bar). Run with
// VELK_REBASELINE=1 to rewrite the expected dumps on purpose.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

// The keys that build the design, one entity of each kind, with the pencil
// moved to each entity's place first.
constexpr const char* kBuildScript = R"keys(# Welcome box.
key Enter
# Double Box at 2,5 to 10,60 in W+/B.
key Down 2
key Right 5
key Enter
key Down
key Enter
key Enter 2
text "10"
key Enter
text "60"
key Enter
text "W+/B"
key Enter
key y
# Say at 4,8.
key Down 2
key Right 3
key Enter
key Down 5
key Enter
key Enter 2
text "\"Name:\""
key Enter 2
key y
# Say/Get at 6,8: the type typed in lower case, size 10, picture and VALID.
key Down 2
key Enter
key Down 6
key Enter
key Enter 2
text "\"Code :\""
key Enter
text "GR+/B"
key Enter
text "cCode"
key Enter
text "c"
key Enter
text "10"
key Enter
text "@!"
key Enter 2
text "!Empty(cCode)"
wait 0.1
dump saygetform.txt
key Enter
key y
# Say/Get at 7,8 of type D: the Size field is skipped.
key Down
key Enter
key Down 6
key Enter
key Enter 2
text "\"Date :\""
key Enter 2
text "dDate"
key Enter
text "d"
key Enter 4
key y
# Horizontal Line at 8,6 to column 59.
key Down
key Left 2
key Enter
key Down 3
key Enter
key Enter 2
text "59"
key Enter 2
key y
# Vertical Line at 2,65 to row 10 in W/B.
key Up 6
key End
key Left 14
key Enter
key Down 4
key Enter
key Enter 2
text "10"
key Enter
text "W/B"
key Enter
key y
# Read: the question only.
key Enter
key Down 7
key Enter
key y
# Default Color W/N.
key Enter
key Down 8
key Enter
text "W/N"
key Enter
key y
# Scroll at 12,0 to 20,79.
key Home
key PgUp
key Down 12
key Enter
key Enter
key Enter 2
text "20"
key Enter
text "79"
key Enter 2
key y
# Single Box at 21,1 to 23,20 in R/W.
key Down 9
key Right
key Enter
key Down 2
key Enter
key Enter 2
text "23"
key Enter
text "20"
key Enter
text "R/W"
key Enter
key y
wait 0.1
dump design.txt
key F10
wait 0.1
dump browser.txt
key Esc
# File Save as SCREEN.PRF (typed over the offered NONAME.PRF).
key F2
key Enter
text "SCREEN.PRF"
key Enter
key Enter
# Generate Code: SCREEN.PRG is offered.
key F2
key Down 2
key Enter
wait 0.1
dump codename.txt
key Enter
key Enter
key Esc
key y
)keys";

// Started with SCREEN.PRF: the flashing menu offers it, Enter loads it; then
// the browser edits the Say, inserts a Say before the third line and
// deletes it again; the design is saved and the program left.
constexpr const char* kEditScript = R"keys(key Enter
wait 0.1
dump startname.txt
key Enter
key Enter
key F10
key Down
key Enter
key Enter 2
text "\"Title:\""
key Enter 2
key y
key Down 2
key Ins
key Down 5
key Enter
key y
wait 0.1
dump inserted.txt
key Down 2
key Del
key y
key Esc
key F2
key Enter
key Enter
key Enter
key Esc
key y
)keys";

// The worked example of the generator plus the Single Box, CR LF lines.
std::string expectedCode() {
    const char* lines[] = {
        "FUNCTION VELKSD()",
        "",
        "LOCAL cCode   := SPACE ( 10 )",
        "LOCAL dDate   := cTod( \"\" )",
        "LOCAL GetList := {}",
        "LOCAL nIndSD  := 0",
        "",
        "   @  2,  5, 10, 60 BOX \"\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA \" COLOR \"W+/B\"",
        "   @  4,  8 SAY \"Name:\"",
        "   @  6,  8 SAY \"Code :\" COLOR \"GR+/B\" ;",
        "            GET cCode ;",
        "            PICTURE \"@!\" ;",
        "            VALID   !Empty(cCode)",
        "   @  7,  8 SAY \"Date :\" ;",
        "            GET dDate",
        "   @  8,  6 SAY Replicate( \"\xC4\", 54 )",
        "   FOR nIndSD :=  2 TO 10",
        "     @ nIndSD, 65 SAY \"\xB3\" COLOR \"W/B\"",
        "   NEXT nIndSD",
        "   READ",
        "   SetColor ( \"W/N\" )",
        "   @ 12,  0, 20, 79 BOX \"         \"",
        "   @ 21,  1, 23, 20 BOX \"\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3 \" COLOR \"R/W\"",
        "",
        "RETURN NIL",
    };
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
}

class DesignerJourney : public test_support::ProgramTest {
protected:
    void SetUp() override {
        const char* source = std::getenv("VELK_SOURCE_DIR");
        if (!source) GTEST_SKIP() << "VELK_SOURCE_DIR is not set";
        expected_ = fs::path(source) / "tests" / "app" / "expected";
        ProgramTest::SetUp();
    }

    int run(const std::string& args) const { return velksd(args).status; }

    // Compares a dump from its third row with the expected one.
    void expectDump(const std::string& dump, const std::string& name) const {
        auto rows = [](const std::string& text) {
            std::istringstream in(text);
            std::vector<std::string> out;
            for (std::string line; std::getline(in, line);) out.push_back(line);
            if (out.size() > 2) out.erase(out.begin(), out.begin() + 2);
            return out;
        };
        const std::string got = get(dump);
        const fs::path file = expected_ / ("journey_" + name);
        const char* rebaseline = std::getenv("VELK_REBASELINE");
        if (rebaseline && std::string(rebaseline) == "1") {
            std::ofstream(file, std::ios::binary) << got;
            return;
        }
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << file << " is missing; run with VELK_REBASELINE=1 to make it";
        const std::string want(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(rows(got), rows(want)) << "screen " << dump << " differs from " << file;
    }

    std::string program_;
    fs::path expected_;
};

TEST_F(DesignerJourney, FromAnEmptyDesignToGeneratedCodeAndBack) {
    put("velksd.ini", "[VELKSD]\r\nDEFAULTFILE=noname\r\n");
    put("build.txt", kBuildScript);
    ASSERT_EQ(run("--headless --script build.txt"), 0) << get("stderr.txt");

    expectDump("saygetform.txt", "saygetform.txt");
    expectDump("design.txt", "design.txt");
    expectDump("browser.txt", "browser.txt");
    expectDump("codename.txt", "codename.txt");

    const std::string design = get("SCREEN.PRF");
    ASSERT_EQ(design.size(), 10u * 479u);
    const std::string code = get("SCREEN.PRG");
    EXPECT_EQ(code, expectedCode());
    ASSERT_EQ(run("generate SCREEN.PRF -o BATCH.PRG"), 0) << get("stderr.txt");
    EXPECT_EQ(get("BATCH.PRG"), code) << "the designer and velksd generate differ";
    EXPECT_NE(get("velksd.ini").find("DEFAULTFILE= SCREEN\r\n"), std::string::npos) << get("velksd.ini");

    put("edit.txt", kEditScript);
    ASSERT_EQ(run("--headless --script edit.txt SCREEN.PRF"), 0) << get("stderr.txt");
    expectDump("startname.txt", "startname.txt");
    expectDump("inserted.txt", "inserted.txt");

    const std::string edited = get("SCREEN.PRF");
    ASSERT_EQ(edited.size(), 10u * 479u) << "the inserted entity was deleted again";
    // Only the Say's text changed: record 2, text field at offset 73.
    EXPECT_EQ(edited.substr(479 + 73, 8), "\"Title:\"");
    EXPECT_EQ(edited.substr(0, 479), design.substr(0, 479));
    EXPECT_EQ(edited.substr(2 * 479), design.substr(2 * 479));
    EXPECT_NE(get("velksd.ini").find("DEFAULTFILE= SCREEN\r\n"), std::string::npos) << get("velksd.ini");
}

}  // namespace
