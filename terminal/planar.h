// The planar back-end: VGA 640 x 480 with 16 colours, four bit planes of
// 80 bytes a pixel row, drawn through the graphics controller. Every routine
// leaves the registers it changes at their defaults: set/reset 00h, enable
// set/reset 00h, function 00h, read map 00h, mode 00h, colour don't care 0Fh,
// bit mask FFh, map mask 0Fh.
#pragma once

#include <cstdint>
#include <span>

#include "pc/machine.h"
#include "pc/vga_registers.h"
#include "terminal/display.h"

namespace terminal {

inline constexpr int kPlanarBytesPerRow = 80;

class PlanarDriver {
public:
    PlanarDriver(pc::Machine& machine, DisplayState& display) : m_(machine), d_(display) {}

    void putPixel(uint16_t y, uint16_t x, uint8_t colour);
    uint8_t getPixel(uint16_t y, uint16_t x);
    // Byte-format blocks pixel by pixel, without the screen test.
    void writePixelBlock(uint16_t top, uint16_t left, uint16_t bottom, uint16_t right, std::span<const uint8_t> buffer);
    void readPixelBlock(uint16_t top, uint16_t left, uint16_t bottom, uint16_t right, std::span<uint8_t> buffer);
    // Native-format blocks, clamped to the screen.
    void putBlock(uint16_t top, uint16_t left, uint16_t bottom, uint16_t right, std::span<const uint8_t> buffer);
    void getBlock(uint16_t top, uint16_t left, uint16_t bottom, uint16_t right, std::span<uint8_t> buffer);
    // Lines through set/reset; vertical and horizontal runs take the short way.
    void line(uint16_t y1, uint16_t x1, uint16_t y2, uint16_t x2, uint8_t colour);
    // One character cell's glyph, `height` rows, in write mode 2. The byte
    // that spills past the last byte column of a row is not drawn.
    void drawGlyph(uint16_t x, uint16_t y, uint8_t ch, uint8_t fg, uint8_t bg, uint8_t height,
                   std::span<const uint8_t> glyphs);

    // Bytes a native block of this (clamped) rectangle takes.
    static size_t blockBytes(uint16_t top, uint16_t left, uint16_t bottom, uint16_t right) {
        if (bottom < top || right < left) return 0;
        return size_t(4) * (bottom - top + 1) * ((right - left) / 8 + 1);
    }

private:
    void gc(uint8_t index, uint8_t value) { m_.out16(pc::vga::kGraphicsIndex, uint16_t(index | (value << 8))); }
    void seq(uint8_t index, uint8_t value) { m_.out16(pc::vga::kSequencerIndex, uint16_t(index | (value << 8))); }
    static uint32_t address(uint32_t offset) { return kVideoBase + (offset & 0xFFFF); }
    static uint16_t offsetOf(uint16_t y, uint16_t x) { return uint16_t(y * kPlanarBytesPerRow + x / 8); }
    // Loads the latches from the byte, then writes it.
    void latchWrite(uint32_t offset, uint8_t value) {
        uint32_t a = address(offset);
        (void)m_.read8(a);
        m_.write8(a, value);
    }

    pc::Machine& m_;
    DisplayState& d_;
};

}  // namespace terminal
