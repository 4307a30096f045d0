/*
 * Tests parseColourPair, which turns colour text into a numbered foreground and background, and
 * the screen's setcolor and setblink on a rig's runtime. Each setcolor call returns the setting
 * left by the call before it, so the calls must run in this order.
 */
#include "platform/colour.h"

#include <gtest/gtest.h>

#include "tests/platform/rig.h"

namespace platform {
namespace {

struct PairCase {
    const char* text;
    int fg, bg;
};

TEST(Colour, PairsParseAsTheLanguageWritesThem) {
    const PairCase cases[] = {
        {"W/N", 7, 0},   {"W+/B", 15, 1},   {"GR+/B", 14, 1}, {"N/BG", 0, 3}, {"R*/W", 4, 15}, {"W+*/W", 15, 15},
        {"rb/gr", 5, 6}, {" W / B ", 7, 1}, {"GB/RB", 3, 5},  {"N+/N", 8, 0}, {"1/7", 1, 7},   {"15/9", 15, 9},
        {"W", 7, 0},     {"I", 0, 7},       {"X", 0, 0},      {"U/N", 1, 0},  {"W/B+", 7, 9},
    };
    for (const PairCase& c : cases) {
        auto pair = parseColourPair(c.text);
        ASSERT_TRUE(pair) << c.text;
        EXPECT_EQ(pair->fg, c.fg) << c.text;
        EXPECT_EQ(pair->bg, c.bg) << c.text;
    }
    EXPECT_FALSE(parseColourPair("   "));
}

TEST(Colour, SetcolorReturnsThePreviousSettingAndKeepsPairsNotGiven) {
    testing::Rig rig;
    Screen& screen = rig.rt.screen();
    EXPECT_EQ(screen.setcolor("GR+/B"), "W/N,N/W,N/N,N/N,N/W");
    EXPECT_EQ(screen.setcolor(",W+/R,,,B/W"), "GR+/B,N/W,N/N,N/N,N/W");
    EXPECT_EQ(screen.setcolor(), "GR+/B,W+/R,N/N,N/N,B/W");
    // What SETCOLOR returns sets the same colours again.
    const std::string saved = screen.setcolor("R*/W");
    screen.setcolor(saved);
    EXPECT_EQ(screen.setcolor(), saved);
    // A blank spec restores the default.
    screen.setcolor("");
    EXPECT_EQ(screen.setcolor(), "W/N,N/W,N/N,N/N,N/W");
}

TEST(Colour, BlinkBitIsABrightBackgroundOnlyWithBlinkingOff) {
    testing::Rig rig;
    Screen& screen = rig.rt.screen();
    screen.setcolor("R*/W");
    EXPECT_TRUE(testing::sameColours(rig.rt.standardColours(), CellColours{4, 7, true}));
    EXPECT_TRUE(screen.setblink(false));
    EXPECT_TRUE(testing::sameColours(rig.rt.standardColours(), CellColours{4, 15, false}));
}

}  // namespace
}  // namespace platform
