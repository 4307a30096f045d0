// Drawing primitives: every pixel the terminal draws goes through here.
// Coordinates are pixels, y first, unsigned 16-bit; colours are bytes
// (0..15 planar, palette index 0..255 banked).
//
// Byte format: one byte per pixel, rows one after another.
// Native block format (region files, the mouse background): the byte format
// on the banked back-end; on the planar back-end planes 3, 2, 1, 0, each the
// rows top to bottom, each row (right - left) div 8 + 1 bytes with the pixel
// at x = left in bit 7 and the bits past `right` clear.
//
// No operation reads or writes a buffer past its end; a block whose bottom
// lies above its top or whose right lies left of its left is empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "terminal/banked.h"
#include "terminal/display.h"
#include "terminal/geometry.h"
#include "terminal/planar.h"
#include "terminal/realmode.h"

namespace terminal {

class Primitives {
public:
    Primitives(RealMode& rm, DisplayState& display, std::span<uint8_t> scratchRow)
        : rm_(rm), d_(display), planar_(rm.machine(), display), banked_(rm, display, scratchRow) {}

    bool planar() const { return d_.planarMode; }

    void selectBank(uint16_t bank) {
        if (!d_.planarMode) banked_.selectBank(bank);
    }
    void putPixel(uint16_t y, uint16_t x, uint8_t colour) {
        d_.planarMode ? planar_.putPixel(y, x, colour) : banked_.putPixel(y, x, colour);
    }
    uint8_t getPixel(uint16_t y, uint16_t x) { return d_.planarMode ? planar_.getPixel(y, x) : banked_.getPixel(y, x); }
    void writePixelBlock(uint16_t top, uint16_t left, uint16_t bottom, uint16_t right,
                         std::span<const uint8_t> buffer) {
        d_.planarMode ? planar_.writePixelBlock(top, left, bottom, right, buffer)
                      : banked_.putBlock(top, left, bottom, right, buffer);
    }
    void readPixelBlock(uint16_t top, uint16_t left, uint16_t bottom, uint16_t right, std::span<uint8_t> buffer) {
        d_.planarMode ? planar_.readPixelBlock(top, left, bottom, right, buffer)
                      : banked_.getBlock(top, left, bottom, right, buffer);
    }
    void putBlock(uint16_t top, uint16_t left, uint16_t bottom, uint16_t right, std::span<const uint8_t> buffer) {
        d_.planarMode ? planar_.putBlock(top, left, bottom, right, buffer)
                      : banked_.putBlock(top, left, bottom, right, buffer);
    }
    void getBlock(uint16_t top, uint16_t left, uint16_t bottom, uint16_t right, std::span<uint8_t> buffer) {
        d_.planarMode ? planar_.getBlock(top, left, bottom, right, buffer)
                      : banked_.getBlock(top, left, bottom, right, buffer);
    }
    void hline(uint16_t y, uint16_t x1, uint16_t x2, uint8_t colour) {
        d_.planarMode ? planar_.line(y, x1, y, x2, colour) : banked_.hline(y, x1, x2, colour);
    }
    void vline(uint16_t x, uint16_t y1, uint16_t y2, uint8_t colour) {
        d_.planarMode ? planar_.line(y1, x, y2, x, colour) : banked_.vline(x, y1, y2, colour);
    }
    void line(uint16_t y1, uint16_t x1, uint16_t y2, uint16_t x2, uint8_t colour) {
        d_.planarMode ? planar_.line(y1, x1, y2, x2, colour) : banked_.line(y1, x1, y2, x2, colour);
    }
    void fillRect(uint16_t top, uint16_t left, uint16_t bottom, uint16_t right, uint8_t colour) {
        for (int y = top; y <= bottom; ++y) hline(uint16_t(y), left, right, colour);
    }
    // Planar back-end: one glyph of `glyphs` (height bytes a character).
    void drawGlyphPlanar(uint16_t x, uint16_t y, uint8_t ch, uint8_t fg, uint8_t bg, uint8_t height,
                         std::span<const uint8_t> glyphs) {
        planar_.drawGlyph(x, y, ch, fg, bg, height, glyphs);
    }

    // Bytes a native block of this rectangle takes, after clamping.
    size_t nativeBlockSize(uint16_t top, uint16_t left, uint16_t bottom, uint16_t right) const;

    // DAC entries: 3 bytes (red, green, blue; 0..63) each.
    void setPaletteBlock(std::span<const uint8_t> buffer, uint16_t start, uint16_t count);
    void getPaletteBlock(std::span<uint8_t> buffer, uint16_t start, uint16_t count);

    PlanarDriver& planarDriver() { return planar_; }
    BankedDriver& bankedDriver() { return banked_; }

private:
    RealMode& rm_;
    DisplayState& d_;
    PlanarDriver planar_;
    BankedDriver banked_;
};

}  // namespace terminal
