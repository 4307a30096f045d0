#include <gtest/gtest.h>

#include "terminal/callables.h"
#include "tests/terminal/terminal_rig.h"

namespace terminal::testing {
namespace {

std::vector<uint16_t> drainKeys(Rig& rig) {
    std::vector<uint16_t> keys;
    while (rig.gt.timing().keyWaiting()) keys.push_back(rig.gt.timing().readKey());
    return keys;
}

struct ButtonCase {
    const char* name;
    std::vector<unsigned> states;  // button states of successive events
    std::vector<uint16_t> keys;
};

class MouseKeys : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(MouseKeys, ButtonsBecomeKeystrokes) {
    Rig rig;
    rig.gt.GTINIT(4);
    for (unsigned state : GetParam().states) rig.machine.mouse(100, 100, state);
    EXPECT_EQ(drainKeys(rig), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(Mouse, MouseKeys,
                         ::testing::Values(ButtonCase{"Left", {1, 0}, {0xC300, 0xCA00}},
                                           ButtonCase{"Right", {2, 0}, {0xC400, 0xCA00}},
                                           ButtonCase{"Middle", {4, 0}, {0xC600, 0xCA00}},
                                           ButtonCase{"LeftThenRightHeld", {1, 3, 2, 0}, {0xC300, 0xCA00}},
                                           ButtonCase{"BothAtOnce", {3, 0}, {0xCA00}},
                                           ButtonCase{"TwoClicks", {1, 0, 2, 0}, {0xC300, 0xCA00, 0xC400, 0xCA00}}),
                         [](const auto& p) { return std::string(p.param.name); });

class MouseCursor : public ::testing::Test {
protected:
    void SetUp() override {
        rig.gt.GTINIT(4);
        rig.context.colours = {14, 1};
        rig.gt.scrollRegion(0, 0, 29, 79, 0);
        for (int r = 0; r < 30; ++r) rig.gt.writeAt(r, 0, std::string(80, char('a' + r % 26)));
    }
    std::vector<int> area(int top, int left) {
        std::vector<int> out;
        for (int y = top; y < top + 16; ++y)
            for (int x = left; x < left + 8; ++x) out.push_back(rig.pixel(y, x));
        return out;
    }
    Rig rig;
};

TEST_F(MouseCursor, ClampsNearTheRightAndBottomEdges) {
    struct Case {
        int x, y, wantX, wantY;
    };
    rig.gt.MOUSECURSO(true);
    for (Case c : {Case{636, 100, 632, 100}, Case{639, 100, 638, 100}, Case{633, 465, 633, 465}, Case{10, 470, 10, 460},
                   Case{300, 479, 300, 478}}) {
        rig.machine.mouse(c.x, c.y, 0);
        EXPECT_EQ(rig.gt.MOUSEX(), c.wantX) << c.x;
        EXPECT_EQ(rig.gt.MOUSEY(), c.wantY) << c.y;
    }
}

TEST_F(MouseCursor, DrawsTheArrowAndPutsTheBackgroundBack) {
    rig.gt.MOUSEX(200);
    rig.gt.MOUSEY(100);
    auto under = area(100, 200);
    EXPECT_FALSE(rig.gt.MOUSECURSO(true));
    EXPECT_TRUE(rig.gt.MOUSECURSO(true));      // twice: drawn once
    EXPECT_EQ(rig.pixel(101, 200), 0);         // black bit 0 of row 1
    EXPECT_EQ(rig.pixel(103, 201), 15);        // white bit 1 of row 3
    EXPECT_EQ(rig.pixel(100, 200), under[0]);  // no bit: the screen shows

    rig.machine.mouse(300, 200, 0);  // the handler moves it
    EXPECT_EQ(area(100, 200), under);
    EXPECT_EQ(rig.pixel(201, 300), 0);
    EXPECT_TRUE(rig.gt.MOUSECURSO(false));
    EXPECT_FALSE(rig.gt.MOUSECURSO(false));
    EXPECT_EQ(rig.pixel(201, 300), Rig::glyphPixels('m', 14, 1)[size_t(9 * 8 + 4)]);
}

TEST_F(MouseCursor, HiddenCursorKeepsItsPosition) {
    rig.gt.MOUSEX(50);
    rig.machine.mouse(400, 300, 0);
    EXPECT_EQ(rig.gt.MOUSEX(), 50);
    EXPECT_EQ(rig.gt.MOUSEY(), 0);
    EXPECT_EQ(callFunction(rig.gt, "MOUSEX", {})->number(), 50);
}

TEST_F(MouseCursor, TerminalOutputHidesTheCursorWhileItDraws) {
    rig.gt.MOUSEX(8);
    rig.gt.MOUSEY(16);
    rig.gt.MOUSECURSO(true);
    rig.gt.writeAt(1, 1, "X");
    EXPECT_EQ(rig.pixel(17, 8), 0);  // drawn again on top
    rig.gt.MOUSECURSO(false);
    EXPECT_EQ(rig.cellPixels(1, 1), Rig::glyphPixels('X', 14, 1));
}

TEST_F(MouseCursor, HourglassAndMouseIn) {
    rig.gt.MOUSESHAPE(1);
    rig.gt.MOUSECURSO(true);
    EXPECT_EQ(rig.pixel(0, 0), 0);  // the hourglass's top row is black
    EXPECT_EQ(rig.gt.MOUSEBUTTN(), 3);
    EXPECT_TRUE(rig.gt.ISMOUSE());
    for (auto [x, y] : {std::pair{0, 0}, std::pair{639, 479}, std::pair{320, 17}}) {
        rig.machine.mouse(x, y, 0);
        EXPECT_TRUE(callFunction(rig.gt, "MOUSEIN", {0, 0, 479, 639})->logical());
    }
    EXPECT_FALSE(callFunction(rig.gt, "MOUSEIN", {0, 0, 479})->logical());
    EXPECT_FALSE(rig.gt.MOUSEIN(0, 0, 10, 10));
}

TEST(NoMouse, StoredValuesOnly) {
    Rig rig({.mouse = false});
    rig.gt.GTINIT(4);
    EXPECT_FALSE(rig.gt.ISMOUSE());
    EXPECT_EQ(rig.gt.MOUSEX(5), 0);
    EXPECT_EQ(rig.gt.MOUSEX(), 5);
    EXPECT_FALSE(rig.gt.MOUSECURSO(true));
    EXPECT_FALSE(rig.gt.MOUSECURSO());
}

}  // namespace
}  // namespace terminal::testing
