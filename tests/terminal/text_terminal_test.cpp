// The text-mode terminal over the modelled text buffer of mode 03h.
#include "terminal/text_terminal.h"

#include <gtest/gtest.h>

#include "host/host.h"
#include "pc/machine.h"
#include "support/null_host.h"
#include "terminal_rig.h"

namespace terminal::testing {
namespace {

class TextTerminalTest : public ::testing::Test {
protected:
    void SetUp() override { text.open(); }

    // Character and attribute of a cell, read from the text buffer.
    uint16_t cell(int row, int col) { return machine.read16(TextTerminal::kTextBuffer + uint32_t(row * 80 + col) * 2); }
    uint16_t crtc(uint8_t index) {
        machine.out8(0x3D4, index);
        return machine.in8(0x3D5);
    }
    int cursorLocation() { return crtc(0x0E) << 8 | crtc(0x0F); }

    test_support::NullHost host;
    pc::Machine machine{host};
    FakeContext context;
    platform::Terminal* installed = nullptr;
    TextTerminal text{machine, context, [this](platform::Terminal* t) { installed = t; }};
};

TEST_F(TextTerminalTest, OpensModeThreeAndInstallsItself) {
    EXPECT_EQ(machine.videoMode(), 0x03);
    EXPECT_EQ(installed, &text);
    EXPECT_EQ(text.maxRow(), 24);
    EXPECT_EQ(text.maxCol(), 79);
    EXPECT_EQ(cell(12, 40), 0x0720);  // a blank in light grey on black
    text.close();
    EXPECT_EQ(installed, nullptr);
}

TEST_F(TextTerminalTest, WritesCellsInTheCurrentColoursAndCutsAtTheEdges) {
    context.colours = {14, 1, false};  // GR+/B
    text.writeAt(24, 78, "abc");
    EXPECT_EQ(cell(24, 78), 0x1E61);
    EXPECT_EQ(cell(24, 79), 0x1E62);
    text.writeAt(3, -1, "xy");
    EXPECT_EQ(cell(3, 0), 0x1E79);
    text.writeAt(25, 0, "zz");  // below the screen: nothing, and no wrap into the next page
    EXPECT_EQ(machine.read16(TextTerminal::kTextBuffer + 4000), 0x0720);
    context.colours = {7, 4, true};  // blinking W/R
    text.repeatChar(0, 0, 0xC4, 3);
    EXPECT_EQ(cell(0, 2), 0xC7C4);
    text.drawBox(30, 0, 40, 5, platform::kSingleFrame);  // clamped to the last row
    EXPECT_EQ(cell(24, 5), 0xC7D9);                      // one row: the bottom corners are drawn last
}

TEST_F(TextTerminalTest, ScrollsAndRestoresRegions) {
    context.colours = {7, 0, false};
    text.writeAt(0, 0, "top");
    text.writeAt(1, 0, "mid");
    const std::string saved = text.saveRegion(0, 0, 1, 2);
    EXPECT_EQ(int(saved.size()), text.regionSaveSize(0, 0, 1, 2));
    context.colours = {0, 2, false};
    text.scrollRegion(0, 0, 1, 79, 1);
    EXPECT_EQ(cell(0, 0), 0x076D);  // "mid" moved up
    EXPECT_EQ(cell(1, 0), 0x2020);  // the vacated row in the current colours
    text.restoreRegion(0, 0, 1, 2, saved);
    EXPECT_EQ(cell(0, 0), 0x0774);
    EXPECT_EQ(cell(1, 2), 0x0764);
    text.restoreRegion(0, 0, 1, 2, "short");  // not a region of this size: ignored
    EXPECT_EQ(cell(0, 0), 0x0774);
}

TEST_F(TextTerminalTest, TheHardwareCursorFollowsTheRunTime) {
    text.setCursorPos(5, 10);
    EXPECT_EQ(cursorLocation(), 5 * 80 + 10);
    EXPECT_EQ(crtc(0x0A), 0x0D);  // underline
    text.writeAt(7, 70, "12345");
    EXPECT_EQ(cursorLocation(), 7 * 80 + 75);
    text.setCursorPos(7, 80);  // past the row's end: parked below the screen
    EXPECT_EQ(cursorLocation(), 25 * 80);
    int row = 0, col = 0;
    text.getCursorPos(row, col);
    EXPECT_EQ(col, 80);
    context.shape = 0;
    text.syncCursor();
    EXPECT_TRUE(crtc(0x0A) & 0x20);  // off
    context.shape = 3;
    context.dispatcher.send(platform::kIdleEvent);
    EXPECT_EQ(crtc(0x0A), 0x00);
    EXPECT_EQ(crtc(0x0B), 0x0F);
}

}  // namespace
}  // namespace terminal::testing
