/*
 * Tests how GTINIT picks and sets a video mode, and what happens when it cannot. Each test builds
 * a fresh Rig, then checks the emulated machine's video mode and text memory, the geometry
 * reported by rig.gt, the error stream and the context's dispatcher. Geometry is checked per mode.
 * The fatal start-up paths must throw Quit and leave a grey message on text row 4. Further tests
 * cover VBE queries, mouse centring on install, and the return to text mode on close.
 */
#include <gtest/gtest.h>

#include "terminal/callables.h"
#include "tests/terminal/terminal_rig.h"

namespace terminal::testing {
namespace {

// The expected limits fit 8 by 16 pixel cells: 800 / 8 = 100 columns gives maxCol 99, and 600 / 16
// = 37 whole rows gives maxRow 36.
struct GeometryCase {
    int mode;
    uint16_t hardwareMode;
    int width, height, maxRow, maxCol;
    bool planar;
};

class GeometryTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(GeometryTest, GtinitSetsModeAndGeometry) {
    const GeometryCase& c = GetParam();
    Rig rig;
    // Only a positive handle is required, not a particular value.
    int handle = rig.gt.GTINIT(c.mode);
    EXPECT_GT(handle, 0);
    EXPECT_EQ(rig.machine.videoMode(), c.hardwareMode);
    EXPECT_EQ(rig.gt.display().planarMode, c.planar);
    EXPECT_EQ(rig.gt.display().screenWidth, c.width);
    EXPECT_EQ(rig.gt.display().screenHeight, c.height);
    EXPECT_EQ(rig.gt.maxRow(), c.maxRow);
    EXPECT_EQ(rig.gt.maxCol(), c.maxCol);
    EXPECT_FALSE(rig.context.blink);
    EXPECT_TRUE(rig.gt.ISGTACTIVE());
}

INSTANTIATE_TEST_SUITE_P(Modes, GeometryTest,
                         ::testing::Values(GeometryCase{0, 0x100, 640, 400, 24, 79, false},
                                           GeometryCase{1, 0x101, 640, 480, 29, 79, false},
                                           GeometryCase{2, 0x103, 800, 600, 36, 99, false},
                                           GeometryCase{3, 0x105, 1024, 768, 47, 127, false},
                                           GeometryCase{4, 0x12, 640, 480, 29, 79, true}),
                         [](const auto& p) {
                             // Builds names such as "Mode2_800x600", which must be unique across
                             // the listed cases.
                             return "Mode" + std::to_string(p.param.mode) + "_" + std::to_string(p.param.width) + "x" +
                                    std::to_string(p.param.height);
                         });

}  // namespace
}  // namespace terminal::testing

namespace terminal::testing {
namespace {

// Characters the BIOS shows on text row `row` from column 0.
std::string textRow(pc::Machine& m, int row, size_t length) {
    std::string s;
    // Each colour text cell is a character byte then an attribute byte, and 80 columns make 160
    // bytes per row, so row 4 starts at 0xB8000 + 640.
    for (size_t i = 0; i < length; ++i) s.push_back(char(m.read8(0xB8000 + uint32_t(row) * 160 + uint32_t(i) * 2)));
    return s;
}

// The args are passed through callFunction, so non-numeric values can be tried, and vesa chooses
// whether the Rig offers VBE.
struct FatalCase {
    const char* name;
    std::vector<platform::Value> args;
    bool vesa;
    int status;
    std::string message;
};

class FatalTest : public ::testing::TestWithParam<FatalCase> {};

TEST_P(FatalTest, EndsWithMessageAndStatus) {
    const FatalCase& c = GetParam();
    Rig rig({.vesa = c.vesa});
    try {
        callFunction(rig.gt, "GTINIT", c.args);
        // Reached only if GTINIT returns instead of throwing Quit.
        FAIL() << "the program went on";
    } catch (const Quit& q) {
        EXPECT_EQ(q.status, c.status);
    }
    // Whatever mode was attempted, a fatal start must leave the machine in text mode 0x03.
    EXPECT_EQ(rig.machine.videoMode(), 0x03);
    EXPECT_EQ(textRow(rig.machine, 4, c.message.size()), c.message);
    EXPECT_EQ(rig.machine.read8(0xB8000 + 4 * 160 + 1), 0x07);  // grey on black
    EXPECT_EQ(textRow(rig.machine, 0, 1), " ");                 // the window was cleared
    // The same message also goes to the error stream, ending in one newline.
    EXPECT_EQ(rig.errors.str(), c.message + "\n");
    EXPECT_FALSE(rig.gt.installed());
}

// Status 255 means an unsupported mode number, including negatives and 1e12. Status 254 means a
// VBE mode was asked for without VBE. "x" counts as mode 0, a VBE mode, so it gives 254.
INSTANTIATE_TEST_SUITE_P(Start, FatalTest,
                         ::testing::Values(FatalCase{"Five", {5}, true, 255, "Video mode not supported!"},
                                           FatalCase{"MinusOne", {-1}, true, 255, "Video mode not supported!"},
                                           FatalCase{"Huge", {1e12}, true, 255, "Video mode not supported!"},
                                           FatalCase{"BankedWithoutVbe", {1}, false, 254, "VESA driver not found!"},
                                           FatalCase{
                                               "NotANumberWithoutVbe", {"x"}, false, 254, "VESA driver not found!"}),
                         [](const auto& p) { return std::string(p.param.name); });

// With VBE present, "x" selects mode 0: hardware mode 0x100 with 25 text rows.
TEST(Video, NonNumericModeCountsAsZero) {
    Rig rig;
    callFunction(rig.gt, "GTINIT", {"x"});
    EXPECT_EQ(rig.machine.videoMode(), 0x100);
    EXPECT_EQ(rig.gt.maxRow(), 24);
}

// Mode 4 is the planar 0x12 mode, so it starts without VBE and the VESA queries report nothing.
TEST(Video, PlanarModeNeedsNoVbe) {
    Rig rig({.vesa = false});
    rig.gt.GTINIT(4);
    EXPECT_EQ(rig.machine.videoMode(), 0x12);
    EXPECT_FALSE(rig.gt.GTISVESA());
    EXPECT_EQ(rig.gt.GTVESAVER(), "");
    EXPECT_EQ(rig.errors.str(), "");
}

TEST(Video, VbeDetectionAndQueries) {
    Rig rig;
    // Before any mode is set, the limits default to an 80 by 25 text screen.
    EXPECT_EQ(rig.gt.maxRow(), 24);  // before any mode set
    EXPECT_EQ(rig.gt.maxCol(), 79);
    rig.gt.GTINIT(1);
    EXPECT_TRUE(rig.gt.GTISVESA());
    EXPECT_EQ(rig.gt.GTVESAVER(), "02.00");
    EXPECT_EQ(rig.gt.VESAVERSTR(), "02.00");
    EXPECT_FALSE(rig.gt.GTVESAOEM().empty());
    EXPECT_EQ(rig.gt.VESAOEMSTR(), rig.gt.GTVESAOEM());
    // Each part is shown as two digits, so a major of 123 keeps only "23" and a minor of 7 becomes
    // "07".
    EXPECT_EQ(Video::formatVersion(123, 7), "23.07");

    // Only reporting: no argument, or mode 0.
    EXPECT_EQ(rig.gt.VESAMODE(), 0x101);
    // Mode 0 and the argument-less VESAMODE only report the current mode, so 0x101 stays set.
    callFunction(rig.gt, "VIDEOMODE", {0});
    callFunction(rig.gt, "VESAMODE", {});
    EXPECT_EQ(rig.machine.videoMode(), 0x101);

    // A mode outside the table changes the hardware but not the geometry.
    rig.gt.video().setVideoMode(0x100, terminal::Video::Memory::Clear);
    EXPECT_EQ(rig.gt.display().screenHeight, 400);
    // 0x104 has no table entry, so the 640x400 geometry from 0x100 stays.
    rig.gt.video().setVideoMode(0x104, terminal::Video::Memory::Clear);
    EXPECT_EQ(rig.gt.display().screenWidth, 640);
    EXPECT_EQ(rig.gt.display().screenHeight, 400);
    EXPECT_EQ(rig.gt.maxRow(), 24);
}

TEST(Video, InstallCentresMouseBeforeTheModeSet) {
    Rig rig;
    rig.gt.GTINIT(4);
    // Install centred the mouse while the screen size was still zero, before GTINIT set the mode.
    EXPECT_EQ(rig.gt.MOUSEX(), 0);
    EXPECT_EQ(rig.gt.MOUSEY(), 0);
    // A second install sees the screen's size.
    rig.gt.GTCLOSE(rig.gt.idleHandle());
    rig.gt.video().setVideoMode(0x12, terminal::Video::Memory::Clear);
    rig.gt.GTINSTALL();
    // Half of the 640x480 screen set just before GTINSTALL.
    EXPECT_EQ(rig.gt.MOUSEX(), 320);
    EXPECT_EQ(rig.gt.MOUSEY(), 240);
}

TEST(Video, CloseReturnsToTextMode) {
    Rig rig;
    int handle = rig.gt.GTINIT(4);
    // Init leaves at least one entry in the dispatcher, and close must remove all of them.
    EXPECT_FALSE(rig.context.dispatcher.empty());
    callFunction(rig.gt, "GTCLOSE", {handle});
    EXPECT_EQ(rig.machine.videoMode(), 0x03);
    EXPECT_TRUE(rig.context.dispatcher.empty());
}

}  // namespace
}  // namespace terminal::testing
