// Int 10h and VBE as the graphics terminal calls them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>

#include "fonts/fonts.h"
#include "pc/vga.h"
#include "support/null_host.h"
#include "tests/pc/machine_fixture.h"

namespace pc::testing {
namespace {

using VideoBiosTest = MachineTest;

// Reads bytes from p until a zero byte or 256 characters, whichever comes first.
std::string readString(Machine& m, FarPtr p) {
    std::string s;
    for (uint8_t c; (c = m.read8(p.linear() + uint32_t(s.size()))) != 0 && s.size() < 256;) s += char(c);
    return s;
}

TEST_F(VideoBiosTest, Mode12hSetsDataAreaFontVectorAndKeepsMemoryOnRequest) {
    setMode(0x12);
    // The data area holds the mode at 449h, 80 columns at 44Ah and the rows less one at 484h (30
    // rows of 16 lines). It holds 16 scan lines per character at 485h and the CRTC port at 463h.
    EXPECT_EQ(m.read8(0x449), 0x12);
    EXPECT_EQ(m.read16(0x44A), 80);
    EXPECT_EQ(m.read8(0x484), 29);
    EXPECT_EQ(m.read16(0x485), 16);
    EXPECT_EQ(m.read16(0x463), 0x3D4);
    // The INT 43h vector, offset then segment, points to the 8x16 font: 256 characters of 16
    // bytes.
    const FarPtr font{m.read16(0x43 * 4 + 2), m.read16(0x43 * 4)};
    uint8_t glyphs[4096];
    m.readBlock(font.linear(), glyphs, sizeof glyphs);
    EXPECT_EQ(0, std::memcmp(glyphs, fonts::kVga8x16.data(), sizeof glyphs));

    // Function 0Fh returns the mode in AL and the columns in AH.
    Registers r = call(0x10, 0x0F00);
    EXPECT_EQ(r.al(), 0x12);
    EXPECT_EQ(r.ah(), 80);

    // A colour 7 pixel at (5, 5) that the next mode set either keeps or clears.
    call(0x10, 0x0C07, 0, 5, 5);
    setMode(0x92);  // bit 7: keep video memory
    EXPECT_EQ(m.pixel(5, 5), 7);
    // The reported mode keeps bit 7.
    EXPECT_EQ(call(0x10, 0x0F00).al(), 0x92);
    setMode(0x12);
    EXPECT_EQ(m.pixel(5, 5), 0);
}

TEST_F(VideoBiosTest, FontInformation) {
    setMode(0x12);
    // Function 1130h with BH 06h returns the 8x16 font in ES:BP, the bytes per character in CX and
    // the rows less one in DL.
    Registers r = call(0x10, 0x1130, 0x0600);
    EXPECT_EQ(r.cx, 16);
    EXPECT_EQ(r.dl(), 29);
    EXPECT_EQ(m.read8(FarPtr{r.es, r.bp}.linear() + 'A' * 16 + 5), fonts::kVga8x16['A' * 16 + 5]);
    // BH 03h returns the 8x8 font, 256 characters of 8 bytes.
    r = call(0x10, 0x1130, 0x0300);
    uint8_t glyphs[2048];
    m.readBlock(FarPtr{r.es, r.bp}.linear(), glyphs, sizeof glyphs);
    EXPECT_EQ(0, std::memcmp(glyphs, fonts::kVga8x8.data(), sizeof glyphs));
    EXPECT_GE(r.es, 0xF000) << "the ROM fonts live in the ROM";
}

TEST_F(VideoBiosTest, ScrollMovesCellRowsAndFillsInPlanarMode) {
    setMode(0x12);
    // Something in cell (2, 3) and cell (2, 10).
    call(0x10, 0x0C09, 0, 3 * 8, 2 * 16 + 4);
    call(0x10, 0x0C09, 0, 10 * 8, 2 * 16 + 4);
    // AH 06h scrolls the window up by AL = 1 rows, with BH 0Ch as the fill colour. CX and DX are
    // the top-left and bottom-right corners, with the row in the high byte and the column in the
    // low byte.
    call(0x10, 0x0601, 0x0C00, 0x0102, 0x0508);  // rows 1-5, columns 2-8, up 1, fill 12
    EXPECT_EQ(m.pixel(1 * 16 + 4, 3 * 8), 9) << "moved up one cell row";
    EXPECT_EQ(m.pixel(2 * 16 + 4, 3 * 8), 0) << "the empty row below moved up too";
    // Row 5, column 8, at its last pixel line and column, lies in the row the scroll uncovered.
    EXPECT_EQ(m.pixel(5 * 16 + 15, 8 * 8 + 7), 12) << "uncovered bottom row filled";
    EXPECT_EQ(m.pixel(2 * 16 + 4, 10 * 8), 9) << "outside the window: untouched";
    EXPECT_EQ(m.pixel(0, 2 * 8), 0);

    // AH 07h with AL 0 clears the window. DX FFFFh lies past the screen and clamps to it, so every
    // pixel takes colour 1.
    call(0x10, 0x0700, 0x0100, 0x0000, 0xFFFF);  // clear all; corners clamp to the screen
    EXPECT_EQ(m.pixel(479, 639), 1);
    EXPECT_EQ(m.pixel(0, 0), 1);
}

TEST_F(VideoBiosTest, WriteStringInTextAndGraphicsModes) {
    const char text[] = "Hi\r\nA";
    m.writeBlock(0x30000, text, 5);
    Registers r;
    // In function 1301h, AL bit 0 moves the cursor, and AL bit 1 clear makes BL 1Eh the attribute
    // for every character. CX counts the characters, and DH, DL give row 4, column 3.
    r.ax = 0x1301;
    r.bx = 0x001E;
    r.cx = 5;
    r.dx = 0x0403;
    // The string is at 3000:0000, linear 30000h.
    r.es = 0x3000;
    m.interrupt(0x10, r);  // text mode 03h after power-on
    // 1E48h is 'H' with attribute 1Eh at row 4, column 3; 'i' is 69h.
    EXPECT_EQ(m.read16(0xB8000 + (4 * 80 + 3) * 2), 0x1E48);
    EXPECT_EQ(m.read16(0xB8000 + (4 * 80 + 4) * 2), 0x1E69);
    EXPECT_EQ(m.read16(0xB8000 + (5 * 80 + 0) * 2), 0x1E41) << "CR LF start a new line";
    EXPECT_EQ(call(0x10, 0x0300).dx, 0x0501) << "AL bit 0 moves the cursor";

    setMode(0x12);
    r.ax = 0x1300;  // cursor stays
    r.bx = 0x000E;
    r.cx = 1;
    r.dx = 0x0102;  // row 1, column 2
    r.bp = 4;       // "A"
    m.interrupt(0x10, r);
    // Each glyph bit maps to one pixel; text row 1 starts at y 16 and column 2 at x 16.
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < 8; ++k) {
            const bool set = fonts::kVga8x16['A' * 16 + i] & (0x80 >> k);
            ASSERT_EQ(m.pixel(16 + i, 16 + k), set ? 14 : 0) << "row " << i << " col " << k;
        }
    // The mode set put the cursor at 0,0, and 1300h left it there.
    EXPECT_EQ(call(0x10, 0x0300).dx, 0x0000);
}

TEST_F(VideoBiosTest, VbeReportsControllerAndModes) {
    Registers r;
    // 4F00h fills the controller block at ES:DI, 2000:0010 (linear 20010h), and returns AX 004Fh
    // on success.
    r.ax = 0x4F00;
    r.es = 0x2000;
    r.di = 0x0010;
    m.interrupt(0x10, r);
    ASSERT_EQ(r.ax, 0x004F);
    char sig[4];
    m.readBlock(0x20010, sig, 4);
    EXPECT_EQ(std::string(sig, 4), "VESA");
    // Offset 4 of the block holds the version, 0200h.
    EXPECT_EQ(m.read16(0x20014), 0x0200);
    // Offset 6 holds the OEM string's far pointer, offset word first.
    const std::string oem = readString(m, {m.read16(0x20018), m.read16(0x20016)});
    EXPECT_FALSE(oem.empty());
    // Offset 0Eh holds the far pointer to the mode list, whose first entry is 100h.
    const FarPtr list{m.read16(0x20020), m.read16(0x2001E)};
    EXPECT_EQ(m.read16(list.linear()), 0x100);

    for (auto [mode, w, h] : {std::tuple{0x100, 640, 400}, {0x101, 640, 480}, {0x103, 800, 600}, {0x105, 1024, 768}}) {
        EXPECT_EQ(call(0x10, 0x4F02, uint16_t(mode)).ax, 0x004F);
        EXPECT_EQ(call(0x10, 0x4F03).bx, mode);
        EXPECT_EQ(m.screenWidth(), w);
        EXPECT_EQ(m.screenHeight(), h);
        // The rows less one: for mode 105h, 768 / 16 - 1 = 47.
        EXPECT_EQ(m.read8(0x484), h / 16 - 1);
    }
    EXPECT_EQ(call(0x10, 0x4F02, 0x0012).ax, 0x004F) << "BIOS modes through VBE";
    EXPECT_EQ(call(0x10, 0x4F03).bx, 0x12);
    // Mode 104h is refused with AX 014Fh.
    EXPECT_EQ(call(0x10, 0x4F02, 0x0104).ax, 0x014F);
    EXPECT_EQ(call(0x10, 0x4F03).bx, 0x12) << "a failed set changes nothing";
}

TEST_F(VideoBiosTest, VbeWindowWritesLandAtBankTimes64KPlusOffset) {
    // Mode 105h is 1024 by 768 with one byte per pixel.
    call(0x10, 0x4F02, 0x0105);
    // 4F05h with BH 0 sets window A to bank DX = 3, so window offset 1234h lands at video byte 3 *
    // 10000h + 1234h.
    EXPECT_EQ(call(0x10, 0x4F05, 0x0000, 0, 3).ax, 0x004F);
    m.write8(kWindow + 0x1234, 0x77);
    m.write16(kWindow + 0xFFFF, 0xBBAA);  // the second byte runs past the window
    EXPECT_EQ(m.videoByte(3 * 0x10000 + 0x1234), 0x77);
    EXPECT_EQ(m.videoByte(3 * 0x10000 + 0xFFFF), 0xAA);
    EXPECT_EQ(m.videoByte(4 * 0x10000), 0x00) << "the window does not spill into the next bank";
    const uint32_t offset = 3 * 0x10000 + 0x1234;
    // At 1024 bytes per row, 3 * 65536 + 4660 = 201268 is row 196, column 564.
    EXPECT_EQ(m.pixel(int(offset / 1024), int(offset % 1024)), 0x77);
    // BH 1 reads the window position back in DX.
    EXPECT_EQ(call(0x10, 0x4F05, 0x0100).dx, 3);
    EXPECT_EQ(m.read8(kWindow + 0x1234), 0x77);

    // Display start moves the frame.
    m.out8(0x3C8, 0x77);
    // DAC entry 77h becomes 63, 0, 63, shown as FF00FFh.
    for (uint8_t v : {63, 0, 63}) m.out8(0x3C9, v);
    // 4F07h with BL 0 takes the first visible pixel in CX and the first line in DX, so the written
    // pixel becomes the frame's first.
    call(0x10, 0x4F07, 0x0000, uint16_t(offset % 1024), uint16_t(offset / 1024));
    host::Frame f;
    m.renderFrame(f);
    EXPECT_EQ(f.pixels[0], 0xFF00FFu);
    // BL 1 reads the display start back.
    Registers r = call(0x10, 0x4F07, 0x0001);
    EXPECT_EQ(r.cx, offset % 1024);
    EXPECT_EQ(r.dx, offset / 1024);

    // Banks past video memory wrap.
    call(0x10, 0x4F05, 0x0000, 0, 16 + 3);
    EXPECT_EQ(m.read8(kWindow + 0x1234), 0x77);
}

TEST(VideoBiosWithoutVesa, EveryVbeCallFails) {
    test_support::NullHost host;
    // With VESA off, every 4Fh function must return something other than 004Fh, and the power-on
    // mode 03h must stay.
    Machine m(host, MachineOptions{.vesa = false});
    for (uint16_t ax : {0x4F00, 0x4F01, 0x4F02, 0x4F03, 0x4F05, 0x4F07}) {
        Registers r;
        r.ax = ax;
        r.bx = 0x101;
        m.interrupt(0x10, r);
        EXPECT_NE(r.ax, 0x004F) << std::hex << ax;
    }
    EXPECT_EQ(m.videoMode(), 0x03);
}

}  // namespace
}  // namespace pc::testing

namespace pc::testing {
namespace {

TEST_F(VideoBiosTest, TextModeShowsTheBlinkingHardwareCursorButNotToTheReader) {
    setMode(0x03);
    m.write16(0xB8000 + (2 * 80 + 3) * 2, 0x1E41);  // 'A', yellow on blue, at row 2, column 3
    Registers r;
    r.ax = 0x0200;
    // DH 2 and DL 3 put the cursor on the 'A'.
    r.dx = 0x0203;
    m.interrupt(0x10, r);
    // Scan lines 13 and 14 of the cell (the mode's underline cursor) in its foreground.
    auto cursorLines = [&](const host::Frame& f) {
        int lit = 0;
        for (int line = 0; line < 16; ++line) {
            const uint32_t* row = &f.pixels[size_t(2 * 16 + line) * 640 + 3 * 8];
            if (std::all_of(row, row + 8, [&](uint32_t p) { return p == m.paletteColour(14); })) lit |= 1 << line;
        }
        return lit;
    };
    host::Frame frame;
    host.setTime(0);
    m.renderFrame(frame);
    ASSERT_EQ(frame.height, 400);
    EXPECT_EQ(cursorLines(frame), 0x6000);
    // renderCells draws the same cells without the cursor.
    m.renderCells(frame);
    EXPECT_EQ(cursorLines(frame), 0);
    host.setTime(Vga::kFrameMicros * Vga::kCursorBlinkFrames / 2);  // the dark half of the blink
    m.renderFrame(frame);
    EXPECT_EQ(cursorLines(frame), 0);

    host.setTime(0);
    r.ax = 0x0100;
    r.cx = 0x2000;  // cursor off
    m.interrupt(0x10, r);
    m.renderFrame(frame);
    EXPECT_EQ(cursorLines(frame), 0);
    r.cx = 0x000F;  // full cell
    m.interrupt(0x10, r);
    m.renderFrame(frame);
    EXPECT_EQ(cursorLines(frame), 0xFFFF);
}

}  // namespace
}  // namespace pc::testing
