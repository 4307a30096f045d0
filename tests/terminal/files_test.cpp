/*
 * Tests font and icon files read from the rig's scratch directory: 4096-byte fonts loaded into
 * slot 2, FIC icons drawn pixel by pixel and clipped at the screen, and Windows icons drawn from
 * their bottom row up. Font names are looked up in the current directory first, then in a
 * directory of shipped fonts passed to the rig. Tests judge a loaded font by counting pixels lit
 * in foreground 14 in a cell; solidFont lights 4 * 8 = 32, an all-zero font none.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "terminal/callables.h"
#include "tests/terminal/terminal_rig.h"

namespace terminal::testing {
namespace {

class FontAndIconFiles : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        rig.gt.GTINIT(GetParam());
        rig.gt.primitives().fillRect(0, 0, 479, 639, 0);
    }
    Rig rig;
};

std::string backEndName(const ::testing::TestParamInfo<int>& p) { return p.param == 4 ? "Planar" : "Banked"; }

// 4096 bytes are 256 glyphs of 16 rows; i % 16 < 4 lights the top four rows of every glyph.
std::string solidFont() {
    std::string font(4096, '\0');
    for (size_t i = 0; i < font.size(); ++i) font[i] = char(i % 16 < 4 ? 0xFF : 0x00);  // top 4 rows lit
    return font;
}

TEST_P(FontAndIconFiles, FontFileLoadsIntoSlotTwo) {
    struct Case {
        const char* file;
        std::string bytes;
        int result;
        bool changes;
    };
    rig.dir.write("zero.fon", std::string(4096, '\0'));
    ASSERT_EQ(rig.gt.VESALOADFO("zero.fon"), 0);
    const Case cases[] = {
        {"short.fon", solidFont().substr(0, 4095), -1, false},
        {"LONG.FON", solidFont() + std::string(100, '\xFF'), 0, true},  // opened as "long.fon" too
        {"missing.fon", "", -1, false},
    };
    rig.context.colours = {14, 1};
    rig.gt.VESASETFON(2);
    for (const Case& c : cases) {
        if (!c.bytes.empty()) rig.dir.write(c.file, c.bytes);
        // Each case starts from the all-zero font in slot 2, so a failed load shows as no lit
        // pixels.
        rig.gt.VESALOADFO("zero.fon");
        // A 4095-byte file and a missing file return -1 and leave slot 2 alone; a file longer than
        // 4096 bytes loads.
        EXPECT_EQ(callFunction(rig.gt, "VESALOADFO", {c.file})->number(), c.result) << c.file;
        rig.gt.writeAt(0, 0, "Aj");
        auto cell = rig.cellPixels(0, 1);
        // The zero font makes every character a background cell.
        int lit = 0;
        for (int v : cell) lit += v == 14;
        EXPECT_EQ(lit, c.changes ? 4 * 8 : 0) << c.file;
    }
}

TEST_P(FontAndIconFiles, SlotTwoHoldsTheBiosGlyphsUntilAFontIsLoaded) {
    rig.context.colours = {14, 1};
    auto cellOf = [&](int font) {
        rig.gt.VESASETFON(font);
        rig.gt.writeAt(0, 0, "A");
        return rig.cellPixels(0, 0);
    };
    const auto bios = cellOf(0);
    // Before any load, slot 2 draws like slot 0, and a failed load keeps it that way.
    EXPECT_EQ(cellOf(2), bios);
    rig.dir.write("short.fon", solidFont().substr(0, 100));
    EXPECT_EQ(rig.gt.VESALOADFO("short.fon"), -1);
    EXPECT_EQ(cellOf(2), bios);
    rig.dir.write("zero.fon", std::string(4096, '\0'));
    ASSERT_EQ(rig.gt.VESALOADFO("zero.fon"), 0);
    rig.gt.GTCLOSE();
    rig.gt.GTINIT(GetParam());  // a loaded font outlives the terminal's restart
    rig.context.colours = {14, 1};
    EXPECT_NE(cellOf(2), bios);
}

TEST_P(FontAndIconFiles, FicIconRowsOfPixels) {
    // Builds a FIC file: a 16-byte header with the magic at bytes 0 to 2, rows and width
    // little-endian at 3 to 4 and 5 to 6, then one byte per pixel row by row.
    auto fic = [](uint16_t rows, uint16_t width, std::string pixels, const char* magic = "FIC") {
        std::string header(16, '\0');
        header.replace(0, 3, magic);
        header[3] = char(rows & 0xFF), header[4] = char(rows >> 8);
        header[5] = char(width & 0xFF), header[6] = char(width >> 8);
        return header + pixels;
    };
    rig.dir.write("a.fic", fic(2, 3, "\x01\x02\x03\x04\x05\x06"));
    rig.dir.write("empty.fic", fic(0, 3, "\x01\x02\x03"));
    rig.dir.write("narrow.fic", fic(3, 0, "\x01\x02\x03"));
    rig.dir.write("bad.fic", fic(2, 3, "\x01\x02\x03\x04\x05\x06", "FIX"));
    rig.dir.write("short.fic", fic(3, 2, "\x07\x08"));
    // Zero rows, zero width, wrong magic or no file: none of these touches the pixels around (40,
    // 50).
    for (const char* f : {"empty.fic", "narrow.fic", "bad.fic", "none.fic"})
        callFunction(rig.gt, "VESASHOWIC", {40, 50, f});
    for (int y = 35; y < 50; ++y)
        for (int x = 45; x < 60; ++x) ASSERT_EQ(rig.pixel(y, x), 0);

    // The first argument is the row: the six pixels land at rows 40 and 41, columns 50 to 52.
    rig.gt.VESASHOWIC(40, 50, "a.fic");
    EXPECT_EQ(rig.pixel(40, 50), 1);
    EXPECT_EQ(rig.pixel(40, 52), 3);
    EXPECT_EQ(rig.pixel(41, 50), 4);
    EXPECT_EQ(rig.pixel(41, 52), 6);
    EXPECT_EQ(rig.pixel(40, 53), 0);
    EXPECT_EQ(rig.pixel(42, 50), 0);

    rig.gt.VESASHOWIC(60, 50, "short.fic");  // the missing rows repeat the last one read
    for (int y = 60; y < 63; ++y) {
        EXPECT_EQ(rig.pixel(y, 50), 7);
        EXPECT_EQ(rig.pixel(y, 51), 8);
    }
}

TEST_P(FontAndIconFiles, FicIconClippedAtTheScreenEdges) {
    const int width = rig.gt.display().screenWidth, height = rig.gt.display().screenHeight;
    auto fic = [](uint16_t rows, uint16_t cols, std::string pixels) {
        std::string header = "FIC" + std::string(13, '\0');
        header[3] = char(rows & 0xFF), header[4] = char(rows >> 8);
        header[5] = char(cols & 0xFF), header[6] = char(cols >> 8);
        return header + pixels;
    };
    // A row running past the right edge does not spill into the next row.
    rig.dir.write("edge.fic", fic(1, 20, std::string(20, '\x05')));
    rig.gt.VESASHOWIC(uint16_t(height - 2), uint16_t(width - 10), "edge.fic");
    EXPECT_EQ(rig.pixel(height - 2, width - 10), 5);
    EXPECT_EQ(rig.pixel(height - 2, width - 1), 5);
    // The ten pixels past the right edge are dropped, not wrapped into the left of the bottom row.
    for (int x = 0; x < 12; ++x) ASSERT_EQ(rig.pixel(height - 1, x), 0) << x;
    // A header claiming 61,440 rows of 61,440 pixels draws the screen's part
    // of it, every row repeating the short file's only row.
    rig.dir.write("huge.fic", fic(0xF000, 0xF000, "\x01\x02\x03"));
    rig.gt.VESASHOWIC(10, 20, "huge.fic");
    for (int y : {10, 11, height - 1}) {
        EXPECT_EQ(rig.pixel(y, 20), 1) << y;
        EXPECT_EQ(rig.pixel(y, 22), 3) << y;
        EXPECT_EQ(rig.pixel(y, 23), 0) << y;
    }
    EXPECT_EQ(rig.pixel(9, 20), 0);
}

TEST_P(FontAndIconFiles, WindowsIconFromItsBottomRow) {
    // The data after the first 126 bytes is 32 x 32 pixels at half a byte each, 512 bytes; its
    // first 16 bytes are the bottom row.
    std::string bits(512, '\xCC');
    bits.replace(0, 16, std::string("\x12\x34\x56\x78\x9A\xBC\xDE\xF0\x12\x34\x56\x78\x9A\xBC\xDE\xF0", 16));
    rig.dir.write("pic.ico", std::string(126, '\x55') + bits);
    callFunction(rig.gt, "SHOWICO", {"pic.ico", 100, 10});
    for (int y = 60; y < 110; ++y)
        for (int x = 0; x < 50; ++x) {
            // Row 100 is the bottom edge, so the icon covers rows 69 to 100 and columns 10 to 41.
            bool inside = y >= 69 && y <= 100 && x >= 10 && x <= 41;
            if (!inside) {
                ASSERT_EQ(rig.pixel(y, x), 0) << y << "," << x;
            } else if (y < 100) {
                ASSERT_EQ(rig.pixel(y, x), 12) << y << "," << x;
            }
        }
    std::vector<int> bottom;
    for (int x = 10; x < 26; ++x) bottom.push_back(rig.pixel(100, x));
    // The bottom row, one nibble per pixel, must read 1 to 15 then 0; every row above comes from
    // the filler bytes and must be 12.
    EXPECT_EQ(bottom, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0}));
    // A missing icon is called with nothing checked but that the call returns.
    rig.gt.SHOWICO("none.ico", 200, 10);
}

// A font is looked for in the current directory, then among the shipped fonts.
class FontLookup : public ::testing::Test {
protected:
    FontLookup() {
        shipped.write("antique.fon", solidFont());
        shipped.write("courier.fon", solidFont());
        // courier.fon exists in both places, blank here and solid among the shipped fonts, so a
        // test can tell which was found.
        rig.dir.write("courier.fon", std::string(4096, '\0'));
    }
    test_support::ScratchDir shipped;
    Rig rig{RigOptions{true, true, shipped.path().string()}};
};

TEST_F(FontLookup, CurrentDirectoryFirstThenShippedFonts) {
    const std::string inShipped = shipped.path().string() + "/antique.fon";
    // Each name with the path findFontFile should return, or nullopt when it must find nothing.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"courier.fon", "courier.fon"},
        {"COURIER.FON", "COURIER.FON"},  // as DOS finds it, any case
        {"antique.fon", inShipped},
        {"ANTIQUE.FON", shipped.path().string() + "/ANTIQUE.FON"},
        {"roman.fon", std::nullopt},
        {"sub\\antique.fon", std::nullopt},  // only a bare name falls back
        {"C:antique.fon", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},  // a directory is no font file
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(rig.gt.findFontFile(name), expected) << name;

    Rig noShipped;
    // A rig without a shipped directory finds only what the current directory holds.
    EXPECT_EQ(noShipped.gt.findFontFile("antique.fon"), std::nullopt);
}

TEST_F(FontLookup, LoadsTheFileItFinds) {
    rig.gt.GTINIT(kPlanarInitMode);
    rig.context.colours = {14, 1};
    rig.gt.VESASETFON(2);
    auto litInCell = [&] {
        rig.gt.writeAt(0, 0, "A");
        int lit = 0;
        for (int v : rig.cellPixels(0, 0)) lit += v == 14;
        return lit;
    };
    ASSERT_EQ(rig.gt.VESALOADFO("antique.fon"), 0);  // shipped only
    EXPECT_EQ(litInCell(), 4 * 8);
    ASSERT_EQ(rig.gt.VESALOADFO("courier.fon"), 0);  // the current directory's, all blank
    EXPECT_EQ(litInCell(), 0);
    rig.dir.write("courier.fon", "short");
    // A current-directory file too short to load makes the load fall back to the shipped file of
    // the same name.
    EXPECT_EQ(rig.gt.VESALOADFO("courier.fon"), 0);  // found but short: the shipped one instead
    EXPECT_EQ(litInCell(), 4 * 8);
    rig.dir.write("roman.fon", "");
    EXPECT_EQ(rig.gt.VESALOADFO("roman.fon"), -1);  // short and none shipped: slot 2 unchanged
    EXPECT_EQ(litInCell(), 4 * 8);
}

INSTANTIATE_TEST_SUITE_P(Files, FontAndIconFiles, ::testing::Values(4, 1), backEndName);

}  // namespace
}  // namespace terminal::testing
