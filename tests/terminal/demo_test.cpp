// The demo screen, run headless through the real binary.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

// ProgramTest gives each test its own directory and skips it when VELK_BINARY is unset.
class DemoTerminal : public test_support::ProgramTest {
protected:
    // Runs the demo with a key script; returns the exit status.
    int run(const std::string& arguments, const std::string& script) {
        put("script.txt", script);
        const test_support::ProgramResult r = velksd("demo-terminal --headless --script script.txt " + arguments);
        // Standard error is saved into the directory, so the test reads it like any other file.
        put("errors.txt", r.err);
        return r.status;
    }
    std::string read(const std::string& name) const { return get(name); }
};

TEST_F(DemoTerminal, ShowsTheTerminalAtWorkAndEndsOnEsc) {
    for (const char* mode : {"--mode 4", "--mode 0", "--mode 3"}) {
        // The script dumps the screen, presses Enter, dumps again, then presses Esc twice; each
        // mode must exit with status 0.
        ASSERT_EQ(run(mode, "dump before.txt\nkey Enter\ndump after.txt\nkey Esc\nkey Esc\n"), 0) << mode;
        std::string screen = read("before.txt");
        EXPECT_NE(screen.find(" Slot 0, BIOS 8x16:  The quick brown fox"), std::string::npos) << mode;
        EXPECT_NE(screen.find(" Slot 1, ROM 8x8:    The quick brown fox"), std::string::npos) << mode;
        // The shipped fonts, found beside the program though the run's directory has none.
        EXPECT_NE(screen.find(" Slot 2, font files: Courier quick fox  Antique lazy dog   Roman jumps 0123"),
                  std::string::npos)
            << mode;
        EXPECT_NE(screen.find("╔═══════════════════════╗"), std::string::npos) << mode;
        EXPECT_NE(screen.find("restored: same pixels"), std::string::npos) << mode;
        EXPECT_NE(read("after.txt").find("Last key: 13"), std::string::npos) << mode;
        // The widget row needs 30 rows; 640 x 400 has 25.
        if (std::string(mode) != "--mode 0") {
            EXPECT_NE(screen.find("a field border:"), std::string::npos) << mode;
        }
    }
}

TEST_F(DemoTerminal, FatalStartUpMessages) {
    // Each fatal start-up message comes with its own exit status, 254 or 255, and its text on
    // standard error.
    EXPECT_EQ(run("--no-vesa --mode 1", "key Esc\n"), 254);
    EXPECT_EQ(read("errors.txt"), "VESA driver not found!\n");
    EXPECT_EQ(run("--mode 9", "key Esc\n"), 255);
    EXPECT_EQ(read("errors.txt"), "Video mode not supported!\n");
    // Without VESA and with no mode given, the demo runs on planar VGA instead of failing.
    EXPECT_EQ(run("--no-vesa", "dump screen.txt\nkey Esc\n"), 0);
    EXPECT_NE(read("screen.txt").find("planar VGA"), std::string::npos);
}

}  // namespace
