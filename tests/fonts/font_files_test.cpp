// The font files shipped with the program, as files and as compiled in.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "fonts/fonts.h"

namespace fonts {

void PrintTo(const FontFile& file, std::ostream* out) { *out << file.name; }

namespace {

using Glyph = std::array<uint8_t, 16>;

Glyph glyphOf(const std::array<uint8_t, 4096>& table, int code) {
    Glyph g{};
    std::copy_n(table.begin() + code * 16, 16, g.begin());
    return g;
}

Glyph smallGlyphOf(int code) {  // the 8 x 8 font in the top half of a cell
    Glyph g{};
    std::copy_n(kVga8x8.begin() + code * 8, 8, g.begin());
    return g;
}

bool biosDrawsAlike(int a, int b) { return glyphOf(kVga8x16, a) == glyphOf(kVga8x16, b); }

// Lines, boxes, blocks and control pictures.
bool framePiece(int code) {
    return code < 0x20 || code == 0x7F || (code >= 0xB0 && code <= 0xDF) || code == 0xF9 || code == 0xFA ||
           code == 0xFE;
}

std::string nameOf(const ::testing::TestParamInfo<FontFile>& info) {
    std::string name = info.param.name;
    return name.substr(0, name.find('.'));
}

class ShippedFont : public ::testing::TestWithParam<FontFile> {
protected:
    const std::array<uint8_t, 4096>& table() const { return *GetParam().glyphs; }
};

TEST_P(ShippedFont, FileIsTheCompiledTable) {
    std::ifstream in(std::string(VELK_FONT_DIR) + "/" + GetParam().name, std::ios::binary);
    ASSERT_TRUE(in) << GetParam().name;
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(bytes.size(), 4096u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), table().begin()));
}

TEST_P(ShippedFont, FramePiecesAreTheBiosGlyphsAndLettersItsOwn) {
    int ownLetters = 0;
    for (int code = 0; code < 256; ++code) {
        const bool same = glyphOf(table(), code) == glyphOf(kVga8x16, code);
        if (framePiece(code)) {
            EXPECT_TRUE(same) << "code " << code;
        }
        if (std::isalnum(code)) ownLetters += !same;
    }
    EXPECT_GE(ownLetters, 52);  // nearly every letter and digit in the font's own style (a plain I may match)
}

int pixelsApart(const Glyph& a, const Glyph& b) {
    int n = 0;
    for (size_t r = 0; r < a.size(); ++r) n += std::popcount(uint8_t(a[r] ^ b[r]));
    return n;
}

int pixelsIn(uint8_t row) { return std::popcount(row); }

// Each letter and digit its own bitmap, and the pairs an ornate face at this
// size tends to merge well apart.
TEST_P(ShippedFont, LettersAndDigitsStayApart) {
    std::map<Glyph, int> seen;
    for (int code = 0; code < 128; ++code) {
        if (!std::isalnum(code)) continue;
        const auto [it, added] = seen.emplace(glyphOf(table(), code), code);
        EXPECT_TRUE(added) << char(code) << " is drawn as " << char(it->second);
    }
    for (const char* pair : {"DV", "UN", "CL", "nu", "S5", "B8"})
        EXPECT_GE(pixelsApart(glyphOf(table(), pair[0]), glyphOf(table(), pair[1])), 8) << pair;
}

// 0xFC is a superscript n: ink in the upper half of the cell only.
TEST_P(ShippedFont, SuperscriptNSitsHigh) {
    const Glyph g = glyphOf(table(), 0xFC);
    int high = 0, low = 0;
    for (size_t r = 0; r < g.size(); ++r) (r < 9 ? high : low) += pixelsIn(g[r]);
    EXPECT_GE(high, 6);
    EXPECT_EQ(low, 0);
}

// An accented capital: the accent, a blank row, then the letter; the accent
// whole (a ring, an acute and a tilde at least two rows high).
TEST_P(ShippedFont, AccentedCapitalsKeepTheirAccentsWhole) {
    const struct {
        int code;
        char plain;
        int accentRows;
    } capitals[] = {{0x8E, 'A', 1}, {0x8F, 'A', 2}, {0x90, 'E', 2}, {0x99, 'O', 1}, {0x9A, 'U', 1}, {0xA5, 'N', 2}};
    for (const auto& c : capitals) {
        SCOPED_TRACE(::testing::Message() << "code " << c.code);
        const Glyph g = glyphOf(table(), c.code);
        EXPECT_NE(g, glyphOf(table(), c.plain));
        size_t row = 0;
        while (row < g.size() && g[row] == 0) ++row;
        int rows = 0, pixels = 0;
        for (; row < g.size() && g[row] != 0; ++row, ++rows) pixels += pixelsIn(g[row]);
        EXPECT_GE(rows, c.accentRows);
        EXPECT_GE(pixels, 2);
        int letter = 0;
        for (; row < g.size(); ++row) letter += pixelsIn(g[row]);
        EXPECT_GE(letter, 16) << "no letter below the accent";
    }
}

// Brackets have their ends: the top and bottom rows reach out past the stem.
TEST_P(ShippedFont, BracketsHaveTheirEnds) {
    for (char bracket : {'[', ']'}) {
        const Glyph g = glyphOf(table(), bracket);
        size_t top = 0, bottom = g.size() - 1;
        while (top < g.size() && g[top] == 0) ++top;
        while (bottom > top && g[bottom] == 0) --bottom;
        ASSERT_LT(top + 2, bottom) << bracket;
        const int stem = pixelsIn(g[(top + bottom) / 2]);
        EXPECT_GT(pixelsIn(g[top]), stem) << bracket;
        EXPECT_GT(pixelsIn(g[bottom]), stem) << bracket;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedFont, ::testing::ValuesIn(kFontFiles), nameOf);

TEST(ShippedFonts, DistinctFromEachOther) {
    for (size_t a = 0; a < kFontFiles.size(); ++a)
        for (size_t b = a + 1; b < kFontFiles.size(); ++b) {
            int differ = 0;
            for (int code = 'A'; code <= 'z'; ++code)
                differ += glyphOf(*kFontFiles[a].glyphs, code) != glyphOf(*kFontFiles[b].glyphs, code);
            EXPECT_GT(differ, 40) << kFontFiles[a].name << " and " << kFontFiles[b].name;
        }
}

// A screen reader tells characters apart by bitmap alone, knowing the BIOS
// fonts and every shipped font at once: no bitmap may stand for two codes
// unless the BIOS font itself draws them alike.
TEST(ShippedFonts, NoBitmapStandsForTwoCodes) {
    std::map<Glyph, int> known;
    auto learn = [&](const Glyph& g, int code, const char* font) {
        const auto [it, added] = known.emplace(g, code);
        if (!added && it->second != code && !biosDrawsAlike(it->second, code))
            ADD_FAILURE() << font << ": code " << code << " looks like code " << it->second;
    };
    for (int code = 0; code < 256; ++code) known.emplace(glyphOf(kVga8x16, code), code);
    for (int code = 0; code < 256; ++code) known.emplace(smallGlyphOf(code), code);
    for (const FontFile& file : kFontFiles)
        for (int code = 0; code < 256; ++code) learn(glyphOf(*file.glyphs, code), code, file.name);
}

}  // namespace
}  // namespace fonts
