#include "host/screen_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "fonts/fonts.h"

#include "fake_pc.h"

namespace host {
namespace {

using testing::FakePc;

class ScreenReaderTest : public ::testing::Test {
protected:
    ScreenText read() const { return ScreenReader().read(pc.frame, paletteOf(pc)); }
    FakePc pc;
};

TEST_F(ScreenReaderTest, ReadsBackEveryGlyphInEveryColourPair) {
    // All 256 codes, each with its own foreground/background pair.
    for (int code = 0; code < 256; ++code) {
        const int fg = code % 16;
        const int bg = (fg + 1 + code / 16 % 15) % 16;  // never equal to fg
        pc.write(code / 80, code % 80, std::string(1, char(code)), fg, bg);
    }
    const ScreenText screen = read();
    ASSERT_EQ(screen.columns, 80);
    ASSERT_EQ(screen.rows, 30);
    for (int code = 0; code < 256; ++code) {
        const Cell& cell = screen.at(code / 80, code % 80);
        const int fg = code % 16;
        const int bg = (fg + 1 + code / 16 % 15) % 16;
        SCOPED_TRACE(::testing::Message() << "code " << code << " fg " << fg << " bg " << bg);
        ASSERT_TRUE(cell.known);
        const bool blank = code == 0x00 || code == 0x20 || code == 0xFF;
        if (blank) {
            EXPECT_EQ(cell.ch, 0x20);
            EXPECT_EQ(cell.bg, bg);
        } else if (code == 0xDB) {  // a solid block is a blank of its colour
            EXPECT_EQ(cell.ch, 0x20);
            EXPECT_EQ(cell.bg, fg);
        } else if (cell.ch == code) {
            EXPECT_EQ(cell.fg, fg);
            EXPECT_EQ(cell.bg, bg);
        } else {
            // A glyph whose inverse is another glyph may read the other way round.
            EXPECT_TRUE((code >= 7 && code <= 10) || (code >= 0xDC && code <= 0xDF)) << "read as " << int(cell.ch);
            EXPECT_EQ(cell.fg, bg);
            EXPECT_EQ(cell.bg, fg);
        }
    }
}

// Text drawn in a shipped font reads as the same text: every glyph the font
// draws in its own way reads as its code, in its colours.
TEST_F(ScreenReaderTest, ReadsTheShippedFonts) {
    for (const fonts::FontFile& file : fonts::kFontFiles) {
        SCOPED_TRACE(file.name);
        const std::array<uint8_t, 4096>& font = *file.glyphs;
        for (int code = 0; code < 256; ++code) {
            const int fg = code % 16;
            const int bg = (fg + 1 + code / 16 % 15) % 16;
            pc.write(code / 80, code % 80, std::string(1, char(code)), fg, bg, font);
        }
        pc.write(4, 0, "Screen Designer, VELK.SD. \xC9\xCD\xBB", 14, 1, font);
        const ScreenText screen = read();
        for (int code = 0; code < 256; ++code) {
            if (std::equal(font.begin() + code * 16, font.begin() + code * 16 + 16,
                           fonts::kVga8x16.begin() + code * 16))
                continue;  // drawn as the BIOS draws it: read as above
            const Cell& cell = screen.at(code / 80, code % 80);
            const int fg = code % 16;
            const int bg = (fg + 1 + code / 16 % 15) % 16;
            EXPECT_TRUE(cell.known && cell.ch == code && cell.fg == fg && cell.bg == bg)
                << "code " << code << " read as " << int(cell.ch) << (cell.known ? "" : " (unknown)");
        }
        const std::string dump = dumpText(screen);
        const size_t start = dump.find("Screen");
        EXPECT_EQ(dump.substr(start, dump.find('\n', start) - start), "Screen Designer, VELK.SD. \u2554\u2550\u2557");
    }
}

TEST_F(ScreenReaderTest, ReadsTheSmallFontAndMarksOverdrawnCellsUnknown) {
    pc.write(2, 0, "Ok", 14, 1);
    pc.write8x8(2, 2, 'Q', 15, 4);
    pc.write(3, 0, "AB", 7, 0);
    pc.pixel(3 * 16 + 5, 3) = testing::kStandardPalette[7];   // a stray pixel in a glyph
    pc.pixel(3 * 16 + 5, 9) = testing::kStandardPalette[12];  // a third colour
    pc.pixel(4 * 16, 0) = 0x123456;                           // a colour outside the palette

    const ScreenText screen = read();
    EXPECT_EQ(screen.at(2, 0).ch, 'O');
    EXPECT_EQ(screen.at(2, 1).fg, 14);
    EXPECT_EQ(screen.at(2, 1).bg, 1);
    EXPECT_TRUE(screen.at(2, 2).known);
    EXPECT_EQ(screen.at(2, 2).ch, 'Q');
    EXPECT_EQ(screen.at(2, 2).fg, 15);
    EXPECT_EQ(screen.at(2, 2).bg, 4);
    EXPECT_FALSE(screen.at(3, 0).known);
    EXPECT_FALSE(screen.at(3, 1).known);
    EXPECT_FALSE(screen.at(4, 0).known);
    EXPECT_TRUE(screen.at(4, 1).known);
}

TEST_F(ScreenReaderTest, DumpsUtf8LinesWithTrailingBlanksDropped) {
    FakePc small(8 * 6, 16 * 3);
    small.write(0, 0, "\xC9\xCD\xBB", 15, 1);  // box corner and double line
    small.write(1, 1, "a \x01", 7, 0);
    small.pixel(2 * 16, 8 * 5) = 0x123456;
    const ScreenText screen = ScreenReader().read(small.frame, paletteOf(small));
    EXPECT_EQ(dumpText(screen),
              "\u2554\u2550\u2557\n"
              " a \u263A\n"
              "     \uFFFD\n");
}

TEST_F(ScreenReaderTest, AFrameShorterThanItsSizeReadsAsEmpty) {
    pc.frame.pixels.resize(100);
    const ScreenText screen = read();
    EXPECT_EQ(screen.rows, 0);
    EXPECT_EQ(dumpText(screen), "");
}

}  // namespace
}  // namespace host
