#include <gtest/gtest.h>

#include <set>

#include "tests/terminal/terminal_rig.h"

namespace terminal::testing {
namespace {

// GTINIT mode 4 (planar) and 1 (banked 640 x 480).
class BothBackEnds : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        rig.gt.GTINIT(GetParam());
        px = &rig.gt.primitives();
        px->fillRect(0, 0, 479, 639, 0);
    }
    std::set<std::pair<int, int>> lit(int top, int left, int bottom, int right) {
        std::set<std::pair<int, int>> out;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (rig.pixel(y, x) != 0) out.insert({y, x});
        return out;
    }
    Rig rig;
    Primitives* px = nullptr;
};

std::string backEndName(const ::testing::TestParamInfo<int>& p) { return p.param == 4 ? "Planar" : "Banked"; }

TEST_P(BothBackEnds, PixelsInsideTheScreenOnly) {
    px->putPixel(7, 9, 12);
    EXPECT_EQ(px->getPixel(7, 9), 12);
    EXPECT_EQ(rig.pixel(7, 9), 12);
    px->putPixel(3, 640, 9);
    px->putPixel(480, 3, 9);
    EXPECT_EQ(px->getPixel(3, 640), 0);
    EXPECT_TRUE(lit(0, 0, 479, 639) == (std::set<std::pair<int, int>>{{7, 9}}));
}

TEST_P(BothBackEnds, LineHasBothEndsAndOnePixelPerMajorStep) {
    px->line(0, 0, 100, 10, 14);
    auto pixels = lit(0, 0, 120, 20);
    EXPECT_EQ(pixels.size(), 101u);
    EXPECT_TRUE(pixels.count({0, 0}));
    EXPECT_TRUE(pixels.count({100, 10}));
    std::set<int> rows;
    for (auto [y, x] : pixels) rows.insert(y);
    EXPECT_EQ(rows.size(), 101u);

    // Drawn the other way round: the same pixels.
    px->fillRect(0, 0, 120, 20, 0);
    px->line(100, 10, 0, 0, 14);
    EXPECT_EQ(lit(0, 0, 120, 20), pixels);
}

TEST_P(BothBackEnds, HorizontalAndVerticalRunsTakeEndsInEitherOrder) {
    px->hline(5, 20, 10, 3);
    px->vline(30, 40, 33, 3);
    std::set<std::pair<int, int>> want;
    for (int x = 10; x <= 20; ++x) want.insert({5, x});
    for (int y = 33; y <= 40; ++y) want.insert({y, 30});
    EXPECT_EQ(lit(0, 0, 60, 60), want);
}

TEST_P(BothBackEnds, ClearingScrollLeavesTheBackground) {
    px->fillRect(80, 40, 127, 95, 14);
    rig.context.colours = {15, 4};
    rig.gt.scrollRegion(5, 5, 6, 10, 0);
    for (int y = 80; y < 112; ++y)
        for (int x = 40; x < 88; ++x) ASSERT_EQ(rig.pixel(y, x), 4) << y << "," << x;
    EXPECT_EQ(rig.pixel(112, 40), 14);  // the row below and the column right of it stay
    EXPECT_EQ(rig.pixel(80, 88), 14);
}

TEST_P(BothBackEnds, ScrollMovesCellsUpAndDown) {
    rig.context.colours = {15, 1};
    rig.gt.writeAt(6, 5, "AB");
    auto a = rig.cellPixels(6, 5);
    rig.gt.scrollRegion(4, 0, 8, 79, 1);
    EXPECT_EQ(rig.cellPixels(5, 5), a);
    rig.gt.scrollRegion(4, 0, 8, 79, -2);
    EXPECT_EQ(rig.cellPixels(7, 5), a);
    // Rectangles that are turned inside out do nothing.
    rig.gt.scrollRegion(8, 0, 4, 79, 0);
    EXPECT_EQ(rig.cellPixels(7, 5), a);
}

TEST_P(BothBackEnds, BlocksRoundTripAtAnyAlignment) {
    for (int y = 20; y < 36; ++y)
        for (int x = 3; x < 30; ++x) px->putPixel(uint16_t(y), uint16_t(x), uint8_t((x * 3 + y) % 16));
    std::vector<uint8_t> block(px->nativeBlockSize(20, 3, 35, 29));
    px->getBlock(20, 3, 35, 29, block);
    px->putBlock(100, 205, 115, 231, block);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 27; ++x) ASSERT_EQ(rig.pixel(100 + y, 205 + x), rig.pixel(20 + y, 3 + x)) << y << "," << x;
    EXPECT_EQ(rig.pixel(100, 204), 0);  // neighbours untouched
    EXPECT_EQ(rig.pixel(100, 232), 0);
}

TEST_P(BothBackEnds, DriverLeavesVgaRegistersAtDefaults) {
    auto gcRegister = [&](uint8_t index) {
        rig.machine.out8(0x3CE, index);
        return rig.machine.in8(0x3CF);
    };
    std::vector<uint8_t> block(px->nativeBlockSize(0, 3, 15, 12));
    rig.gt.writeAt(2, 2, "x");
    px->putPixel(1, 1, 5);
    px->getPixel(1, 1);
    px->line(0, 0, 30, 7, 2);
    px->getBlock(0, 3, 15, 12, block);
    px->putBlock(0, 3, 15, 12, block);
    EXPECT_EQ(gcRegister(0x00), 0x00);         // set/reset
    EXPECT_EQ(gcRegister(0x01), 0x00);         // enable set/reset
    EXPECT_EQ(gcRegister(0x03), 0x00);         // function
    EXPECT_EQ(gcRegister(0x05) & 0x0B, 0x00);  // write and read mode
    EXPECT_EQ(gcRegister(0x07) & 0x0F, 0x0F);  // colour don't care
    EXPECT_EQ(gcRegister(0x08), 0xFF);         // bit mask
    rig.machine.out8(0x3C4, 0x02);
    EXPECT_EQ(rig.machine.in8(0x3C5) & 0x0F, 0x0F);  // map mask
}

INSTANTIATE_TEST_SUITE_P(Primitives, BothBackEnds, ::testing::Values(4, 1), backEndName);

TEST(Planar, GetBlockAtXThreeRotatesThePixelIntoBitSeven) {
    Rig rig;
    rig.gt.GTINIT(4);
    Primitives& px = rig.gt.primitives();
    px.fillRect(0, 0, 10, 20, 0);
    px.putPixel(4, 3, 0x9);   // planes 3 and 0
    px.putPixel(4, 10, 0x6);  // planes 2 and 1, last pixel of the block
    px.putPixel(4, 11, 0xF);  // just outside: its bits stay clear
    std::vector<uint8_t> block(px.nativeBlockSize(4, 3, 5, 10));
    ASSERT_EQ(block.size(), 8u);  // 4 planes x 2 rows x 1 byte
    px.getBlock(4, 3, 5, 10, block);
    // Planes 3, 2, 1, 0; row 4 then row 5.
    EXPECT_EQ(block, (std::vector<uint8_t>{0x80, 0x00, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00}));
}

struct BankCase {
    int mode;
    int top, left;  // a block of 5 rows x 300 pixels that is not inside one bank
};

class BankCrossing : public ::testing::TestWithParam<BankCase> {};

TEST_P(BankCrossing, DrawsWhatItDrawsInsideOneBank) {
    const BankCase& c = GetParam();
    Rig rig;
    rig.gt.GTINIT(c.mode);
    Primitives& px = rig.gt.primitives();
    std::vector<uint8_t> pattern(size_t(5) * 300);
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = uint8_t(i * 7 + 1);
    px.putBlock(10, 100, 14, 399, pattern);  // inside bank 0
    px.putBlock(uint16_t(c.top), uint16_t(c.left), uint16_t(c.top + 4), uint16_t(c.left + 299), pattern);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 300; ++x)
            ASSERT_EQ(rig.pixel(c.top + y, c.left + x), rig.pixel(10 + y, 100 + x)) << y << "," << x;
    std::vector<uint8_t> back(pattern.size());
    px.getBlock(uint16_t(c.top), uint16_t(c.left), uint16_t(c.top + 4), uint16_t(c.left + 299), back);
    EXPECT_EQ(back, pattern);
}

// 640 wide: offset 65536 is row 102, x 256; 800 wide: row 81, x 736;
// 1024 wide: banks change between rows 63 and 64.
INSTANTIATE_TEST_SUITE_P(Banked, BankCrossing,
                         ::testing::Values(BankCase{1, 100, 150}, BankCase{2, 79, 500}, BankCase{3, 61, 600}),
                         [](const auto& p) {
                             return "Mode" + std::to_string(p.param.mode) + "_Row" + std::to_string(p.param.top) +
                                    "_Column" + std::to_string(p.param.left);
                         });

TEST(Banked, PaletteIndexesUpTo255) {
    Rig rig;
    rig.gt.GTINIT(1);
    rig.gt.VESAPIXEL(400, 600, 250);
    EXPECT_EQ(rig.gt.VESAGETPIX(400, 600), 250);
    EXPECT_EQ(rig.machine.bank(), rig.gt.display().currentBank);
}

}  // namespace
}  // namespace terminal::testing
