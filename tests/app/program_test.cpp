// The real program, run as a user runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

using Result = test_support::ProgramResult;

class ProgramTest : public test_support::ProgramTest {
protected:
    void file(const char* name, const std::string& text) const { put(name, text); }
    std::string read(const char* name) const { return get(name); }
    // Runs velksd in the test directory; `env` goes before the command.
    Result run(const std::string& args, const std::string& env = "") const { return velksd(args, env); }
    const fs::path& dir = dir_;
};

TEST_F(ProgramTest, ABadScriptStepStopsBeforeTheProgramStarts) {
    file("s.txt", "# fine\nkey Enter\nkey Entr\n");
    const Result r = run("--headless --script s.txt");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "velksd: s.txt:3: unknown key name 'Entr'\n");
    const Result missing = run("--headless --script nothing.txt");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err.rfind("velksd: nothing.txt: cannot be read", 0), 0u) << missing.err;
}

TEST_F(ProgramTest, BadUsageExitsTwoAndHelpZero) {
    const Result bad = run("--frobnicate");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err.rfind("velksd: unknown option '--frobnicate'\n", 0), 0u) << bad.err;
    const Result render = run("render A.PRF");
    EXPECT_EQ(render.status, 2);
    EXPECT_EQ(render.err.rfind("velksd: render: needs -o FILE, --dump FILE or --ansi FILE\n", 0), 0u) << render.err;
    const Result extra = run("A.PRF B.PRF");
    EXPECT_EQ(extra.status, 2);
    EXPECT_EQ(extra.err.rfind("velksd: unexpected 'B.PRF'\n", 0), 0u) << extra.err;
    const Result misspelt = run("gen CUST.PRF");
    EXPECT_EQ(misspelt.status, 2);
    EXPECT_EQ(misspelt.err.rfind("velksd: unknown command 'gen'\n", 0), 0u) << misspelt.err;
    for (const char* asked : {"--help", "help"}) {
        const Result help = run(asked);
        EXPECT_EQ(help.status, 0) << asked;
        EXPECT_NE(help.out.find("velksd --headless --script FILE [DESIGN]"), std::string::npos) << asked;
    }
    const Result version = run("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("velksd 0.50\n", 0), 0u) << version.out;
}

TEST_F(ProgramTest, WithoutADisplayItPointsToTheHeadlessMode) {
    const Result r = run("", "SDL_VIDEODRIVER=no-such-display");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("velksd: cannot open a window: ", 0), 0u) << r.err;
    EXPECT_TRUE(r.err.ends_with(". Run it headless with --headless --script FILE.\n")) << r.err;
}

TEST_F(ProgramTest, WithNoDisplayAtAllItSaysSoAndEnds) {
    const Result r = run("", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "velksd: cannot open a window (no display); use --headless --script FILE\n");
    EXPECT_FALSE(fs::exists(dir / "velksd.ini"));
}

TEST_F(ProgramTest, TheDesignerEndsOnEscAndYAndAnUnwritableDumpStopsTheRun) {
    file("s.txt", "key Space\nkey Esc\nkey y\ndump after.txt\n");
    EXPECT_EQ(run("--headless --script s.txt").status, 0);
    EXPECT_FALSE(fs::exists(dir / "after.txt")) << "the program ended by itself, before the next step";
    file("s.txt", "dump \"no/such/dir/a.txt\"\n");
    const Result r = run("--headless --script s.txt");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "velksd: cannot write no/such/dir/a.txt: no such file or directory\n");
}

}  // namespace

namespace {

// One 479-byte design record of a Say at row 1, column 2.
std::string sayRecord(const std::string& text) {
    std::string r = "6 1 2-1-1";
    r += std::string(64, ' ');                                 // colour
    r += text + std::string(120 - text.size(), ' ');           // text
    r += std::string(20 + 1 + 20 + 120 + 120, ' ') + "    0";  // the Get fields and size
    return r;
}

TEST_F(ProgramTest, ListPrintsOneUtf8LinePerEntityEvenWithControlBytes) {
    file("SCREEN.PRF", sayRecord("\"A\" + Chr(10) + \"\xC4\"") + sayRecord("\"Next\""));
    const Result r = run("list screen.prf");
    EXPECT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);) got.push_back(line);
    ASSERT_EQ(got.size(), 2u) << r.out;
    EXPECT_NE(got[0].find("A\u25D9\u2500"), std::string::npos) << got[0];  // LF and the line glyph
    EXPECT_NE(got[1].find("Next"), std::string::npos) << got[1];
}

TEST_F(ProgramTest, ImportReportsSkipsInUtf8AndExitsByOutcome) {
    file("SCREEN.PRG",
         "FUNCTION Screen()\r\n   @ 1, 2 SAY \"Name\"\r\n   @ 2, 2 SAY \"\xC4\" PROMPT\r\nRETURN NIL\r\n");
    const Result r = run("import SCREEN.PRG");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              "SCREEN.PRG:1: changed: the design generates FUNCTION VELKSD(), not FUNCTION Screen()\n"
              "SCREEN.PRG:3: skipped: @ 2, 2 SAY \"\u2500\" PROMPT\n"
              "velksd: SCREEN.PRF: imported 1 entity, skipped 1 statement, noted 1 change\n");
    EXPECT_EQ(read("SCREEN.PRF").size(), 479u);

    const Result strict = run("import SCREEN.PRG --strict -o OTHER.PRF");
    EXPECT_EQ(strict.status, 1);
    EXPECT_FALSE(fs::exists(dir / "OTHER.PRF"));
    EXPECT_EQ(run("import NONE.PRG").status, 1);
    const Result usage = run("import");
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.err.rfind("velksd: import: missing SOURCE\n", 0), 0u) << usage.err;
    EXPECT_EQ(run("import A.PRG B.PRG").status, 2);
    EXPECT_EQ(run("list A.PRF --strict").status, 2);
}

}  // namespace

namespace {

// The recovery cycle in a headless run that asks for it: unsaved work is
// written beside the design after a few idle seconds, offered at the next
// start, kept aside on N, taken on Y and removed by a save.
TEST_F(ProgramTest, RecoveryKeepsUnsavedWorkUntilItIsSaved) {
    const fs::path recovery = dir / ".noname.PRF.velksd-recovery";
    // The welcome box closed, a Say "Hi" added at 0,0, four idle seconds; the
    // script ends there as a killed process would.
    file("add.keys",
         "key Enter\nkey Enter\nkey Down 5\nkey Enter\nkey Enter 2\ntext \"\\\"Hi\\\"\"\n"
         "key Ctrl+W\nkey y\nwait 4\nstop\n");
    ASSERT_EQ(run("--headless --script add.keys").status, 0);
    EXPECT_FALSE(fs::exists(recovery)) << "a headless run keeps none unless asked";
    ASSERT_EQ(run("--headless --recovery --script add.keys").status, 0);
    ASSERT_TRUE(fs::exists(recovery));
    EXPECT_EQ(run("list .noname.PRF.velksd-recovery").out.substr(0, 4), "Say ");

    // N: the file is renamed aside, not offered again, not lost.
    file("decline.keys", "key Enter\nanswer \"A recovered design of noname.PRF from \" n\nkey Enter\nkey Esc\nkey y\n");
    const Result declined = run("--headless --recovery --script decline.keys");
    EXPECT_EQ(declined.status, 0) << declined.err;
    EXPECT_FALSE(fs::exists(recovery));
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        aside += entry.path().filename().string().rfind(".noname.PRF.velksd-recovery-", 0) == 0;
    EXPECT_EQ(aside, 1);

    // Y: the Say comes back; saved as KEPT.PRF, the recovery file goes.
    ASSERT_EQ(run("--headless --recovery --script add.keys").status, 0);
    ASSERT_TRUE(fs::exists(recovery));
    file("accept.keys",
         "key Enter\nanswer \"A recovered design of noname.PRF from \" y\nkey F2\nkey Enter\nwait 0.1\n"
         "text \"KEPT.PRF\"\nkey Enter\nkey Enter\nkey Esc\nkey y\n");
    const Result accepted = run("--headless --recovery --script accept.keys");
    EXPECT_EQ(accepted.status, 0) << accepted.err;
    EXPECT_FALSE(fs::exists(recovery));
    EXPECT_EQ(run("list KEPT.PRF").out.substr(0, 4), "Say ");
}

TEST_F(ProgramTest, AScriptThatEndsWhileSomethingWaitsSaysWhat) {
    file("s.keys", "key Enter\nkey F2\n");
    const Result r = run("--headless --script s.keys");
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "velksd: s.keys: ended while \"File\" was waiting\n");
}

}  // namespace

namespace {

class ExampleScripts : public ProgramTest {
protected:
    void SetUp() override {
        const char* source = std::getenv("VELK_SOURCE_DIR");
        if (!source) GTEST_SKIP() << "VELK_SOURCE_DIR is not set";
        ProgramTest::SetUp();
        fs::copy(fs::path(source) / "examples", dir, fs::copy_options::recursive);
    }
    // Every file of the directory but the program's own output streams.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> out;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name != "stdout.txt" && name != "stderr.txt") out[name] = get(name);
        }
        return out;
    }
};

// The README's scripts, each run twice in a row: both runs end where they
// mean to and leave the same files (the second meets the files of the first
// and answers "exists. Replace it?").
TEST_F(ExampleScripts, GiveTheSameFilesOnEveryRun) {
    for (const char* args : {"--headless --script screen.keys", "--headless --script mouse.keys",
                             "--headless --script customer.keys", "run CUSTOMER.PRF --headless --script run.keys"}) {
        const Result first = run(args);
        ASSERT_EQ(first.status, 0) << args << ": " << first.err;
        const auto after = files();
        const Result second = run(args);
        EXPECT_EQ(second.status, 0) << args << ": " << second.err;
        EXPECT_EQ(second.out, first.out) << args;
        EXPECT_TRUE(files() == after) << args << ": the second run left other files";
    }
    EXPECT_EQ(files().count("SCREEN.PRG"), 1u);
    EXPECT_EQ(files().count("MOUSE.PRG"), 1u);
}

}  // namespace
