// Character cells in graphics modes: the three font slots and the text
// renderer behind the terminal operations and VESAWRITEA. A cell is 8 pixels
// wide and 16 high; a glyph fills the top fontHeight rows of its cell.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "terminal/display.h"
#include "terminal/primitives.h"
#include "terminal/realmode.h"

namespace terminal {

inline constexpr size_t kUserFontSize = 4096;
inline constexpr size_t kScratchRowSize = 16384;

// Glyph table: one byte a pixel row, `height` bytes a character, characters
// 0..255 in order, bit 7 the leftmost pixel.
struct FontSlot {
    std::span<const uint8_t> glyphs;
    uint8_t height = 16;
};

class TextRenderer {
public:
    TextRenderer(RealMode& rm, DisplayState& display, Primitives& primitives, std::span<uint8_t> scratchRow,
                 std::span<uint8_t> userFont)
        : rm_(rm), d_(display), px_(primitives), scratch_(scratchRow), userFont_(userFont) {}

    // Fills the slots from the BIOS: 0 the font at vector 43h with the BIOS
    // character height, 1 the ROM 8 x 8 font, 2 the user font (the BIOS
    // glyphs until a font is loaded); selects 0.
    void installFonts();

    // Slot 0, 1 or 2 selects that slot's glyphs; any other n changes only
    // the number.
    void selectFont(int n);
    int currentFont() const { return fontNumber_; }
    std::span<const uint8_t> fontGlyphs() const { return selected_.glyphs; }
    uint8_t fontHeight() const { return selected_.height; }

    // Copies a 4096-byte glyph table into slot 2.
    void loadUserFont(std::span<const uint8_t, kUserFontSize> block);

    // Text at pixel (x, y). cellWidth is at least 8; columns 8.. of a cell
    // are background. Nothing is drawn past the screen's right edge, and a
    // row wider than scratchRow is drawn in pieces.
    void renderText(uint16_t y, uint16_t x, std::string_view text, uint8_t fg, uint8_t bg, int cellWidth = 8,
                    int yScale = 1, int xScale = 1);

private:
    uint8_t glyphRow(uint8_t ch, int row) const {
        size_t i = size_t(ch) * selected_.height + size_t(row);
        return i < selected_.glyphs.size() ? selected_.glyphs[i] : 0;
    }

    RealMode& rm_;
    DisplayState& d_;
    Primitives& px_;
    std::span<uint8_t> scratch_;
    std::span<uint8_t> userFont_;
    bool userFontLoaded_ = false;

    std::vector<uint8_t> biosFont_;  // slot 0, read from the ROM at install
    std::vector<uint8_t> romFont_;   // slot 1
    std::array<FontSlot, 3> slots_{};
    FontSlot selected_{};
    int fontNumber_ = 0;
};

}  // namespace terminal
