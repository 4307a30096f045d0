#include <gtest/gtest.h>

#include "library/screensaver.h"
#include "library/widgets.h"
#include "tests/library/library_rig.h"

namespace library::testing {
namespace {

class ScreenSaveOn : public ::testing::TestWithParam<int> {};

TEST_P(ScreenSaveOn, AKeyGivesBackTheWholeScreenColourAndCursor) {
    Rig rig({.mode = GetParam()});
    platform::Screen& screen = rig.rt.screen();
    screen.setcolor("GR+/B");
    screen.cls();
    screen.say(3, 5, "Some text to keep");
    GTWINBOX(rig.lib, 6, 10, 14, 60, "N/W", "Window");
    screen.setcolor("W+/R");
    const std::string colour = screen.setcolor();
    screen.setcursor(3);
    screen.devpos(20, 33);
    const std::vector<int> before = rig.pixels();

    rig.host.pressAfter(12.0, kKeyA);
    bool sawSaver = false;
    rig.host.watch = [&] { sawSaver = sawSaver || rig.machine.pixel(3 * 16 + 4, 5 * 8 + 1) == 0; };
    SCREENSAVE(rig.lib);

    EXPECT_GE(rig.host.elapsedSeconds(), 12.0) << "ran until the key";
    EXPECT_TRUE(sawSaver) << "the screen was blanked meanwhile";
    EXPECT_EQ(rig.pixels(), before);
    EXPECT_EQ(screen.setcolor(), colour);
    EXPECT_EQ(screen.cursorShape(), 3);
    EXPECT_EQ(screen.row(), 20);
    EXPECT_EQ(screen.col(), 33);
    EXPECT_EQ(rig.rt.keyboard().nextkey(), 0) << "the key does not reach the caller";
    EXPECT_EQ(rig.regionFiles(), 0u) << "no region file left behind";
}

INSTANTIATE_TEST_SUITE_P(BackEnds, ScreenSaveOn, ::testing::Values(4, 1),
                         [](const auto& p) { return p.param == 4 ? std::string("Planar") : std::string("Banked"); });

TEST(ScreenSave, ShowsTheTextInItsColourOnARowAboveTheLast) {
    Rig rig({.graphics = false});
    rig.host.pressAfter(2.0, kKeyA);
    int lastRowUsed = -1;
    bool textShown = false;
    rig.host.watch = [&] {
        platform::CharTerminal& grid = rig.grid();
        for (int r = 0; r <= grid.maxRow(); ++r)
            if (grid.text(r).find("Hello") != std::string::npos) {
                textShown = true;
                lastRowUsed = std::max(lastRowUsed, r);
                EXPECT_EQ(grid.cell(r, 79).colours.bg, 1);
                EXPECT_EQ(grid.cell(r, int(grid.text(r).find('H'))).colours.fg, 7);
            }
    };
    const int last = rig.grid().maxRow();
    rig.rt.screen().say(last, 0, "keep me");
    SCREENSAVE(rig.lib, "W/B", "Hello");
    EXPECT_TRUE(textShown);
    EXPECT_LT(lastRowUsed, last);
    EXPECT_EQ(rig.grid().text(last, 0, 7), "keep me");
}

TEST(NoZero, NeverTwoZeroStepsAndOffsetsFollowTheSigns) {
    Rig rig({.graphics = false});
    for (int i = 0; i < 2000; ++i) {
        NoZero d = NOZERO(rig.lib, {6, 3}, {10, 5});
        ASSERT_FALSE(d.nRowStep == 0 && d.nColStep == 0);
        ASSERT_GE(d.nRowStep, -3);
        ASSERT_LE(d.nRowStep, 2);
        ASSERT_GE(d.nColStep, -5);
        ASSERT_LE(d.nColStep, 4);
        ASSERT_LE(std::abs(d.nRowOffset), 3);
        ASSERT_LE(std::abs(d.nColOffset), 7);
        ASSERT_TRUE(d.nRowStep < 0 ? d.nRowOffset <= 0 : d.nRowOffset >= 0);
        ASSERT_TRUE(d.nColStep < 0 ? d.nColOffset <= 0 : d.nColOffset >= 0);
    }
}

TEST(Stars, RunUntilAKeyThenGiveBackTheScreenAndColour) {
    Rig rig({.graphics = false});
    platform::Screen& screen = rig.rt.screen();
    screen.setcolor("GR+/B");
    const std::string colour = screen.setcolor();
    screen.say(10, 10, "under the stars");
    screen.setcursor(2);
    rig.host.pressAfter(1.0, kKeyA);
    STARS(rig.lib);
    EXPECT_EQ(rig.grid().text(10, 10, 15), "under the stars");
    EXPECT_EQ(screen.setcolor(), colour);
    EXPECT_EQ(screen.cursorShape(), 2);
    EXPECT_EQ(rig.rt.keyboard().nextkey(), 0);
}

TEST(Velkdef, StartsTheSaverOnlyInTextMode) {
    Rig graphics;
    graphics.host.pressAfter(1.0, kKeyA);
    VELKDEF(graphics.lib, 0);
    EXPECT_LT(graphics.host.elapsedSeconds(), 0.5) << "graphics mode: nothing runs";

    Rig text({.graphics = false});
    text.host.pressAfter(1.0, kKeyA);
    VELKDEF(text.lib, 1);
    EXPECT_LT(text.host.elapsedSeconds(), 0.5) << "only event 0";
    VELKDEF(text.lib, 0);
    EXPECT_GE(text.host.elapsedSeconds(), 1.0);
    EXPECT_EQ(text.rt.keyboard().nextkey(), 0);
}

TEST(Velkdef, TheIdleServiceStartsItAfterAMinuteInTextMode) {
    Rig rig({.graphics = false});
    rig.lib.startUp();
    rig.rt.screen().say(0, 0, "text mode");
    rig.host.pressAfter(65.0, kKeyA);
    bool blanked = false;
    rig.host.watch = [&] { blanked = blanked || rig.grid().text(0, 0, 9) != "text mode"; };
    EXPECT_EQ(rig.rt.keyboard().inkey(70.0), 0) << "the saver took the key";
    EXPECT_TRUE(blanked);
    EXPECT_EQ(rig.grid().text(0, 0, 9), "text mode");
}

}  // namespace
}  // namespace library::testing
