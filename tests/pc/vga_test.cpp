// The VGA as the graphics terminal drives it: planes, latches, write and
// read modes, the DAC and attribute controller, and the rendered frame.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "pc/vga.h"
#include "support/null_host.h"
#include "tests/pc/machine_fixture.h"

namespace pc::testing {
namespace {

// Every test here starts in mode 12h, 640 by 480 with four planes.
class VgaTest : public MachineTest {
protected:
    void SetUp() override { setMode(0x12); }

    // Collects byte `offset` of planes 0..3 as one array, for whole-byte comparisons.
    std::array<uint8_t, 4> planes(uint16_t offset) const {
        return {m.planeByte(0, offset), m.planeByte(1, offset), m.planeByte(2, offset), m.planeByte(3, offset)};
    }
    // Renders a whole frame on every call, so each check sees the registers as they stand. Pixels
    // are stored row by row, `width` to a row.
    uint32_t framePixel(int y, int x) {
        host::Frame f;
        m.renderFrame(f);
        return f.pixels[size_t(y) * size_t(f.width) + size_t(x)];
    }
};

TEST_F(VgaTest, PixelYXIsBitOfByteInEveryPlane) {
    // Colour 1011b at (y 3, x 10): byte 3 * 80 + 1, bit 7 - 2.
    call(0x10, 0x0C0B, 0, 10, 3);
    // Planes 0, 1 and 3 carry bit 5 (20h) because colour 1011b has bits 0, 1 and 3 set.
    EXPECT_EQ(planes(241), (std::array<uint8_t, 4>{0x20, 0x20, 0x00, 0x20}));
    EXPECT_EQ(m.pixel(3, 10), 0x0B);
    EXPECT_EQ(framePixel(3, 10), m.paletteColour(0x0B));
    // The neighbour at x 11 stays colour 0.
    EXPECT_EQ(framePixel(3, 11), m.paletteColour(0));
}

TEST_F(VgaTest, WriteMode2TakesColourBitsThroughBitMaskAndKeepsLatchedRest) {
    // The planes at offset 100 hold F0h, F0h, 0Fh and AAh; write mode 2 is set with bit mask 3Ch.
    putPlanes(100, 0xF0, 0xF0, 0x0F, 0xAA);
    gc(0x05, 0x02);
    gc(0x08, 0x3C);
    m.read8(kWindow + 100);         // latches = the old byte
    m.write8(kWindow + 100, 0x05);  // colour 0101b
    // Traced with bit mask 3Ch: colour bit 0 makes plane 0 FFh, giving 3Ch | (F0h & C3h) = FCh.
    // Plane 1 keeps only its latch bits, F0h & C3h = C0h. Plane 2 gives 3Ch | 03h = 3Fh, and plane
    // 3 gives AAh & C3h = 82h.
    EXPECT_EQ(planes(100), (std::array<uint8_t, 4>{0xFC, 0xC0, 0x3F, 0x82}));

    // Latches come from the last read, not from the byte written.
    m.read8(kWindow + 100);
    m.write8(kWindow + 200, 0x0F);
    // The latches are now FCh, C0h, 3Fh and 82h from offset 100. Colour 0Fh fills the masked bits
    // in every plane, so plane 3 becomes 3Ch | 82h = BEh.
    EXPECT_EQ(planes(200), (std::array<uint8_t, 4>{0xFC, 0xFC, 0x3F, 0xBE}));
}

TEST_F(VgaTest, WriteModes0Through3) {
    struct Case {
        const char* name;
        uint8_t mode, setReset, enable, rotate, bitMask, data;
        std::array<uint8_t, 4> expect;
    };
    // Every case starts from latches loaded with F0h in all planes.
    const Case cases[] = {
        {"data replaces", 0x00, 0x00, 0x00, 0x00, 0xFF, 0x3C, {0x3C, 0x3C, 0x3C, 0x3C}},
        {"set/reset on all planes", 0x00, 0x05, 0x0F, 0x00, 0xFF, 0x3C, {0xFF, 0x00, 0xFF, 0x00}},
        {"set/reset on planes 0,1", 0x00, 0x01, 0x03, 0x00, 0xFF, 0xA5, {0xFF, 0x00, 0xA5, 0xA5}},
        {"AND with latches", 0x00, 0x00, 0x00, 0x08, 0xFF, 0x3C, {0x30, 0x30, 0x30, 0x30}},
        {"OR with latches", 0x00, 0x00, 0x00, 0x10, 0xFF, 0x3C, {0xFC, 0xFC, 0xFC, 0xFC}},
        {"XOR with latches", 0x00, 0x00, 0x00, 0x18, 0xFF, 0x3C, {0xCC, 0xCC, 0xCC, 0xCC}},
        {"rotate then bit mask", 0x00, 0x00, 0x00, 0x01, 0x0F, 0x03, {0xF1, 0xF1, 0xF1, 0xF1}},
        {"set/reset then XOR", 0x00, 0x03, 0x0F, 0x18, 0xFF, 0x00, {0x0F, 0x0F, 0xF0, 0xF0}},
        {"mode 1 copies latches", 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, {0xF0, 0xF0, 0xF0, 0xF0}},
        {"mode 3: data ANDs the bit mask", 0x03, 0x06, 0x00, 0x00, 0x3C, 0x0F, {0xF0, 0xFC, 0xFC, 0xF0}},
    };
    for (const Case& c : cases) {
        // Offset 0 is the latch source. Offset 1 is the target, cleared so that only the write
        // shows.
        putPlanes(0, 0xF0, 0xF0, 0xF0, 0xF0);
        putPlanes(1, 0x00, 0x00, 0x00, 0x00);
        // The read loads all four latches with F0h before the registers change.
        m.read8(kWindow + 0);
        gc(0x00, c.setReset);
        gc(0x01, c.enable);
        gc(0x03, c.rotate);
        gc(0x08, c.bitMask);
        gc(0x05, c.mode);
        // Example, "rotate then bit mask": 03h rotated right once is 81h. The mask 0Fh keeps 01h
        // and the latches supply F0h, giving F1h in every plane.
        m.write8(kWindow + 1, c.data);
        // Before the next case, the registers go back to write mode 0, no set/reset, no rotation
        // and a full bit mask.
        for (uint8_t i : {0x00, 0x01, 0x03, 0x05}) gc(i, 0);
        gc(0x08, 0xFF);
        EXPECT_EQ(planes(1), c.expect) << c.name;
    }
}

TEST_F(VgaTest, MapMaskLimitsWritesToChosenPlanes) {
    putPlanes(7, 0x11, 0x22, 0x33, 0x44);
    // 06h enables planes 1 and 2 only.
    mapMask(0x06);
    m.write8(kWindow + 7, 0xFF);
    EXPECT_EQ(planes(7), (std::array<uint8_t, 4>{0x11, 0xFF, 0xFF, 0x44}));
}

TEST_F(VgaTest, ReadMode0ByPlaneAndReadMode1WithColourDontCare) {
    // Pixels 0..7 of the byte have colours 0, 5, 7, 13, 15, 4, 1, 5.
    const uint8_t colours[8] = {0, 5, 7, 13, 15, 4, 1, 5};
    // Writes each pixel through INT 10h function 0Ch, with the colour in AL, the column in CX and
    // the row in DX.
    for (int x = 0; x < 8; ++x) call(0x10, uint16_t(0x0C00 | colours[x]), 0, uint16_t(x), 0);
    for (uint8_t p = 0; p < 4; ++p) {
        // Read map select (index 4) picks the plane that read mode 0 returns.
        gc(0x04, p);
        EXPECT_EQ(m.read8(kWindow), m.planeByte(p, 0)) << "plane " << int(p);
    }
    // Mode register bit 3 turns on read mode 1. Index 2 holds the colour to compare and index 7
    // the planes that take part.
    gc(0x05, 0x08);
    gc(0x02, 0x05);
    gc(0x07, 0x0F);
    // Bit 7 is pixel 0, so colour 5 at pixels 1 and 7 sets bits 6 and 0.
    EXPECT_EQ(m.read8(kWindow), 0b0100'0001);  // exactly colour 5
    gc(0x07, 0x05);                            // planes 1 and 3 do not count
    // With only planes 0 and 2 compared, any colour with bits 0 and 2 set matches: pixels 1, 2, 3,
    // 4 and 7.
    EXPECT_EQ(m.read8(kWindow), 0b0111'1001);  // 5, 7, 13, 15
    gc(0x07, 0x00);
    // With no plane compared, every pixel matches.
    EXPECT_EQ(m.read8(kWindow), 0xFF);
}

// The planes are written four at a time; this checks every write mode,
// function, rotation, set/reset, enable, map mask and a spread of bit masks,
// data and latches against the plane-by-plane rule.
TEST_F(VgaTest, PlanarWritesMatchThePlaneByPlaneRule) {
    // Models one write, plane by plane. The data is rotated right. Mode 3 ANDs the bit mask with
    // it and writes set/reset; mode 2 expands data bit p; mode 0 takes set/reset on enabled planes
    // and the rotated data elsewhere. The function ANDs, ORs or XORs the latch, and the bit mask
    // picks between result and latch. Mode 1 copies the latch whole, and planes outside the map
    // keep their old byte.
    auto expected = [](unsigned mode, unsigned function, unsigned rotate, uint8_t setReset, uint8_t enable, uint8_t map,
                       uint8_t bitMask, uint8_t data, std::array<uint8_t, 4> latch, std::array<uint8_t, 4> old) {
        const uint8_t rotated = uint8_t((data >> rotate) | (data << ((8 - rotate) & 7)));
        if (mode == 3) bitMask &= rotated;
        for (unsigned p = 0; p < 4; ++p) {
            if (!(map & (1u << p))) continue;
            if (mode == 1) {
                old[p] = latch[p];
                continue;
            }
            const uint8_t sr = (setReset & (1u << p)) ? 0xFF : 0x00;
            uint8_t v = mode == 0   ? ((enable & (1u << p)) ? sr : rotated)
                        : mode == 2 ? ((data & (1u << p)) ? 0xFF : 0)
                                    : sr;
            if (function == 1) v &= latch[p];
            if (function == 2) v |= latch[p];
            if (function == 3) v ^= latch[p];
            old[p] = uint8_t((v & bitMask) | (latch[p] & ~bitMask));
        }
        return old;
    };
    const std::array<uint8_t, 4> latch{0xF0, 0x3C, 0xA5, 0x0F}, old{0x5A, 0xFF, 0x00, 0x81};
    int failures = 0;
    // 4 modes, 4 functions, 2 rotations, three each of set/reset, enable, map and bit mask, and 4
    // data bytes make 10368 writes, each compared with the model.
    for (unsigned mode = 0; mode < 4; ++mode)
        for (unsigned function = 0; function < 4; ++function)
            for (unsigned rotate : {0u, 3u})
                for (uint8_t setReset : {0x00, 0x05, 0x0F})
                    for (uint8_t enable : {0x00, 0x06, 0x0F})
                        for (uint8_t map : {0x0F, 0x09, 0x00})
                            for (uint8_t bitMask : {0xFF, 0x3C, 0x00})
                                for (uint8_t data : {0x00, 0x0A, 0x96, 0xFF}) {
                                    // Offset 1 supplies the latches; offset 2 holds the old bytes
                                    // that unmapped planes must keep.
                                    putPlanes(1, latch[0], latch[1], latch[2], latch[3]);
                                    putPlanes(2, old[0], old[1], old[2], old[3]);
                                    gc(0x00, setReset);
                                    gc(0x01, enable);
                                    // Index 3 holds the rotation in bits 0-2 and the function in
                                    // bits 3-4.
                                    gc(0x03, uint8_t(rotate | (function << 3)));
                                    gc(0x05, uint8_t(mode));
                                    gc(0x08, bitMask);
                                    mapMask(map);
                                    // Loads the latches from offset 1 right before the write,
                                    // after every register is set.
                                    m.read8(kWindow + 1);
                                    m.write8(kWindow + 2, data);
                                    // Restores the map mask, mode, rotation, enable and bit mask
                                    // to their plain values.
                                    mapMask(0x0F);
                                    gc(0x05, 0x00);
                                    gc(0x03, 0x00);
                                    gc(0x01, 0x00);
                                    gc(0x08, 0xFF);
                                    const auto want = expected(mode, function, rotate, setReset, enable, map, bitMask,
                                                               data, latch, old);
                                    // Only the first five mismatches are described; any mismatch
                                    // still fails the test.
                                    if (planes(2) != want && ++failures <= 5)
                                        ADD_FAILURE()
                                            << "mode " << mode << " function " << function << " rotate " << rotate
                                            << " set/reset " << int(setReset) << " enable " << int(enable) << " map "
                                            << int(map) << " bit mask " << int(bitMask) << " data " << int(data);
                                }
}

TEST_F(VgaTest, DacPortsTakeSixBitComponentsAndAutoIncrement) {
    // Write index FFh; after entry 255 the index wraps to entry 0.
    m.out8(0x3C8, 0xFF);
    for (uint8_t v : {63, 0, 0, 0xFF, 1, 2}) m.out8(0x3C9, v);  // entries 255, then 0
    // Read index FFh; the six reads walk entries 255 and 0 in the same order.
    m.out8(0x3C7, 0xFF);
    uint8_t back[6];
    for (uint8_t& b : back) b = m.in8(0x3C9);
    EXPECT_EQ((std::array<uint8_t, 6>{back[0], back[1], back[2], back[3], back[4], back[5]}),
              (std::array<uint8_t, 6>{63, 0, 0, 63, 1, 2}));

    // Colour 1 shows DAC entry 1 in the planar mode.
    m.out8(0x3C8, 1);
    // Entry 1 becomes 63, 32, 0; in the frame, 63 shows as FFh and 32 as 82h.
    for (uint8_t v : {63, 32, 0}) m.out8(0x3C9, v);
    call(0x10, 0x0C01, 0, 0, 0);
    EXPECT_EQ(framePixel(0, 0), 0xFF8200u);
    EXPECT_EQ(m.paletteColour(1), 0xFF8200u);
}

TEST_F(VgaTest, DefaultPalettesAfterModeSet) {
    // The 16 standard EGA colours as 24-bit RGB.
    const uint32_t ega[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                              0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (uint8_t mode : {0x12, 0x13, 0x03}) {
        setMode(mode);
        for (int n = 0; n < 16; ++n) EXPECT_EQ(m.paletteColour(n), ega[n]) << "mode " << int(mode) << " colour " << n;
    }
    setMode(0x13);
    uint8_t rgb[3 * 4];
    Registers r;
    // Function 1017h reads CX DAC entries, starting at BX, into a buffer in segment ES: here
    // entries 32..35, three bytes each.
    r.ax = 0x1017;
    r.bx = 32;
    r.cx = 4;
    r.es = 0x2000;
    m.interrupt(0x10, r);
    // The block is read back from linear 20000h, the start of segment 2000h.
    m.readBlock(0x20000, rgb, sizeof rgb);
    EXPECT_EQ((std::array<uint8_t, 12>{rgb[0], rgb[1], rgb[2], rgb[3], rgb[4], rgb[5], rgb[6], rgb[7], rgb[8], rgb[9],
                                       rgb[10], rgb[11]}),
              (std::array<uint8_t, 12>{0, 0, 63, 16, 0, 63, 31, 0, 63, 47, 0, 63}));
}

TEST_F(VgaTest, AttributeControllerPaletteBlanksWhileCpuOwnsIt) {
    call(0x10, 0x0C01, 0, 0, 0);
    m.in8(0x3DA);         // flip-flop to index
    m.out8(0x3C0, 0x01);  // palette register 1, CPU owns the palette
    // Palette register 1 becomes 3Fh.
    m.out8(0x3C0, 0x3F);
    EXPECT_EQ(framePixel(0, 0), 0u) << "display blanked";
    // Index 20h sets bit 5, handing the palette back to the display, which now shows colour 1
    // through entry 3Fh as white.
    m.out8(0x3C0, 0x20);
    EXPECT_EQ(framePixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(m.paletteColour(1), 0xFFFFFFu);

    // With the display owning the palette, palette writes are ignored.
    m.in8(0x3DA);
    // Index 21h keeps bit 5 set, so the 04h that follows must not change register 1.
    m.out8(0x3C0, 0x21);
    m.out8(0x3C0, 0x04);
    EXPECT_EQ(m.paletteColour(1), 0xFFFFFFu);
}

TEST_F(VgaTest, FrameFollowsStartAddressAndPelPanning) {
    call(0x10, 0x0C0E, 0, 13, 1);  // (y 1, x 13)
    // CRTC registers 0Ch and 0Dh are the high and low bytes of the start address, here 0050h.
    // out16 carries the index in its low byte and the value in its high byte.
    m.out16(0x3D4, 0x000C);
    m.out16(0x3D4, 0x500D);  // start at byte 80: row 1 on top
    // Row 1 begins 80 bytes in, so the pixel at (1, 13) is drawn on the top row.
    EXPECT_EQ(framePixel(0, 13), m.paletteColour(14));
    // Attribute index 13h is horizontal pel panning; a value of 3 moves the pixel from x 13 to x
    // 10.
    attribute(0x13, 3);  // three pixels to the left
    EXPECT_EQ(framePixel(0, 10), m.paletteColour(14));
    EXPECT_EQ(framePixel(0, 13), m.paletteColour(0));
}

TEST_F(VgaTest, RetraceBitComesAndGoesWithTheClock) {
    // Status port 3DAh bit 3 must change four times within 2000 reads, for host steps from 50 µs
    // up to 33334 µs per read.
    for (uint64_t step : {50ull, 100ull, 16667ull, 2 * 16667ull}) {
        test_support::NullHost h(12ull * 3600 * 1000000, step);
        Machine pc(h);
        int edges = 0;
        bool last = pc.in8(0x3DA) & 0x08;
        for (int i = 0; i < 2000 && edges < 4; ++i) {
            const bool now = pc.in8(0x3DA) & 0x08;
            edges += now != last;
            last = now;
        }
        EXPECT_EQ(edges, 4) << "step " << step;
    }
}

TEST_F(VgaTest, TextModeDrawsFontWithBlinkOrBrightBackground) {
    setMode(0x03);
    // Attribute 9Fh: bit 7 set, background 1, foreground 15; character DBh.
    m.write16(0xB8000, 0x9FDB);  // full block, bright white on blue, bit 7 set
    m.write16(0xB8002, 0x9E20);  // blank: background only
    host::Frame f;
    host.setTime(0);
    m.renderFrame(f);
    ASSERT_EQ(f.width, 640);
    ASSERT_EQ(f.height, 400);
    // Pixel (3, 2) lies in the first cell and (3, 10) in the second.
    EXPECT_EQ(f.pixels[3 * 640 + 2], 0xFFFFFFu) << "glyph pixel in the foreground";
    EXPECT_EQ(f.pixels[3 * 640 + 10], m.paletteColour(1)) << "blinking: plain background";
    host.setTime(Vga::kFrameMicros * Vga::kCursorBlinkFrames);  // the dark half of a character's blink
    m.renderFrame(f);
    EXPECT_EQ(f.pixels[3 * 640 + 2], m.paletteColour(1)) << "blinked off";
    // renderCells draws the same cells without blinking.
    m.renderCells(f);
    EXPECT_EQ(f.pixels[3 * 640 + 2], 0xFFFFFFu) << "read back steadily";
    // Function 1003h with BL 0 turns attribute bit 7 into background intensity, so the second
    // cell's background 1 becomes 9.
    call(0x10, 0x1003, 0x0000);  // blink off: bright backgrounds
    m.renderFrame(f);
    EXPECT_EQ(f.pixels[3 * 640 + 10], m.paletteColour(9));
}

}  // namespace
}  // namespace pc::testing
