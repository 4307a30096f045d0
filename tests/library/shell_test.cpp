#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "library/shell.h"
#include "library/widgets.h"
#include "tests/library/library_rig.h"

namespace library::testing {
namespace {

TEST(Screen, PatternRunsOnFromRowToRow) {
    Rig rig({.graphics = false});
    SCREEN(rig.lib, "abc", "W/B");
    platform::CharTerminal& grid = rig.grid();
    EXPECT_EQ(grid.text(0).substr(0, 6), "abcabc");
    EXPECT_EQ(grid.text(0).substr(77), "cab");
    EXPECT_EQ(grid.text(1).substr(0, 4), "cabc");
    EXPECT_EQ(grid.text(2).substr(0, 4), "bcab");
    EXPECT_EQ(grid.text(3).substr(0, 4), "abca");
    EXPECT_EQ(grid.cell(grid.maxRow(), 79).colours.bg, 1);
}

TEST(Screen, OneCharacterFillsAndEmptyFillsNothing) {
    Rig rig({.graphics = false});
    SCREEN(rig.lib, "-", "N/W");
    for (int r = 0; r <= rig.grid().maxRow(); ++r) ASSERT_EQ(rig.grid().text(r), std::string(80, '-')) << r;
    SCREEN(rig.lib, "");
    EXPECT_EQ(rig.grid().text(5), std::string(80, '-'));
}

TEST(GetChar, ReadsTheCharacterAndLeavesNoFile) {
    Rig rig;
    rig.rt.screen().setcolor("GR+/B");
    rig.rt.screen().say(4, 7, "Qz");
    EXPECT_EQ(GETCHAR(rig.lib, 4, 7), "Q");
    EXPECT_EQ(GETCHAR(rig.lib, 4, 8), "z");
    EXPECT_EQ(GETCHAR(rig.lib, 4, 9), " ");
    EXPECT_EQ(GETCHAR(rig.lib, 99, 9), " ");
    EXPECT_EQ(rig.regionFiles(), 0u);

    Rig text({.graphics = false});
    text.rt.screen().say(2, 3, "x");
    EXPECT_EQ(GETCHAR(text.lib, 2, 3), "x");
}

TEST(NewBox, DrawsOtherboxInTheColour) {
    Rig rig;
    NewBoxArgs box{2, 2, 6, 20, "", std::string(platform::kDoubleFrame), false, "W+/R", 10, 10};
    NEWBOX(rig.lib, box);
    EXPECT_EQ(GETCHAR(rig.lib, 2, 2), "\xC9");
    EXPECT_EQ(GETCHAR(rig.lib, 6, 20), "\xBC");
    EXPECT_EQ(rig.machine.pixel(4 * 16 + 8, 10 * 8 + 4), 4) << "inside in the box's background";
}

TEST(DosShell, OnATerminalRunsTheUsersShellAlone) {
    if (!isatty(STDIN_FILENO)) GTEST_SKIP() << "standard input is not a terminal";
    Rig rig({.graphics = false});
    const std::filesystem::path shell = rig.dir.path() / "shell.sh";
    std::ofstream(shell) << "#!/bin/sh\n[ $# -eq 0 ] && exit 7\nexit 1\n";
    std::filesystem::permissions(shell, std::filesystem::perms::owner_all);
    const char* old = std::getenv("SHELL");
    const std::string saved = old ? old : "";
    ::setenv("SHELL", shell.c_str(), 1);
    EXPECT_EQ(DOSSHELL(rig.lib), 7) << "run with no arguments";
    if (old)
        ::setenv("SHELL", saved.c_str(), 1);
    else
        ::unsetenv("SHELL");
}

TEST(DosShell, WithoutATerminalReturnsAtOnce) {
    if (isatty(STDIN_FILENO)) GTEST_SKIP() << "standard input is a terminal";
    Rig rig({.graphics = false});
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(DOSSHELL(rig.lib), -1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("not a terminal"), std::string::npos);
}

}  // namespace
}  // namespace library::testing
