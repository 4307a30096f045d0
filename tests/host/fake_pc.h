// A stand-in for the modelled PC: a text screen drawn with the BIOS font in
// the 16 standard colours, and a keyboard buffer that records keystrokes.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "fonts/fonts.h"
#include "host/host.h"

namespace host::testing {

inline constexpr std::array<uint32_t, 16> kStandardPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

class FakePc final : public FrameSource, public InputSink {
public:
    explicit FakePc(int width = 640, int height = 480) {
        frame.width = width;
        frame.height = height;
        frame.pixels.assign(size_t(width) * size_t(height), kStandardPalette[0]);
    }

    // Draws `text` from (row, column) with the 8 x 16 font.
    void write(int row, int column, std::string_view text, int fg, int bg,
               const std::array<uint8_t, 4096>& font = fonts::kVga8x16) {
        for (unsigned char ch : text) glyph(row, column++, &font[size_t(ch) * 16], 16, fg, bg);
    }
    // Draws one character with the 8 x 8 font in the top half of the cell.
    void write8x8(int row, int column, unsigned char ch, int fg, int bg) {
        glyph(row, column, &fonts::kVga8x8[size_t(ch) * 8], 8, fg, bg);
        for (int y = 8; y < 16; ++y)
            for (int x = 0; x < 8; ++x) pixel(row * 16 + y, column * 8 + x) = kStandardPalette[size_t(bg)];
    }
    uint32_t& pixel(int y, int x) { return frame.pixels[size_t(y) * size_t(frame.width) + size_t(x)]; }

    void renderFrame(Frame& out) const override { out = frame; }
    uint32_t paletteColour(int n) const override { return kStandardPalette[size_t(n)]; }

    bool keystroke(uint16_t word) override {
        if (keys.size() >= 15) return false;
        keys.push_back(word);
        typed.push_back(word);
        return true;
    }
    void mouse(int x, int y, unsigned buttons) override { mice.push_back({x, y, buttons}); }
    int keysWaiting() const override { return int(keys.size()); }
    void shiftFlags(uint8_t flags) override { shifts.push_back(flags); }
    std::vector<uint8_t> shifts;  // every shiftFlags() call

    struct MouseEvent {
        int x, y;
        unsigned buttons;
        bool operator==(const MouseEvent&) const = default;
    };

    Frame frame;
    std::deque<uint16_t> keys;    // the buffer the program reads
    std::vector<uint16_t> typed;  // every keystroke accepted, in order
    std::vector<MouseEvent> mice;

private:
    void glyph(int row, int column, const uint8_t* rows, int height, int fg, int bg) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 8; ++x)
                pixel(row * 16 + y, column * 8 + x) = kStandardPalette[size_t((rows[y] & (0x80 >> x)) ? fg : bg)];
    }
};

}  // namespace host::testing
