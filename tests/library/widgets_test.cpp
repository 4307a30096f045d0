#include <gtest/gtest.h>

#include "fonts/fonts.h"
#include "library/widgets.h"
#include "tests/library/library_rig.h"

namespace library::testing {
namespace {

// Whether the 8 x 8 glyph of `ch` is drawn with its top-left pixel at (y, x).
::testing::AssertionResult romGlyphAt(Rig& rig, int y, int x, uint8_t ch, int fg, int bg) {
    for (int r = 0; r < 8; ++r)
        for (int k = 0; k < 8; ++k) {
            int want = (fonts::kVga8x8[size_t(ch) * 8 + size_t(r)] & (0x80 >> k)) ? fg : bg;
            int got = rig.machine.pixel(y + r, x + k);
            if (got != want)
                return ::testing::AssertionFailure() << "glyph " << int(ch) << " pixel (" << y + r << ", " << x + k
                                                     << ") is " << got << ", not " << want;
        }
    return ::testing::AssertionSuccess();
}

struct Spot {
    int y, x, colour;
    const char* what;
};

void expectSpots(Rig& rig, std::initializer_list<Spot> spots) {
    for (const Spot& s : spots)
        EXPECT_EQ(rig.machine.pixel(s.y, s.x), s.colour) << s.what << " at (" << s.y << ", " << s.x << ")";
}

TEST(GtWinBox, NewEntityWindowReadBackFromVideoMemory) {
    Rig rig;
    rig.rt.screen().setcolor("W/B");
    const std::string colour = rig.rt.screen().setcolor();
    GTWINBOX(rig.lib, 10, 30, 21, 50, "N/BG", "New Entity");
    EXPECT_EQ(rig.rt.screen().setcolor(), colour) << "the colour setting is left as it was";

    // T 160, L 240, B 351, R 407; Y1 165, Y2 176, X1 245, X2 402.
    expectSpots(rig, {
                         {159, 300, 0, "outside, above"},
                         {160, 240, 7, "outline 1, corner"},
                         {351, 407, 7, "outline 1, far corner"},
                         {161, 241, 15, "outline 2"},
                         {300, 406, 15, "outline 2, right"},
                         {162, 242, 15, "outline 3"},
                         {163, 243, 7, "outline 4"},
                         {347, 300, 0, "outline 5, bottom"},
                         {164, 250, 0, "outline 5, top left of the highlight"},
                         {300, 244, 0, "outline 5, left"},
                         {300, 300, 3, "interior in the background of N/BG"},
                         {300, 245, 3, "interior starts 5 pixels in"},
                         {164, 258, 3, "highlight over the title bar"},
                         {164, 402, 3, "highlight's right end"},
                         {164, 403, 0, "outline 5 right of the highlight"},
                         {170, 258, 3, "highlight left of the title bar"},
                         {166, 259, 1, "title bar"},
                         {176, 402, 0, "line under the title bar"},
                         {176, 245, 0, "line under the control box"},
                         {165, 245, 15, "control box"},
                         {175, 256, 15, "control box, far corner"},
                         {169, 247, 0, "control bar outline"},
                         {171, 254, 0, "control bar outline, far corner"},
                         {170, 250, 15, "inside the control bar"},
                         {172, 255, 8, "control bar shadow"},
                         {177, 300, 3, "interior under the title"},
                     });
    const std::string title = "New Entity";
    for (size_t i = 0; i < title.size(); ++i)
        EXPECT_TRUE(romGlyphAt(rig, 167, 280 + 8 * int(i), uint8_t(title[i]), 15, 1));
    EXPECT_EQ(rig.machine.pixel(167, 279), 1);
}

TEST(GtWinBox, OddTitleLandsOnAHalfCell) {
    Rig rig;
    GTWINBOX(rig.lib, 2, 10, 8, 50, "W/B", "Abc");
    EXPECT_TRUE(romGlyphAt(rig, 2 * 16 + 7, 228, 'A', 15, 1));
    EXPECT_TRUE(romGlyphAt(rig, 2 * 16 + 7, 244, 'c', 15, 1));
}

TEST(GtBox, OneCellShrinksTheOutlines) {
    Rig rig;
    GTBOX(rig.lib, 0, 0, 0, 0, "W/B");
    expectSpots(rig, {{0, 0, 7, "outline 1"},
                      {15, 7, 7, "outline 1"},
                      {1, 1, 15, "outline 2"},
                      {3, 3, 7, "outline 4"},
                      {12, 3, 7, "outline 4"},
                      {4, 4, 0, "outline 5"},
                      {16, 0, 0, "below the cell untouched"}});
}

TEST(Widgets, MouseCursorIsNeitherDrawnOverNorPaintedIn) {
    // The same window with the cursor shown over it, hidden, and shown after.
    auto draw = [](Rig& rig) { GTWINBOX(rig.lib, 2, 2, 10, 30, "W/B", "Mouse"); };
    Rig under, none, after;
    for (Rig* r : {&under, &none, &after}) {
        r->gt.MOUSEX(40);
        r->gt.MOUSEY(40);
    }
    under.gt.MOUSECURSO(true);
    draw(under);
    EXPECT_TRUE(under.gt.MOUSECURSO()) << "visibility given back";
    draw(none);
    draw(after);
    after.gt.MOUSECURSO(true);
    EXPECT_EQ(under.pixels(), after.pixels()) << "the cursor stays on top, unharmed";
    under.gt.MOUSECURSO(false);
    EXPECT_EQ(under.pixels(), none.pixels()) << "nothing of the cursor painted into the window";
}

TEST(DrawButtom, RaisedAndPressed) {
    Rig rig;
    EXPECT_EQ(DRAWBUTTOM(rig.lib, 5, 10, "OK"), (Button{5, 10, "OK"}));
    // y 80, x 80, W 32: pixels 80..95 x 80..119, cells 10..14.
    expectSpots(rig, {{80, 80, 0, "outline"},
                      {95, 119, 0, "outline"},
                      {81, 81, 15, "face"},
                      {93, 82, 7, "bottom shadow"},
                      {94, 81, 7, "bottom shadow"},
                      {82, 117, 7, "right shadow"},
                      {81, 118, 7, "right shadow"},
                      {92, 116, 15, "face"},
                      {88, 120, 0, "past the button"}});
    EXPECT_TRUE(romGlyphAt(rig, 84, 90, 'O', 0, 15));

    DRAWBUTTOM(rig.lib, 5, 10, "OK", false);
    expectSpots(rig, {{81, 81, 7, "top shadow"},
                      {81, 118, 7, "top shadow"},
                      {94, 81, 7, "left shadow"},
                      {94, 82, 15, "face"},
                      {93, 118, 15, "no right shadow"}});
    EXPECT_TRUE(romGlyphAt(rig, 86, 92, 'O', 0, 15));
}

TEST(PushButtom, AKeyShortensTheWaitAndIsLost) {
    Rig rig, raised;
    DRAWBUTTOM(raised.lib, 5, 10, "OK");
    rig.host.pressAfter(0.05, kKeyA);
    PUSHBUTTOM(rig.lib, Button{5, 10, "OK"});
    EXPECT_LT(rig.host.elapsedSeconds(), 0.15);
    EXPECT_EQ(rig.rt.keyboard().nextkey(), 0);
    EXPECT_EQ(rig.pixels(), raised.pixels()) << "drawn raised again";

    Rig slow;
    PUSHBUTTOM(slow.lib, Button{5, 10, "OK"});
    EXPECT_GE(slow.host.elapsedSeconds(), 0.2);
}

TEST(DrawBar, FlatAndWithoutDepth) {
    Rig rig;
    DRAWBAR(rig.lib, 200, 100, 0, 10, 3, 12, 9);
    for (int x = 101; x <= 111; ++x) EXPECT_EQ(rig.machine.pixel(200, x), 12) << x;
    EXPECT_EQ(rig.machine.pixel(200, 100), 0);
    EXPECT_EQ(rig.machine.pixel(199, 105), 9) << "top edge one row up";
    EXPECT_EQ(rig.machine.pixel(197, 113), 9) << "side at 45 degrees";

    DRAWBAR(rig.lib, 300, 100, 20, 10, 0, 12, 9);
    for (int y = 280; y <= 300; ++y) EXPECT_EQ(rig.machine.pixel(y, 111), 12) << y;
    EXPECT_EQ(rig.machine.pixel(279, 105), 0) << "no top";
    EXPECT_EQ(rig.machine.pixel(290, 112), 0) << "no side";
}

TEST(UserBox, RaisedBorderOnTheOuterPixels) {
    Rig rig;
    USERBOX(rig.lib, 3, 4, 5, 15, 8);
    expectSpots(rig, {{48, 32, 15, "top left"},
                      {48, 71, 15, "top right: top edge last"},
                      {63, 32, 8, "bottom left: bottom edge over the left"},
                      {63, 71, 8, "bottom right"},
                      {55, 32, 15, "left"},
                      {55, 71, 8, "right"},
                      {55, 40, 0, "inside"}});
}

TEST(DrawIcon, NilAndTrueDrawTheSame) {
    Rig a, b;
    DRAWICON(a.lib, Icon{100, 100, "none.ico"});
    DRAWICON(b.lib, Icon{100, 100, "none.ico"}, true);
    EXPECT_EQ(a.pixels(), b.pixels());
    expectSpots(a, {{98, 98, 7, "band"}, {120, 132, 8, "inner right edge raised"}, {120, 133, 8, "outer right edge"}});
    DRAWICON(a.lib, Icon{100, 100, "none.ico"}, false);
    EXPECT_EQ(a.machine.pixel(120, 132), 7) << "inner edge turns light when pressed";
}

TEST(SearchMode, BestModeOrNone) {
    Rig vesa;
    EXPECT_EQ(SEARCHMODE(vesa.lib), 3);
    Rig plain({.graphics = false, .vesa = false});
    EXPECT_EQ(SEARCHMODE(plain.lib), std::nullopt);
}

}  // namespace
}  // namespace library::testing
