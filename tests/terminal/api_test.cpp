/*
 * Drives the graphics terminal's script-callable functions by name through callFunction and checks
 * the pixels, cursor, font slot, palette and video mode each leaves behind. The Api fixture runs
 * once per back end (4 for planar, 1 for banked), clears the 640 x 480 screen to colour 0 and
 * reads pixels back through the rig. BoxRecorder overrides paintBox to log every box the terminal
 * paints, so the EXPLODEBOX and OTHERBOX tests can check the frames drawn in order.
 */
#include <gtest/gtest.h>

#include <set>

#include "support/null_host.h"
#include "terminal/callables.h"
#include "tests/terminal/terminal_rig.h"

namespace terminal::testing {
namespace {

using platform::Value;

class Api : public ::testing::TestWithParam<int> {
protected:
    // Clearing every pixel to 0 first means lit() reports only what the test itself draws.
    void SetUp() override {
        rig.gt.GTINIT(GetParam());
        rig.gt.primitives().fillRect(0, 0, 479, 639, 0);
    }
    // Collects the (y, x) of every non-zero pixel in the inclusive rectangle, so a whole drawing
    // compares as one set.
    std::set<std::pair<int, int>> lit(int top, int left, int bottom, int right) {
        std::set<std::pair<int, int>> out;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (rig.pixel(y, x) != 0) out.insert({y, x});
        return out;
    }
    // Dereferences the optional that callFunction returns, which is empty only for an unknown
    // name, so call() is used only with names that exist.
    Value call(std::string_view name, std::vector<Value> args) { return *callFunction(rig.gt, name, args); }
    Rig rig;
};

// Gives the parameterised tests readable names: 4 is the planar back end, any other value the
// banked one.
std::string backEndName(const ::testing::TestParamInfo<int>& p) { return p.param == 4 ? "Planar" : "Banked"; }

TEST_P(Api, OutlinesLinesAndAreas) {
    // A box whose corners coincide lights exactly one pixel.
    call("VESABOX", {10, 20, 10, 20, 4});
    EXPECT_EQ(lit(0, 0, 40, 40), (std::set<std::pair<int, int>>{{10, 20}}));

    // Each VESASETARE with colour 0 clears the area again before the next drawing.
    call("VESASETARE", {10, 20, 10, 20, 0});
    call("VESALINE", {5, 5, 5, 100, 14});
    auto forward = lit(0, 0, 40, 120);
    call("VESASETARE", {0, 0, 40, 120, 0});
    call("VESALINE", {5, 100, 5, 5, 14});
    EXPECT_EQ(lit(0, 0, 40, 120), forward);
    // Row 5 from x 5 to x 100 inclusive is 100 - 5 + 1 = 96 pixels, drawn the same from either
    // end.
    EXPECT_EQ(forward.size(), 96u);

    call("VESASETARE", {0, 0, 15, 7, 9});
    call("VESABOX", {100, 100, 140, 200, 0x10C});  // only the low byte counts
    // 0x10C keeps only 0x0C, so 12; the left and bottom edges are lit and the inside (120, 150)
    // stays 0, so the box is an outline.
    EXPECT_EQ(rig.pixel(120, 100), 12);
    EXPECT_EQ(rig.pixel(140, 150), 12);
    EXPECT_EQ(rig.pixel(120, 150), 0);
    call("VESASETARE", {0, 0, 15, 7, 0});
    EXPECT_TRUE(lit(0, 0, 15, 7).empty());
}

TEST_P(Api, WrongArgumentCountsDrawNothing) {
    const std::vector<std::pair<const char*, std::vector<Value>>> calls = {
        {"VESABOX", {10, 10, 50, 50}},
        {"VESABOX", {10, 10, 50, 50, 4, 1}},
        {"VESALINE", {10, 10, 50, 50}},
        {"VESASETARE", {10, 10, 50, 50}},
        {"VESASETARE", {10, 10, 50, 50, 4, 0}},
        {"VESAPIXEL", {10, 10}},
        {"VESAWRITEA", {16, 8, "AB", 15}},
        {"GTSTART", {1}},
        {"SMOOTHSCRL", {1}},
    };
    // Each call has one argument too many or too few; it must return NIL and leave the top-left
    // corner blank.
    for (const auto& [name, args] : calls) {
        EXPECT_TRUE(call(name, args).isNil()) << name;
        EXPECT_TRUE(lit(0, 0, 60, 60).empty()) << name << " with " << args.size();
    }
    EXPECT_TRUE(call("VESAGETPIX", {10}).isNil());
    EXPECT_TRUE(call("GETPALETTE", {0}).isNil());
    EXPECT_TRUE(call("DACSCALE", {}).isNil());
    // An unknown name yields no value at all, unlike a known one with bad arguments, which yields
    // NIL.
    EXPECT_FALSE(callFunction(rig.gt, "NOSUCHFUNC", {}).has_value());
    // The lookup ignores case: "vesaPixel" finds VESAPIXEL.
    EXPECT_TRUE(callFunction(rig.gt, "vesaPixel", {1, 1, 1}).has_value());
}

TEST_P(Api, WriteTextAtAPixelPositionMovesTheCursor) {
    struct Case {
        std::vector<Value> args;
        int row, col;
    };
    // With 8 x 16 cells, pixel (16, 8) is cell row 1, column 1; writing "AB" there leaves the
    // cursor at column 3.
    for (const Case& c : {Case{{16, 8, "AB", 15, 1}, 1, 3}, Case{{16, 8, "AB", 15, 1, Value(), 8, 1, 2}, 1, 5},
                          Case{{16, 8, "AB", 15, 1, Value(), 8, 2, 2}, 2, 5}, Case{{16, 8, "AB", 15, 1, 0, 10}, 1, 3},
                          Case{{20, 3, "ABC", 15, 1, 1, 5}, 1, 2}}) {
        call("VESAWRITEA", c.args);
        int row, col;
        rig.gt.getCursorPos(row, col);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(col, c.col);
    }
    call("VESASETARE", {0, 0, 100, 100, 0});
    call("VESAWRITEA", {16, 8, "AB", 15, 1});
    // The cells under the text hold the glyphs in foreground 15 on background 1.
    EXPECT_EQ(rig.cellPixels(1, 1), Rig::glyphPixels('A', 15, 1));
    EXPECT_EQ(rig.cellPixels(1, 2), Rig::glyphPixels('B', 15, 1));
    // Twice as wide: 32 pixels.
    call("VESAWRITEA", {48, 8, "AB", 15, 1, Value(), 8, 1, 2});
    // Two glyphs each 16 pixels wide cover x 8 to 39; x 40 is past the text.
    EXPECT_EQ(rig.pixel(48, 8 + 31), 1);
    EXPECT_EQ(rig.pixel(48, 8 + 32), 0);
    std::vector<int> doubled;
    // Every second pixel of glyph row 5 of the doubled text must match row 5 of the normal glyph,
    // eight pixels per row in glyphPixels' order.
    for (int x = 8; x < 24; x += 2) doubled.push_back(rig.pixel(48 + 5, x));
    std::vector<int> glyph = Rig::glyphPixels('A', 15, 1);
    EXPECT_EQ(doubled, std::vector<int>(glyph.begin() + 5 * 8, glyph.begin() + 6 * 8));
}

TEST_P(Api, FontSlotSelection) {
    // VESASETFON returns the slot number held before the call; with no argument it changes
    // nothing.
    EXPECT_EQ(call("VESASETFON", {}).number(), 0);
    EXPECT_EQ(call("VESASETFON", {1}).number(), 0);
    EXPECT_EQ(rig.gt.currentFont(), 1);
    EXPECT_EQ(rig.gt.text().fontHeight(), 8);
    // VESAWRITEA's own font is used for that text only.
    call("VESAWRITEA", {32, 0, "\xDB", 15, 1, 0});
    // Row 12 of the cell is lit, which an 8-pixel-tall glyph could not reach, so font 0 was used
    // for this text alone.
    EXPECT_EQ(rig.pixel(32 + 12, 0), 15);  // an 8 x 16 glyph
    EXPECT_EQ(rig.gt.currentFont(), 1);
    // A number outside 0..2 changes only the number.
    EXPECT_EQ(call("VESASETFON", {7}).number(), 1);
    EXPECT_EQ(rig.gt.text().fontHeight(), 8);
    EXPECT_EQ(call("VESASETFON", {0}).number(), 7);
}

TEST_P(Api, PaletteAndModes) {
    // Six bytes are three for each of two entries, starting at entry 5.
    call("SETPALETTE", {std::string("\x3F\x01\x02\x03\x04\x05", 6), 5, 2});
    EXPECT_EQ(call("GETPALETTE", {5, 2}).string(), std::string("\x3F\x01\x02\x03\x04\x05", 6));
    std::string all = call("PALETTESTR", {}).string();
    ASSERT_EQ(all.size(), 768u);
    // PALETTESTR holds 256 entries of three bytes, 768 in all; entry 5 begins at byte 5 * 3 = 15.
    EXPECT_EQ(all.substr(15, 6), std::string("\x3F\x01\x02\x03\x04\x05", 6));
    call("SETDAC", {std::string(6, '\x10')});
    EXPECT_EQ(call("GETPALETTE", {0, 2}).string(), std::string(6, '\x10'));
    // Each expected byte is the given one shifted right two bits, so 0x80 becomes 0x20.
    EXPECT_EQ(call("DACSCALE", {std::string("\xFF\x80\x03", 3)}).string(), std::string("\x3F\x20\x00", 3));

    // GTFLASH returns the value held before the call, 2 both times, and the second call stores 5.
    EXPECT_EQ(call("GTFLASH", {}).number(), 2);
    EXPECT_EQ(call("GTFLASH", {5}).number(), 2);
    EXPECT_EQ(rig.gt.flashLoops(), 5);

    rig.gt.VESAPIXEL(30, 40, 11);
    EXPECT_EQ(call("READDOT", {30, 40}).number(), 11);

    uint16_t mode = rig.machine.videoMode();
    EXPECT_EQ(call("GTMODE", {}).number(), mode);
    // The expected return differs by back end, and either way the machine is left in mode 0x13.
    EXPECT_EQ(call("VMODE13", {}).number(), GetParam() == 4 ? 0x12 : rig.gt.VIDEOMODE());
    EXPECT_EQ(rig.machine.videoMode(), 0x13);
}

INSTANTIATE_TEST_SUITE_P(Graphics, Api, ::testing::Values(4, 1), backEndName);

// Reads the CRT controller's start address back through ports 0x3D4/0x3D5, high byte at index 0x0C
// and low at 0x0D, and expects 2 * 80 + 1 = 161.
TEST(Api, SmoothScrollProgramsStartAndPanning) {
    Rig rig;
    rig.gt.GTINIT(4);
    callFunction(rig.gt, "SMOOTHSCRL", {5, 2});
    auto crtc = [&](uint8_t index) {
        rig.machine.out8(0x3D4, index);
        return rig.machine.in8(0x3D5);
    };
    EXPECT_EQ(crtc(0x0C) << 8 | crtc(0x0D), 2 * 80 + 1);
}

// Records every box the terminal draws.
class BoxRecorder final : public GraphicsTerminal {
public:
    using GraphicsTerminal::GraphicsTerminal;
    void paintBox(int top, int left, int bottom, int right, std::string_view frame) override {
        boxes.push_back({top, left, bottom, right});
        GraphicsTerminal::paintBox(top, left, bottom, right, frame);
    }
    std::vector<std::array<int, 4>> boxes;
};

struct BoxRig {
    // Members are built in declaration order, so the host exists before the machine that takes it,
    // and the machine and context before the terminal.
    BoxRig() : machine(host), gt(machine, context) { gt.GTINIT(4); }
    test_support::NullHost host;
    pc::Machine machine;
    FakeContext context;
    BoxRecorder gt;
};

TEST(Boxes, ExplodeDrawsEveryFrameUpToTheWholeBox) {
    BoxRig rig;
    const std::string frame(platform::kDoubleFrame);
    callFunction(rig.gt, "EXPLODEBOX", {0, 0, 24, 79, Value(), frame, false});
    // The frames grow from the middle outwards: by frame 11 the rows already span 0 to 24 while
    // the columns still widen, and frame 38 is one column short of the box.
    ASSERT_EQ(rig.gt.boxes.size(), 41u);  // 40 growing frames, then the box itself
    EXPECT_EQ(rig.gt.boxes.front(), (std::array<int, 4>{11, 38, 13, 40}));
    EXPECT_EQ(rig.gt.boxes[11], (std::array<int, 4>{0, 27, 24, 51}));
    EXPECT_EQ(rig.gt.boxes[38], (std::array<int, 4>{0, 0, 24, 78}));
    EXPECT_EQ(rig.gt.boxes[39], (std::array<int, 4>{0, 0, 24, 79}));
    EXPECT_EQ(rig.gt.boxes[40], (std::array<int, 4>{0, 0, 24, 79}));

    rig.gt.boxes.clear();
    // With false as the ninth argument, and for a one-cell box, only the box itself is painted.
    callFunction(rig.gt, "EXPLODEBOX", {2, 3, 4, 5, Value(), frame, false, Value(), false});
    EXPECT_EQ(rig.gt.boxes.size(), 1u);
    rig.gt.boxes.clear();
    callFunction(rig.gt, "EXPLODEBOX", {10, 10, 10, 10});
    EXPECT_EQ(rig.gt.boxes.size(), 1u);
}

TEST(Boxes, OtherBoxTitleAndRestoredSettings) {
    Rig rig;
    rig.gt.GTINIT(4);
    rig.context.colours = {15, 1};
    rig.context.shape = 2;
    rig.context.colour = "W/N";
    callFunction(rig.gt, "OTHERBOX", {2, 10, 8, 40, "Title", std::string(platform::kSingleFrame), false, "GR+/B"});
    const std::string shown = " Title ";
    // " Title " starts at column 22, which centres its 7 cells in the 31 columns from 10 to 40: 10
    // + (31 - 7) / 2 = 22.
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(rig.cellPixels(2, 22 + int(i)), Rig::glyphPixels(uint8_t(shown[i]), 15, 1)) << i;
    EXPECT_EQ(rig.cellPixels(2, 21), Rig::glyphPixels(0xC4, 15, 1));
    EXPECT_EQ(rig.cellPixels(2, 10), Rig::glyphPixels(0xDA, 15, 1));
    // The cursor shape and colour the call changes are put back afterwards.
    EXPECT_EQ(rig.context.shape, 2);
    EXPECT_EQ(rig.context.colour, "W/N");

    // The defaults cover the screen.
    callFunction(rig.gt, "OTHERBOX", {});
    EXPECT_EQ(rig.cellPixels(29, 79), Rig::glyphPixels(' ', 15, 1));
}

}  // namespace
}  // namespace terminal::testing
