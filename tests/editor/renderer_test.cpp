// DRAWENTITY: the design drawn in queue order over a cleared design area.
#include <gtest/gtest.h>

#include "designio/entity.h"
#include "editor_rig.h"
#include "support/scratch_dir.h"

namespace {

using designio::Entity;
using editor::testing::Rig;

// Each test draws a queue with DRAWENTITY in a freshly started editor. Design row r lands on
// screen row r + 4.
class Renderer : public test_support::ScratchDirTest {
protected:
    // Draws `entities` and gives what the screen shows.
    host::ScreenText draw(Rig& rig, std::vector<Entity> entities) {
        host::ScreenText text;
        rig.run([&] {
            rig.start();
            // entities is taken by value, so its elements can be moved into the queue.
            for (Entity& e : entities) rig.ed.state.aQueue.append(std::move(e));
            rig.ed.DRAWENTITY();
            text = rig.screen();
        });
        return text;
    }
    // Gives a cell's colours as fg/bg numbers, the form the expectations compare against.
    static std::string colours(const host::Cell& c) { return std::to_string(c.fg) + "/" + std::to_string(c.bg); }
};

// Colours resolve in queue order. A, drawn before any Default Color, gets 7/0. B takes the GR+/B
// default and C keeps its own R/W. The empty Default Color and D's three blanks leave GR+/B in
// force.
TEST_F(Renderer, DefaultColourReachesOnlyLaterEntitiesWithoutTheirOwn) {
    Rig rig(dir_, "");
    const host::ScreenText s = draw(rig, {
                                             designio::makeSay(0, 0, "\"A\"", "A", ""),
                                             designio::makeDefaultColor("GR+/B"),
                                             designio::makeSay(1, 0, "\"B\"", "B", ""),
                                             designio::makeSay(2, 0, "\"C\"", "C", "R/W"),
                                             designio::makeDefaultColor(""),
                                             designio::makeSay(3, 0, "\"D\"", "D", "   "),
                                         });
    EXPECT_EQ(s.at(4, 0).ch, 'A');
    EXPECT_EQ(colours(s.at(4, 0)), "7/0") << "W/N";
    EXPECT_EQ(s.at(5, 0).ch, 'B');
    EXPECT_EQ(colours(s.at(5, 0)), "14/1") << "GR+/B";
    EXPECT_EQ(s.at(6, 0).ch, 'C');
    EXPECT_EQ(colours(s.at(6, 0)), "4/7") << "R/W";
    EXPECT_EQ(s.at(7, 0).ch, 'D');
    EXPECT_EQ(colours(s.at(7, 0)), "14/1") << "an empty Default Color and a blank colour keep GR+/B";
}

// The field starts one column after the text: Hello fills columns 5 to 9, so its ten C's fill 11
// to 20. Type D shows DD/DD/DD despite width 99, and L shows a single L despite width 7. N repeats
// N five times, and a blank type shows nothing.
TEST_F(Renderer, SayGetShowsItsFieldOneColumnAfterTheText) {
    Rig rig(dir_, "");
    const host::ScreenText s =
        draw(rig, {
                      designio::makeSayGet(2, 5, "\"Hello\"", "Hello", "", "cName", "C", "", "", "", 10),
                      designio::makeSayGet(3, 0, "\"D\"", "D", "", "dDay", "D", "", "", "", 99),
                      designio::makeSayGet(4, 0, "\"L\"", "L", "", "lYes", "L", "", "", "", 7),
                      designio::makeSayGet(5, 0, "\"N\"", "N", "", "nSum", "N", "", "", "", 5),
                      designio::makeSayGet(6, 0, "\"X\"", "X", "", "xAny", " ", "", "", "", 5),
                  });
    EXPECT_EQ(Rig::rowOf(s, 6).substr(0, 22), "     Hello CCCCCCCCCC ");
    EXPECT_EQ(Rig::rowOf(s, 7).substr(0, 11), "D DD/DD/DD ");
    EXPECT_EQ(Rig::rowOf(s, 8).substr(0, 4), "L L ");
    EXPECT_EQ(Rig::rowOf(s, 9).substr(0, 8), "N NNNNN ");
    EXPECT_EQ(Rig::rowOf(s, 10).substr(0, 4), "X   ");
}

TEST_F(Renderer, BoxesLinesAndTheLaterEntityOnTop) {
    Rig rig(dir_, "");
    // Later entities overwrite earlier ones. The Scroll on design row 1, columns 3 to 11, covers
    // the double box's right edge at column 4 and the single box's left edge at column 10.
    const host::ScreenText s =
        draw(rig, {
                      designio::makeRectangle(designio::EntityKind::DoubleBox, 0, 0, 2, 4, "W+/B"),
                      designio::makeRectangle(designio::EntityKind::SingleBox, 0, 10, 2, 14, ""),
                      designio::makeRectangle(designio::EntityKind::Scroll, 1, 3, 1, 11, "N/G"),
                      designio::makeHorizontalLine(5, 10, 10, ""),
                      designio::makeHorizontalLine(6, 10, 9, ""),
                      designio::makeVerticalLine(7, 20, 9, ""),
                      designio::makeRead(),
                      designio::makePlaceholder(designio::EntityKind::Say),
                  });
    EXPECT_EQ(Rig::rowOf(s, 4).substr(0, 15), "\xC9\xCD\xCD\xCD\xBB     \xDA\xC4\xC4\xC4\xBF");
    EXPECT_EQ(Rig::rowOf(s, 5).substr(0, 15), "\xBA             \xB3") << "the Scroll covers both boxes' inner edges";
    EXPECT_EQ(s.at(5, 3).bg, 2) << "the Scroll's N/G";
    // A horizontal line from column 10 to column 10 is a single character at column 10, with
    // blanks on either side.
    EXPECT_EQ(Rig::rowOf(s, 9).substr(9, 3), " \xC4 ");
    EXPECT_EQ(Rig::rowOf(s, 10), std::string(80, ' ')) << "right of left draws nothing";
    // The vertical line on column 20, design rows 7 to 9, is one character wide on screen rows 11
    // to 13.
    for (int r = 11; r <= 13; ++r) EXPECT_EQ(Rig::rowOf(s, r).substr(19, 3), " \xB3 ") << r;
}

// DRAWENTITY clears screen rows 4 to 28 to blanks on 0/0. It leaves as they were the header row 3,
// the first 71 columns of the status row, the colour setting, the cursor shape and the message
// stack.
TEST_F(Renderer, ClearsTheDesignAreaAndPutsBackColourCursorAndStatusLine) {
    Rig rig(dir_, "");
    rig.run([&] {
        rig.start();
        rig.ed.PUSHMSG("Push Enter to draw a new entity");
        const std::string status = rig.row(29), header = rig.row(3);
        rig.ed.screen().say(10, 10, "left over", "W+/R");
        rig.ed.screen().setcolor("BG/N");
        rig.ed.screen().setcursor(2);
        rig.ed.DRAWENTITY();
        const host::ScreenText s = rig.screen();
        for (int r = 4; r <= 28; ++r) {
            EXPECT_EQ(Rig::rowOf(s, r), std::string(80, ' ')) << r;
            EXPECT_EQ(colours(s.at(r, 40)), "0/0") << r;
        }
        EXPECT_EQ(Rig::rowOf(s, 29).substr(0, 71), status.substr(0, 71));
        EXPECT_EQ(Rig::rowOf(s, 3), header);
        // setcolor() with no argument returns the colour string, and rfind from 0 checks that it
        // starts with BG/N,.
        EXPECT_EQ(rig.ed.screen().setcolor().rfind("BG/N,", 0), 0u);
        EXPECT_EQ(rig.ed.screen().cursorShape(), 2);
        EXPECT_EQ(rig.ed.state.aMsgStack.size(), 1u);
    });
}

}  // namespace
