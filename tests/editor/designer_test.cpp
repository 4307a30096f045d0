// The designer's start-up, key wait, loop keys and exit.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/design_state.h"
#include "editor_rig.h"
#include "support/scratch_dir.h"

namespace {

using editor::testing::Rig;

// Scripts run here dump screens into the scratch directory. titleIn tells whether a dump still
// shows the designer's title, which the screen saver removes.
class Designer : public test_support::ScratchDirTest {
protected:
    // A script step that dumps the screen into the scratch directory.
    std::string dump(const std::string& name) const { return "dump \"" + (dir_ / name).string() + "\"\n"; }
    bool titleIn(const std::string& dump) const {
        return get(dump).find("Screen Designer, VELK.SD.") != std::string::npos;
    }
};

TEST_F(Designer, HeaderRowsAndStatusLineInTheirColours) {
    Rig rig(dir_, "");
    rig.run([&] {
        rig.start();
        rig.ed.PUSHMSG(editor::kReadyMessage);
        rig.ed.showPosition({4, 0});
        const host::ScreenText s = rig.screen();
        struct Expect {
            int row, col, fg, bg;
        };
        // These are the expected foreground and background colour numbers for cells of the four
        // header rows and of the status row 29. Row 29, column 75 differs in foreground from the
        // rest of the status line.
        for (const Expect& e : {Expect{0, 1, 14, 1}, Expect{1, 2, 15, 1}, Expect{2, 1, 7, 1}, Expect{3, 0, 14, 1},
                                Expect{29, 1, 0, 7}, Expect{29, 75, 4, 7}}) {
            EXPECT_EQ(s.at(e.row, e.col).fg, e.fg) << e.row << "," << e.col;
            EXPECT_EQ(s.at(e.row, e.col).bg, e.bg) << e.row << "," << e.col;
        }
        // Given {4, 0}, the position shown in the last eight columns is 0: 0.
        EXPECT_EQ(Rig::rowOf(s, 29).substr(72), "   0: 0 ");
        EXPECT_EQ(s.at(0, 79).bg, 1) << "the band reaches the last column";
    });
}

TEST_F(Designer, ScreenSaverStartsAfterTimeScreenSaverSecondsAndTakesItsKey) {
    put("velksd.ini", "[VELKSD]\r\nTIMESCREENSAVER=5\r\n");
    // The saver starts after five idle seconds: the dump at 4.9 seconds still shows the title, and
    // the one at 5.2 seconds does not.
    Rig rig(dir_, "wait 4.9\n" + dump("before.txt") + "wait 0.3\n" + dump("after.txt") + "key x\nkey q\n");
    int key = 0;
    rig.run([&] {
        rig.start();
        key = rig.ed.OWNINKEY(0);
    });
    EXPECT_TRUE(titleIn("before.txt")) << get("before.txt");
    EXPECT_FALSE(titleIn("after.txt")) << get("after.txt");
    // The x only wakes the screen, so OWNINKEY returns the next key.
    EXPECT_EQ(key, 'q') << "the key that ends the saver does not reach the caller";
}

TEST_F(Designer, TimeScreenSaverZeroNeverStartsTheSaver) {
    put("velksd.ini", "[VELKSD]\r\nTIMESCREENSAVER=0\r\n");
    // With 0, the title survives 300 idle seconds.
    Rig rig(dir_, "wait 300\n" + dump("after.txt") + "key q\n");
    int key = 0;
    rig.run([&] {
        rig.start();
        key = rig.ed.OWNINKEY(0);
    });
    EXPECT_TRUE(titleIn("after.txt")) << get("after.txt");
    EXPECT_EQ(key, 'q');
}

TEST_F(Designer, OwnInkeyGivesZeroWhenNoKeyCameInTime) {
    Rig rig(dir_, "wait 5\nkey q\n");
    int key = -1;
    uint64_t waited = 0;
    rig.run([&] {
        rig.start();
        const uint64_t from = rig.host.elapsedMicros();
        key = rig.ed.OWNINKEY(2);
        waited = rig.host.elapsedMicros() - from;
    });
    EXPECT_EQ(key, 0);
    // OWNINKEY(2) waits two seconds by the host's clock, checked to within a tenth of a second,
    // and then gives 0, even though the script holds a key after five seconds.
    EXPECT_GE(waited, 2'000'000u);
    EXPECT_LT(waited, 2'100'000u);
}

TEST_F(Designer, StartScreenLoopAndExitWriteDefaultFile) {
    put("velksd.ini", "[VELKSD]\r\nDEFAULTFILE=SCREEN#last design\r\nTIMESCREENSAVER=60\r\n");
    // Space closes the welcome box. After moving, Esc then n stays in the loop, and Esc then y
    // leaves.
    Rig rig(dir_, "key Space\nkey Down 3\nkey Right 7\nkey Esc\nkey n\nkey Esc\nkey y\n");
    const int status = rig.run([&] { rig.ed.MAIN(); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(get("velksd.ini"), "[VELKSD]\r\nDEFAULTFILE=SCREEN#last design\r\nTIMESCREENSAVER=60\r\n")
        << "the same name: not a byte changed";
    EXPECT_EQ(rig.machine.videoMode(), 3) << "MYEXIT closed the terminal";
    EXPECT_TRUE(rig.errors.str().empty());
}

TEST_F(Designer, EscThenNKeepsThePencilAndThePositionShowsTheDesignRow) {
    Rig rig(dir_, "key Space\nkey Down 3\nkey Right 7\nkey Esc\nkey n\n" + dump("pos.txt"));
    rig.run([&] { rig.ed.MAIN(); });
    const std::string dump = get("pos.txt");
    EXPECT_NE(dump.find(" 3: 7\n"), std::string::npos) << dump;
}

TEST_F(Designer, TheWelcomeBoxEndsByItselfAfterThirtySeconds) {
    // The welcome box is still shown at 29.5 seconds and is gone at 30.5, replaced by the ready
    // message.
    Rig rig(dir_, "wait 29.5\n" + dump("before.txt") + "wait 1\n" + dump("after.txt") + "key Esc\nkey y\n");
    EXPECT_EQ(rig.run([&] { rig.ed.MAIN(); }), 0);
    EXPECT_NE(get("before.txt").find("Screen Designer and Code Generator"), std::string::npos) << get("before.txt");
    EXPECT_EQ(get("after.txt").find("Screen Designer and Code Generator"), std::string::npos) << get("after.txt");
    EXPECT_NE(get("after.txt").find("Push Enter to draw a new entity"), std::string::npos);
}

TEST_F(Designer, EscYAsksBeforeLeavingChangesThatAreNotSaved) {
    put("velksd.ini", "[VELKSD]\r\nDEFAULTFILE=noname#\r\n");
    // A Read entity added, then Esc, Y: the second question; N stays, Y leaves.
    Rig rig(dir_, "key Space\nkey Enter\nkey Down 7\nkey Enter\nkey y\nkey Esc\nkey y\n" + dump("asked.txt") +
                      "key n\n" + dump("stayed.txt") + "key Esc\nkey y\nkey y\n");
    EXPECT_EQ(rig.run([&] { rig.ed.MAIN(); }), 0);
    EXPECT_NE(get("asked.txt").find("The design has changed since it was saved. Leave it without saving? (Y/N)"),
              std::string::npos)
        << get("asked.txt");
    EXPECT_NE(get("stayed.txt").find("Push Enter to draw a new entity"), std::string::npos) << get("stayed.txt");
    EXPECT_EQ(get("velksd.ini"), "[VELKSD]\r\nDEFAULTFILE=noname#\r\n");
}

TEST_F(Designer, AnUnreadableVelksdIniIsToldAtStartAndNeverWritten) {
    std::filesystem::create_directory(dir_ / "velksd.ini");
    Rig rig(dir_, dump("first.txt") + "key Space\n" + dump("second.txt") + "key Space\nkey Esc\nkey y\n");
    // A directory in place of velksd.ini makes the run end with status 1. The reason appears on
    // one of the first two screens, and the directory is left in place.
    EXPECT_EQ(rig.run([&] { rig.ed.MAIN(); }), 1);
    const std::string shown = get("first.txt") + get("second.txt");
    EXPECT_NE(shown.find("Cannot read velksd.ini: not a regular file: a directory"), std::string::npos) << shown;
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "velksd.ini"));
}

TEST_F(Designer, WithoutVelksdIniTheExitCreatesNoFile) {
    Rig rig(dir_, "key Space\nkey Esc\nkey Y\n");
    EXPECT_EQ(rig.run([&] { rig.ed.MAIN(); }), 0);
    // Without a file to read, leaving writes none.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "velksd.ini"));
}

TEST_F(Designer, AFailedConfigurationWriteIsReportedAfterTheTerminalCloses) {
    const std::string old = "[VELKSD]\r\nDEFAULTFILE=noname#\r\n";
    put("velksd.ini", old);
    Rig rig(dir_, "");
    bool saved = true;
    std::string reportedBeforeExit;
    rig.run([&] {
        rig.start();
        // A file name that differs from the stored DEFAULTFILE gives the save something to write.
        rig.ed.state.cFileName = "SCREEN";
        {
            // The write fails while FullDisk(4) is in scope. The error goes out only after the
            // body, once the terminal has closed, so errors is still empty inside the body.
            test_support::FullDisk full(4);
            saved = rig.ed.saveConfiguration();
        }
        reportedBeforeExit = rig.errors.str();
    });
    EXPECT_FALSE(saved);
    EXPECT_EQ(reportedBeforeExit, "");
    EXPECT_EQ(rig.errors.str(), "velksd: cannot write velksd.ini: too large; the file was left as it was\n");
    // The failed save leaves the old file whole.
    EXPECT_EQ(get("velksd.ini"), old);
    EXPECT_EQ(rig.machine.videoMode(), 3);
}

TEST(DesignState, StartsEmpty) {
    editor::DesignState s;
    EXPECT_TRUE(s.aQueue.empty());
    // The nine entity names, in menu order; Read is the eighth.
    EXPECT_EQ(s.aNames, (std::vector<std::string>{"Scroll", "Double Box", "Single Box", "Horizontal Line",
                                                  "Vertical Line", "Say", "Say/Get", "Read", "Default Color"}));
    // Every flag, handle and name field starts false or empty.
    EXPECT_FALSE(s.lShowQueue || s.hIni || s.cPseudoCode || s.cFileName || s.nGtHandle || s.cPencilSave);
    EXPECT_TRUE(s.aMsgStack.empty() && s.aQueueList.empty());
}

}  // namespace
