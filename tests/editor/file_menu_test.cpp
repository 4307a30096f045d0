// The File menu: the name offered and entered, Esc, the design name kept
// afterwards, the flashing menu at start-up and the code window.
#include "editor/file_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "designio/designfile.h"
#include "designio/entity.h"
#include "editor/change.h"
#include "editor_rig.h"
#include "platform/ini.h"
#include "platform/screen.h"
#include "platform/strings.h"
#include "support/scratch_dir.h"

namespace {

using editor::Editor;
using editor::testing::Rig;

// Each run builds a fresh Rig in the same scratch directory, so files written by an earlier run in
// one test stay on disk while the editor starts over. Tests that need a file to be absent remove
// it first.
class FileMenu : public test_support::ScratchDirTest {
protected:
    // A started editor with a one-entity design named `name`, then `body`.
    Rig& run(const std::string& script, const std::string& name, const std::function<void(Editor&)>& body) {
        // Resetting rig_ destroys the previous Rig, so a Rig& returned by an earlier call must not
        // be used after the next call. The tests read `no` only before running `yes`.
        rig_ = std::make_unique<Rig>(dir_, script);
        // The snapshots are cleared per run. Without this, before_ and after_ would keep growing
        // across runs in a loop and the equality checks would compare the wrong rows.
        before_.clear();
        after_.clear();
        rig_->run([&] {
            rig_->start();
            // Called before body so every wait the script reaches is recorded. Each recorded wait
            // keeps the screen and the cursor position, and the tests read them by index from 0.
            rig_->watchWaits();
            rig_->ed.state.cFileName = name;
            // Queue positions start at 1, so this Say is at(1). Later entities appended by body
            // come after it, and error messages count it as entity 1.
            rig_->ed.state.aQueue.append(designio::makeSay(1, 2, "\"Hi\"", "Hi", ""));
            // The saved records equal this single Say, so the design counts as unchanged until
            // body appends to it. That is why Load and New drop it without asking unless a test
            // adds an entity.
            rig_->ed.state.known.savedRecords = designio::encodeRecord(rig_->ed.state.aQueue.at(1));
            // Rows 0 to 29, thirty in all, are taken before and after body so tests can prove that
            // menus, boxes and windows put the screen back exactly.
            for (int r = 0; r <= 29; ++r) before_.push_back(rig_->row(r));
            body(rig_->ed);
            for (int r = 0; r <= 29; ++r) after_.push_back(rig_->row(r));
        });
        return *rig_;
    }
    // cFileName is optional, and "(none)" stands in when it holds nothing, so a failed comparison
    // prints a readable value instead of failing on value().
    std::string fileName() const { return rig_->ed.state.cFileName.value_or("(none)"); }
    // Lists every entry of the scratch directory, directories included (DIR.PRF in
    // FailuresSayWhy). The list is sorted, so comparing it with an expected vector does not depend
    // on the order the directory iterator yields.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::unique_ptr<Rig> rig_;
    std::vector<std::string> before_, after_;
};

// The three scripts are: Esc at the list itself; Enter on Save, a typed name, then Esc in the name
// field; and Down 2 to Generate Code, Enter, then Esc. After each, the name, the directory, the
// screen and the message stack must be as before.
TEST_F(FileMenu, EscInTheListOrInTheNameFieldChangesNothing) {
    const char* scripts[] = {"key Esc\n", "key Enter\ntext \"OTHER.PRF\"\nkey Esc\n",
                             "key Down 2\nkey Enter\nkey Esc\n"};
    for (const char* script : scripts) {
        // run is called once per script, so each script gets a new editor and the checks below see
        // only that script's effects.
        run(script, "noname", [](Editor& ed) { editor::FILEOPT(ed, 0); });
        EXPECT_EQ(fileName(), "noname") << script;
        EXPECT_TRUE(files().empty()) << script;
        EXPECT_EQ(after_, before_) << script;
        EXPECT_EQ(rig_->ed.state.aMsgStack.size(), 0u) << script;
    }
}

// Enter takes the first item, Save. The wait records the name field, the first Enter accepts the
// offer and the second closes the result box.
TEST_F(FileMenu, SaveOffersTheDesignNameWithItsExtensionInUpperCase) {
    Rig& rig = run("key Enter\nwait 11\nkey Enter\nkey Enter\n", "noname", [](Editor& ed) { editor::FILEOPT(ed, 0); });
    ASSERT_FALSE(rig.waits.empty());
    const Rig::Seen& field = rig.waits.front();
    // The field on row 12 starts at column 29 and is 35 wide. "noname" is offered there as
    // "NONAME.PRF", padded with blanks to the field width.
    EXPECT_EQ(Rig::rowOf(field.screen, 12).substr(29, 35), platform::padr("NONAME.PRF", 35));
    // The cursor waits at the field's first column, the same 12,29 where the offered text begins.
    EXPECT_EQ(std::make_pair(field.row, field.col), std::make_pair(12, 29));
    EXPECT_EQ(Rig::rowOf(field.screen, 29).substr(0, 20), " Enter the filename ");
    // The file on disk is "noname.PRF": an unchanged offer keeps the design name's own case and
    // adds the extension in upper case, not the upper-cased text the field showed.
    EXPECT_EQ(files(), std::vector<std::string>{"noname.PRF"}) << "an unchanged offer is used as it stands";
    // Saving does not put the extension into cFileName; it stays "noname".
    EXPECT_EQ(fileName(), "noname");
}

// Ctrl+Y empties the field and Enter on the blank name is refused, so the form stays open and
// takes "A.PRF". The next Enter saves and the last closes the result. The design name becomes "A",
// cut at the dot.
TEST_F(FileMenu, ABlankNameIsRefused) {
    run("key Enter\nkey Ctrl+Y\nkey Enter\ntext \"A.PRF\"\nkey Enter\nkey Enter\n", "noname",
        [](Editor& ed) { editor::FILEOPT(ed, 0); });
    EXPECT_EQ(files(), std::vector<std::string>{"A.PRF"});
    EXPECT_EQ(fileName(), "A");
}

// One case of the name entered into the Save field: the text the script types, the cFileName
// expected afterwards, and row 2 of the screen from column 1.
struct NameCase {
    const char* typed;  // as the key script writes it
    std::string cFileName;
    std::string shown;  // row 2 from column 1
};

TEST_F(FileMenu, TheDesignNameIsTheEnteredNameUpToItsFirstDot) {
    // Worked cuts: "SCREEN.PRF" gives "SCREEN". "SCREEN" has no dot, so the whole 80-wide field
    // content is kept. The path is cut at its first dot, inside "V1.0", giving "C:\V1". Each shown
    // string is 36 characters, so row 2 is checked to the same width whatever the name's length.
    const NameCase cases[] = {
        {"SCREEN.PRF", "SCREEN", "File: SCREEN" + std::string(24, ' ')},
        {"SCREEN", platform::padr("SCREEN", 80), "File: SCREEN" + std::string(24, ' ')},
        {"C:\\\\V1.0\\\\SCREEN.PRF", "C:\\V1", "File: C:\\V1" + std::string(25, ' ')},
    };
    for (const NameCase& c : cases) {
        // Enter chooses Save, Ctrl+Y clears the offer, the name is typed, Enter saves, the wait
        // records the result box and Enter closes it. Backslashes are doubled once more for the
        // script's quoted text, so the field receives single ones.
        run(std::string("key Enter\nkey Ctrl+Y\ntext \"") + c.typed + "\"\nkey Enter\nwait 11\nkey Enter\n", "noname",
            [](Editor& ed) { editor::FILEOPT(ed, 0); });
        EXPECT_EQ(fileName(), c.cFileName) << c.typed;
        EXPECT_EQ(after_.at(2).substr(1, c.shown.size()), c.shown) << c.typed;
    }
    // The directory does not exist: the save failed, and said so.
    ASSERT_FALSE(rig_->waits.empty());
    EXPECT_NE(Rig::rowOf(rig_->waits.front().screen, 21).find("An error ocurred saving the file"), std::string::npos);
}

// An 80-character design name is offered with nothing added: the first 35 columns of the field are
// SCREEN and blanks. Esc then leaves without saving.
TEST_F(FileMenu, AnEightyCharacterNameIsOfferedWithoutExtension) {
    Rig& rig =
        run("key Enter\nwait 11\nkey Esc\n", platform::padr("SCREEN", 80), [](Editor& ed) { editor::FILEOPT(ed, 0); });
    ASSERT_FALSE(rig.waits.empty());
    EXPECT_EQ(Rig::rowOf(rig.waits.front().screen, 12).substr(29, 35), platform::padr("SCREEN", 35));
}

// The file holds two encoded Read records, so a successful load shows up as a queue of 2 in place
// of the single Say that run set up.
TEST_F(FileMenu, AtStartUpTheMenuFlashesAndEnterLoads) {
    std::vector<designio::Entity> design = {designio::makeRead(), designio::makeRead()};
    {
        std::string bytes;
        for (const auto& e : design) bytes += designio::encodeRecord(e);
        put("SCREEN.PRF", bytes);
    }
    // Called with 2 and a file name, the menu comes up with that name. The first wait sees it,
    // Enter loads, the second wait records the result box and the last Enter closes it.
    Rig& rig = run("wait 11\nkey Enter\nwait 11\nkey Enter\n", "noname",
                   [](Editor& ed) { editor::FILEOPT(ed, 2, "SCREEN.PRF"); });
    ASSERT_GE(rig.waits.size(), 2u);
    const Rig::Seen& field = rig.waits.front();
    // The 35 columns from 15 are "File Load" (9), five blanks and "SCREEN.PRF" (10), which makes
    // 24, followed by 11 blanks.
    EXPECT_EQ(Rig::rowOf(field.screen, 13).substr(15, 35), "File Load     SCREEN.PRF" + std::string(11, ' '));
    // The cursor stands at column 29, where the file name begins: 15 + 9 + 5.
    EXPECT_EQ(std::make_pair(field.row, field.col), std::make_pair(13, 29));
    EXPECT_NE(Rig::rowOf(rig.waits[1].screen, 21).find("The file has been loaded"), std::string::npos);
    EXPECT_EQ(rig.ed.state.aQueue.size(), 2u);
    EXPECT_EQ(fileName(), "SCREEN");
}

// The file exists and holds a Read, but Esc at the start-up menu loads nothing. The queue keeps
// run's Say, the name stays "noname" and the screen is restored.
TEST_F(FileMenu, AtStartUpEscKeepsTheDesign) {
    put("SCREEN.PRF", designio::encodeRecord(designio::makeRead()));
    Rig& rig = run("wait 11\nkey Esc\n", "noname", [](Editor& ed) { editor::FILEOPT(ed, 2, "SCREEN.PRF"); });
    ASSERT_EQ(rig.ed.state.aQueue.size(), 1u);
    EXPECT_EQ(rig.ed.state.aQueue.at(1).nKind, designio::EntityKind::Say);
    EXPECT_EQ(fileName(), "noname");
    EXPECT_EQ(after_, before_);
}

TEST_F(FileMenu, PseudoGenerateShowsTheCodeWithoutWritingAFile) {
    // Down 3 reaches PseudoGenerate. The first wait is the "generated" box and Enter closes it.
    // The second wait is the code window, and Esc leaves it.
    Rig& rig = run("key Down 3\nkey Enter\nwait 11\nkey Enter\nwait 11\nkey Esc\n", "noname",
                   [](Editor& ed) { editor::FILEOPT(ed, 0); });
    ASSERT_GE(rig.waits.size(), 2u);
    EXPECT_NE(Rig::rowOf(rig.waits[0].screen, 21).find("The code has been generated"), std::string::npos);
    const host::ScreenText& code = rig.waits[1].screen;
    // The code window's text starts at column 6. Row 6 holds the function line, and row 8 holds
    // the line for run's Say at 1,2.
    EXPECT_EQ(Rig::rowOf(code, 6).substr(6, 17), "FUNCTION VELKSD()");
    EXPECT_EQ(Rig::rowOf(code, 8).substr(6, 20), "   @  1,  2 SAY \"Hi\"");
    EXPECT_EQ(Rig::rowOf(code, 27).substr(4, 10), std::string(10, ' ')) << "the window ends on row 26";
    // No file was written and the name is unchanged: PseudoGenerate only shows the code.
    EXPECT_TRUE(files().empty());
    EXPECT_EQ(fileName(), "noname");
    EXPECT_EQ(after_, before_) << "the code window and the menu put the screen back";
}

TEST_F(FileMenu, TheCodeWindowScrollsOnTheFirstDown) {
    // The script adds a wait after one Down, so waits[1] is the window before scrolling and
    // waits[2] the window after it.
    Rig& rig = run("key Down 3\nkey Enter\nwait 11\nkey Enter\nwait 11\nkey Down\nwait 11\nkey Esc\n", "noname",
                   [](Editor& ed) {
                       // Adds Says at rows 2 to 30, making 30 Says in all, so the generated code
                       // is longer than the window and can scroll.
                       for (int i = 2; i <= 30; ++i)
                           ed.state.aQueue.append(designio::makeSay(i, 2, "\"Hi\"", "Hi", ""));
                       editor::FILEOPT(ed, 0);
                   });
    ASSERT_GE(rig.waits.size(), 3u);
    const host::ScreenText& before = rig.waits[1].screen;
    const host::ScreenText& after = rig.waits[2].screen;
    EXPECT_EQ(Rig::rowOf(before, 6).substr(6, 17), "FUNCTION VELKSD()");
    // Rows 6 and 7 must differ, or the check below would pass even if nothing moved.
    EXPECT_NE(Rig::rowOf(before, 7), Rig::rowOf(before, 6));
    EXPECT_EQ(Rig::rowOf(after, 6), Rig::rowOf(before, 7)) << "the text one row up after one Down";
}

TEST_F(FileMenu, GenerateCodeAsksFirstWhenTheDesignHasErrors) {
    // Every run of this test uses the same design: run's Say plus this Say/Get, whose blank name
    // and blank type make the two errors counted in the question.
    const auto withErrors = [](Editor& ed) {
        // A blank name and a blank type: two errors.
        ed.state.aQueue.append(designio::makeSayGet(3, 2, "\"A\"", "A", "", platform::padr("", 20), " ",
                                                    platform::padr("", 20), platform::padr("", 120),
                                                    platform::padr("", 120), 0));
        editor::FILEOPT(ed, 0);
    };
    // Down 2 reaches Generate Code. Enter chooses it, Enter accepts the offered name, the wait
    // records the question and "n" declines. Nothing is written and the screen is restored.
    Rig& no = run("key Down 2\nkey Enter\nkey Enter\nwait 11\ntext \"n\"\n", "noname", withErrors);
    ASSERT_FALSE(no.waits.empty());
    EXPECT_NE(Rig::rowOf(no.waits[0].screen, 21).find("The design has 2 errors. Generate the code anyway? (Y/N)"),
              std::string::npos)
        << Rig::rowOf(no.waits[0].screen, 21);
    EXPECT_TRUE(files().empty());
    EXPECT_EQ(fileName(), "noname");
    EXPECT_EQ(after_, before_);

    // With "y", the second wait is the result box and noname.PRG is written beside nothing else.
    Rig& yes = run("key Down 2\nkey Enter\nkey Enter\nwait 11\ntext \"y\"\nwait 11\nkey Enter\n", "noname", withErrors);
    ASSERT_GE(yes.waits.size(), 2u);
    EXPECT_NE(Rig::rowOf(yes.waits[1].screen, 21).find("The code has been generated"), std::string::npos);
    EXPECT_EQ(files(), std::vector<std::string>{"noname.PRG"});

    // Without errors nothing is asked: the first box is the result.
    std::filesystem::remove(dir_ / "noname.PRG");
    // Here only run's Say is in the queue, so Generate Code asks nothing and the first box after
    // the name is the result.
    Rig& clean = run("key Down 2\nkey Enter\nkey Enter\nwait 11\nkey Enter\n", "noname",
                     [](Editor& ed) { editor::FILEOPT(ed, 0); });
    ASSERT_FALSE(clean.waits.empty());
    EXPECT_NE(Rig::rowOf(clean.waits[0].screen, 21).find("The code has been generated"), std::string::npos);
}

// Generate Code writes the encoding and line ends of the settings; the code
// window shows the same code as characters.
TEST_F(FileMenu, GenerateCodeFollowsEncodingAndLineEndAndTheWindowShowsCharacters) {
    // Settings text with ENCODING=UTF8 and LINEEND=LF under its section, parsed into hIni. A
    // horizontal line at row 2 from column 0 to 1 is appended, so its Replicate count is 2.
    const auto utf8Lf = [](Editor& ed) {
        ed.state.hIni = platform::iniparse("[VELKSD]\r\nENCODING=UTF8\r\nLINEEND=LF\r\n", "VELKSD");
        ed.state.aQueue.append(designio::makeHorizontalLine(2, 0, 1, ""));
    };
    run("key Down 2\nkey Enter\nkey Enter\nwait 11\nkey Enter\n", "noname", [&](Editor& ed) {
        utf8Lf(ed);
        editor::FILEOPT(ed, 0);
    });
    // get reads the generated file back from the scratch directory. The line must end in a bare
    // "\n", and no "\r" may appear anywhere.
    const std::string code = get("noname.PRG");
    EXPECT_NE(code.find("   @  2,  0 SAY Replicate( \"\u2500\",  2 )\n"), std::string::npos) << code;
    EXPECT_EQ(code.find('\r'), std::string::npos);

    // Down 3 runs PseudoGenerate with the same settings and line. The second wait is the code
    // window.
    Rig& rig = run("key Down 3\nkey Enter\nwait 11\nkey Enter\nwait 11\nkey Esc\n", "noname", [&](Editor& ed) {
        utf8Lf(ed);
        editor::FILEOPT(ed, 0);
    });
    ASSERT_GE(rig.waits.size(), 2u);
    // The line is entity 2, after run's Say, so it stands on row 9, one below the Say's row 8. The
    // window shows it with the single byte the screen draws rather than the multi-byte form
    // written to the file.
    EXPECT_EQ(Rig::rowOf(rig.waits[1].screen, 9).substr(6, 36), "   @  2,  0 SAY Replicate( \"\xC4\",  2 )");
}

// The question on row 21 of the first box the user saw after the name.
std::string question(const Rig& rig, size_t wait) {
    // Gives row 21 of the wait at that index, or "(no wait)" when there are fewer waits, so the
    // callers' find() fails with a readable message instead of reading out of range.
    return wait < rig.waits.size() ? Rig::rowOf(rig.waits[wait].screen, 21) : std::string("(no wait)");
}

TEST_F(FileMenu, SaveAndGenerateAskBeforeReplacingAFileThisRunDidNotWrite) {
    // One encoded Read record stands for a file this run did not write. Each case checks that it
    // survives N and is replaced after Y.
    const std::string old = designio::encodeRecord(designio::makeRead());
    struct Case {
        int item;
        const char* name;
    } cases[] = {{editor::kFileSave, "SCREEN.PRF"}, {editor::kGenerateCode, "CUSTEDIT.PRG"}};
    // Each case is Save or Generate Code called with that item and name. Wait 0 is the menu, Enter
    // confirms, and wait 1 is the question.
    for (const Case& c : cases) {
        put(c.name, old);
        // N: nothing written, nothing changed.
        Rig& no = run("wait 11\nkey Enter\nwait 11\nkey n\n", "noname",
                      [&](Editor& ed) { editor::FILEOPT(ed, c.item, c.name); });
        EXPECT_NE(question(no, 1).find(std::string(c.name) + " exists. Replace it? (Y/N)"), std::string::npos)
            << question(no, 1);
        EXPECT_EQ(get(c.name), old);
        EXPECT_EQ(fileName(), "noname");
        EXPECT_EQ(after_, before_);

        // Y writes it; the next write of the same file in this run asks no more.
        Rig& yes = run("wait 11\nkey Enter\nkey y\nwait 11\nkey Enter\nwait 11\nkey Enter\nwait 11\nkey Enter\n",
                       "noname", [&](Editor& ed) {
                           editor::FILEOPT(ed, c.item, c.name);
                           // The second call writes the same file again within the same run; the
                           // test expects no question this time.
                           editor::FILEOPT(ed, c.item, c.name);
                       });
        EXPECT_NE(get(c.name), old);
        ASSERT_EQ(yes.waits.size(), 4u) << c.name;
        EXPECT_EQ(question(yes, 3).find("Replace"), std::string::npos) << question(yes, 3);
    }
}

TEST_F(FileMenu, SaveAndGenerateAskWhenTheFileChangedOnDiskSinceThisRunWroteIt) {
    struct Case {
        int item;
        const char* name;
    } cases[] = {{editor::kFileSave, "SCREEN.PRF"}, {editor::kGenerateCode, "SCREEN.PRG"}};
    // Another encoded Read stands for bytes written by some other program between the two calls.
    const std::string other = designio::encodeRecord(designio::makeRead());
    for (const Case& c : cases) {
        // The file is removed so the first call writes a new file without asking.
        std::filesystem::remove(dir_ / c.name);
        // Written, then rewritten in place by another program: asked; N keeps it.
        Rig& changed = run("wait 11\nkey Enter\nwait 11\nkey Enter\nwait 11\nkey Enter\nwait 11\nkey n\n", "noname",
                           [&](Editor& ed) {
                               editor::FILEOPT(ed, c.item, c.name);
                               // put rewrites the file with other bytes between the two calls, in
                               // the same run.
                               put(c.name, other);
                               editor::FILEOPT(ed, c.item, c.name);
                           });
        // Waits 0 and 1 are the first call's menu and result, and wait 2 is the second menu. Wait
        // 3 holds the question, and "n" leaves the other program's bytes in place.
        EXPECT_NE(question(changed, 3)
                      .find(std::string(c.name) + " has changed on disk since it was loaded. Replace it? (Y/N)"),
                  std::string::npos)
            << question(changed, 3);
        EXPECT_EQ(get(c.name), other);

        // Only touched, the same bytes: not asked.
        std::filesystem::remove(dir_ / c.name);
        Rig& touched = run("wait 11\nkey Enter\nwait 11\nkey Enter\nwait 11\nkey Enter\nwait 11\nkey Enter\n", "noname",
                           [&](Editor& ed) {
                               editor::FILEOPT(ed, c.item, c.name);
                               const std::filesystem::path file = dir_ / c.name;
                               // The modification time moves an hour on while the bytes stay the
                               // same. The fourth wait must then hold no Replace, so a newer time
                               // alone does not bring the question.
                               std::filesystem::last_write_time(
                                   file, std::filesystem::last_write_time(file) + std::chrono::hours(1));
                               editor::FILEOPT(ed, c.item, c.name);
                           });
        EXPECT_EQ(question(touched, 3).find("Replace"), std::string::npos) << question(touched, 3);
    }
}

TEST_F(FileMenu, ATypedNameKeepsItsCharactersAndAHardLinkKeepsTheOldBytes) {
    // "ÄRGER.PRF" as the name field holds it: code page 437.
    run("wait 11\nkey Enter\nwait 11\nkey Enter\n", "noname",
        [](Editor& ed) { editor::FILEOPT(ed, editor::kFileSave, "\x8eRGER.PRF"); });
    // The file on disk is named with bytes different from the name the field held. cFileName keeps
    // the field's form, cut at the dot.
    EXPECT_EQ(files(), std::vector<std::string>{"\xC3\x84RGER.PRF"});
    EXPECT_EQ(fileName(), "\x8eRGER");

    const std::string old = designio::encodeRecord(designio::makeRead());
    put("SCREEN.PRF", old);
    // OTHER.PRF is a second hard link to the same bytes as SCREEN.PRF, which this run did not
    // write. "y" answers the Replace question.
    std::filesystem::create_hard_link(dir_ / "SCREEN.PRF", dir_ / "OTHER.PRF");
    Rig& rig = run("wait 11\nkey Enter\nwait 11\nkey y\nwait 11\nkey Enter\n", "noname",
                   [](Editor& ed) { editor::FILEOPT(ed, editor::kFileSave, "SCREEN.PRF"); });
    // Wait 2 is the result box, which counts one other hard link still holding the old bytes.
    EXPECT_NE(question(rig, 2).find("The file has been saved; 1 other hard link keeps the old bytes"),
              std::string::npos)
        << question(rig, 2);
    // OTHER.PRF keeps the old bytes while SCREEN.PRF changes, so the save puts new bytes under the
    // name instead of rewriting the shared data in place.
    EXPECT_EQ(get("OTHER.PRF"), old);
    EXPECT_NE(get("SCREEN.PRF"), old);
}

TEST_F(FileMenu, TheSettingsAndTheHeaderFileAreNeverWrittenOver) {
    // The files on disk are lower case while the cases give the names in upper case. The refusal
    // and the unchanged contents must hold anyway.
    put("velksd.ini", "[VELKSD]\r\n");
    put("cab.txt", "* header\r\n");
    const std::pair<int, const char*> cases[] = {{editor::kFileSave, "VELKSD.INI"}, {editor::kGenerateCode, "CAB.TXT"}};
    for (const auto& [item, name] : cases) {
        Rig& rig = run("wait 11\nkey Enter\nwait 11\nkey Enter\n", "noname",
                       [&](Editor& ed) { editor::FILEOPT(ed, item, name); });
        // Wait 1 holds the refusal, "<name> is the ...". Both files must still hold exactly what
        // was put there.
        EXPECT_NE(question(rig, 1).find(std::string(name) + " is the "), std::string::npos) << question(rig, 1);
        EXPECT_EQ(get("velksd.ini"), "[VELKSD]\r\n");
        EXPECT_EQ(get("cab.txt"), "* header\r\n");
    }
}

TEST_F(FileMenu, NoCodeForATextThatWouldAddALineOfItsOwn) {
    // Generate Code, then PseudoGenerate: the first box is the refusal.
    for (const char* script :
         {"key Down 2\nkey Enter\nkey Enter\nwait 11\nkey Enter\n", "key Down 3\nkey Enter\nwait 11\nkey Enter\n"}) {
        Rig& rig = run(script, "noname", [&](Editor& ed) {
            // Entity 2, after run's Say, is a Say at 3,2 whose text holds CR LF and a further
            // line.
            ed.state.aQueue.append(designio::makeSay(3, 2, "\"a\"\r\nRUN x", "a", ""));
            editor::FILEOPT(ed, 0);
        });
        EXPECT_NE(question(rig, 0).find("No code: entity 2 Say 3,2 holds a line end or control byte"),
                  std::string::npos)
            << question(rig, 0);
        EXPECT_TRUE(files().empty());
        // cPseudoCode holds nothing after the refusal, and no file is written.
        EXPECT_FALSE(rig.ed.state.cPseudoCode);
    }
}

TEST_F(FileMenu, LoadAsksBeforeDroppingChangesThatAreNotSaved) {
    put("SCREEN.PRF", designio::encodeRecord(designio::makeRead()));
    // Appending a Read makes the design differ from the saved records that run set up. Wait 1 is
    // the question, and "n" keeps the design.
    Rig& rig = run("wait 11\nkey Enter\nwait 11\nkey n\n", "noname", [](Editor& ed) {
        ed.state.aQueue.append(designio::makeRead());
        editor::FILEOPT(ed, 2, "SCREEN.PRF");
    });
    // The question begins at column 3 of row 21; 74 columns of it are compared, ending with one
    // blank.
    EXPECT_EQ(question(rig, 1).substr(3, 74),
              "The design has changed since it was saved. Leave it without saving? (Y/N) ");
    EXPECT_EQ(rig.ed.state.aQueue.size(), 2u) << "the design is kept";
    EXPECT_EQ(fileName(), "noname");

    // Unchanged (as loaded or saved), the design is dropped without a question.
    Rig& again = run("wait 11\nkey Enter\nwait 11\nkey Enter\n", "noname",
                     [](Editor& ed) { editor::FILEOPT(ed, 2, "SCREEN.PRF"); });
    EXPECT_NE(question(again, 1).find("The file has been loaded"), std::string::npos) << question(again, 1);
    EXPECT_EQ(again.ed.state.aQueue.size(), 1u);
}

TEST_F(FileMenu, FileNewAsksAsLoadDoesAndStartsAnEmptyDesign) {
    // made starts true, so EXPECT_FALSE below proves NEWDESIGN actually returned false.
    bool made = true;
    // The appended Read makes the design changed. Wait 0 is the question, and "n" keeps the design
    // and its name "SCREEN".
    Rig& kept = run("wait 11\nkey n\n", "SCREEN", [&](Editor& ed) {
        ed.state.aQueue.append(designio::makeRead());
        made = editor::NEWDESIGN(ed);
    });
    EXPECT_FALSE(made);
    EXPECT_EQ(question(kept, 0).substr(3, 74),
              "The design has changed since it was saved. Leave it without saving? (Y/N) ");
    EXPECT_EQ(kept.ed.state.aQueue.size(), 2u) << "the design is kept";
    EXPECT_EQ(fileName(), "SCREEN");

    // "y" at once: the question is answered without being recorded as a wait.
    Rig& left = run("key y\n", "SCREEN", [&](Editor& ed) {
        ed.state.aQueue.append(designio::makeRead());
        // An entry is recorded before NEWDESIGN. The undo check below must return false
        // afterwards.
        editor::recordChange(ed, designio::EntityQueue());
        made = editor::NEWDESIGN(ed);
    });
    EXPECT_TRUE(made);
    EXPECT_EQ(left.ed.state.aQueue.size(), 0u);
    // A new design takes the name "noname", the header on row 2 shows it, and it counts as
    // unchanged.
    EXPECT_EQ(fileName(), "noname");
    EXPECT_FALSE(editor::designChanged(left.ed));
    EXPECT_EQ(after_[2].substr(0, 14), " File: noname ");
    EXPECT_FALSE(left.ed.history().undo(left.ed.state.aQueue)) << "a fresh history";

    // Unchanged, the design goes without a question; no file is touched.
    const std::vector<std::string> filesBefore = files();
    // An empty script: an unchanged design is replaced without any wait, and the directory listing
    // stays the same.
    Rig& clean = run("", "SCREEN", [&](Editor& ed) { made = editor::NEWDESIGN(ed); });
    EXPECT_TRUE(made);
    EXPECT_TRUE(clean.waits.empty());
    EXPECT_EQ(clean.ed.state.aQueue.size(), 0u);
    EXPECT_EQ(files(), filesBefore);
}

TEST_F(FileMenu, FailuresSayWhy) {
    // NOTES.TXT's size is not a whole number of records. DIR.PRF is a directory, so writing code
    // under that name fails.
    put("NOTES.TXT", "not a design at all\r\n");
    std::filesystem::create_directory(dir_ / "DIR.PRF");
    struct Case {
        int item;
        const char* name;
        std::string message;
    } cases[] = {
        {editor::kFileLoad, "NOTES.TXT", "NOTES.TXT is not a design file: its size is not a whole number of records"},
        {editor::kFileLoad, "NONE.PRF", "An error ocurred loading the file: no such file"},
        {editor::kFileSave, "NODIR\\A.PRF", "An error ocurred saving the file: no such directory"},
        {editor::kGenerateCode, "DIR.PRF", "An error ocurred saving the file: not a regular file: a directory"},
    };
    for (const Case& c : cases) {
        // Wait 0 is the menu, Enter acts, wait 1 holds the message, and Enter closes it. In every
        // case the queue keeps run's single Say.
        Rig& rig = run("wait 11\nkey Enter\nwait 11\nkey Enter\n", "noname",
                       [&](Editor& ed) { editor::FILEOPT(ed, c.item, c.name); });
        EXPECT_NE(question(rig, 1).find(c.message), std::string::npos) << question(rig, 1);
        EXPECT_EQ(rig.ed.state.aQueue.size(), 1u);
        if (c.item == editor::kFileLoad) {
            // A failed load leaves the design's name and the header as they were.
            EXPECT_EQ(fileName(), "noname") << c.name;
            EXPECT_EQ(after_.at(2), before_.at(2)) << c.name;
        }
    }
    // The failed load left NOTES.TXT's bytes untouched.
    EXPECT_EQ(get("NOTES.TXT"), "not a design at all\r\n");
}

}  // namespace

namespace {

// A text design edited by hand loads; File Save then offers its extension
// and writes it back in the canonical form, header keys kept.
TEST_F(FileMenu, ATextDesignLoadsAndSavesAsText) {
    // A hand-edited text design with a comment line and extra blanks between fields, holding a Say
    // at 1,2 and a Read.
    put("screen.vsd",
        "velksd design 1\n"
        "function=\"CUSTEDIT\"\n"
        "# the greeting\n"
        "say  1 2   text=\"\\\"Hi\\\"\"\n"
        "read\n");
    // Waits 0 and 1 are the load menu and the loaded message. Then Save is chosen from FILEOPT(ed,
    // 0), and wait 2 is its name field.
    Rig& rig =
        run("wait 11\nkey Enter\nwait 11\nkey Enter\n"     // load, close the message
            "key Enter\nwait 11\nkey Enter\nkey Enter\n",  // File Save, the name offered, close
            "noname", [](Editor& ed) {
                editor::FILEOPT(ed, 2, "screen.vsd");
                editor::FILEOPT(ed, 0);
            });
    // Loaded: two entities, and the function key from the header is put into info.
    EXPECT_EQ(rig.ed.state.aQueue.size(), 2u);
    EXPECT_EQ(rig.ed.state.info.function, "CUSTEDIT");
    ASSERT_GE(rig.waits.size(), 3u);
    // The offer is the loaded name with its own extension, upper-cased as "SCREEN.VSD".
    EXPECT_EQ(Rig::rowOf(rig.waits[2].screen, 12).substr(29, 35), platform::padr("SCREEN.VSD", 35));
    // Still one file: the save went back to screen.vsd.
    EXPECT_EQ(files(), std::vector<std::string>{"screen.vsd"});
    // The canonical form written back drops the comment line and keeps one blank between fields:
    // "say  1 2   " becomes "say 1 2".
    EXPECT_EQ(get("screen.vsd"),
              "velksd design 1\n"
              "function=\"CUSTEDIT\"\n"
              "say 1 2 text=\"\\\"Hi\\\"\"\n"
              "read\n");

    // Saved as binary, the header keys are left out, and the message says so;
    // the design keeps them for a later text save.
    Rig& binary =
        run("key Enter\nkey Ctrl+Y\ntext \"B.PRF\"\nkey Enter\nwait 11\nkey Enter\n", "noname", [&](Editor& ed) {
            ed.state.info.function = "CUSTEDIT";
            editor::FILEOPT(ed, 0);
        });
    ASSERT_FALSE(binary.waits.empty());
    EXPECT_NE(Rig::rowOf(binary.waits.back().screen, 21).find("a binary design keeps no function or table"),
              std::string::npos);
    // B.PRF is exactly one record long, the single Say.
    EXPECT_EQ(get("B.PRF").size(), designio::kRecordSize);
    // The binary save leaves info.function in the design.
    EXPECT_EQ(binary.ed.state.info.function, "CUSTEDIT");
}

TEST_F(FileMenu, ABadTextDesignSaysWhereAndKeepsTheDesign) {
    put("bad.vsd", "velksd design 1\nsay 1 2 colour=\"W\"\n");
    Rig& rig = run("wait 11\nkey Enter\nwait 11\nkey Enter\n", "noname",
                   [](Editor& ed) { editor::FILEOPT(ed, 2, "bad.vsd"); });
    ASSERT_GE(rig.waits.size(), 2u);
    // The message gives the file, line and column, then the error. The queue keeps run's Say, and
    // textDesign stays false.
    EXPECT_NE(Rig::rowOf(rig.waits[1].screen, 21).find("bad.vsd:2:9: error: unknown key colour"), std::string::npos)
        << Rig::rowOf(rig.waits[1].screen, 21);
    EXPECT_EQ(rig.ed.state.aQueue.size(), 1u);
    EXPECT_FALSE(rig.ed.state.textDesign);
}

}  // namespace
