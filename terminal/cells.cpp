#include "terminal/cells.h"

#include <algorithm>
#include <cstring>

namespace terminal {

void TextRenderer::installFonts() {
    // Slot 0: the table at vector 43h, `height` bytes a character.
    // Through GTINFO's pointers to the vectors and the BIOS data area.
    RealPointer vectors = d_.vectorTable ? d_.vectorTable : rm_.realModePointer(0, 0x0000, 0x400);
    RealPointer biosData = d_.biosData ? d_.biosData : rm_.realModePointer(0, 0x0040, 0x100);
    uint8_t height = biosData.read8(0x85);
    RealPointer font43 = rm_.realModePointer(vectors.read16(0x43 * 4), vectors.read16(0x43 * 4 + 2), 256u * height);
    biosFont_.assign(256u * height, 0);
    font43.read(0, biosFont_);
    slots_[0] = {biosFont_, height};

    // Slot 1: the ROM 8 x 8 font from int 10h 1130h, BH = 03h (ES:BP).
    pc::Registers r;
    r.ax = 0x1130;
    r.bx = 0x0300;
    r = rm_.realModeInterrupt(0x10, r);
    romFont_.assign(256u * 8, 0);
    rm_.realModePointer(r.bp, r.es, 256u * 8).read(0, romFont_);
    slots_[1] = {romFont_, 8};

    // Slot 2: the user font, as high as the BIOS font. Until a font file is
    // loaded it holds the BIOS glyphs, so text in slot 2 is never invisible.
    if (!userFontLoaded_) {
        std::fill(userFont_.begin(), userFont_.end(), uint8_t(0));
        std::copy_n(biosFont_.begin(), std::min(biosFont_.size(), userFont_.size()), userFont_.begin());
    }
    slots_[2] = {userFont_, height};
    selectFont(0);
}

void TextRenderer::selectFont(int n) {
    fontNumber_ = n;
    if (n >= 0 && n <= 2) selected_ = slots_[size_t(n)];
}

void TextRenderer::loadUserFont(std::span<const uint8_t, kUserFontSize> block) {
    std::copy(block.begin(), block.end(), userFont_.begin());
    userFontLoaded_ = true;
}

void TextRenderer::renderText(uint16_t y, uint16_t x, std::string_view text, uint8_t fg, uint8_t bg, int cellWidth,
                              int yScale, int xScale) {
    cellWidth = std::max(8, cellWidth);
    const int height = selected_.height;
    // Pixel columns the screen can show from x (16-bit space before a mode is set).
    const int64_t room = d_.screenWidth != 0 ? int64_t(d_.screenWidth) - x : int64_t(0x10000) - x;
    if (room <= 0 || text.empty()) return;

    if (d_.planarMode && xScale == 1 && yScale == 1) {
        for (size_t j = 0; j < text.size(); ++j) {
            int64_t offset = int64_t(j) * cellWidth;
            if (offset >= room) break;
            px_.drawGlyphPlanar(uint16_t(x + offset), y, uint8_t(text[j]), fg, bg, uint8_t(height), selected_.glyphs);
        }
        return;
    }
    if (xScale < 1 || yScale < 1 || scratch_.empty()) return;

    const long double wanted = (long double)text.size() * cellWidth * xScale;
    const int64_t total = wanted < (long double)room ? int64_t(wanted) : room;
    const int64_t piece = int64_t(scratch_.size());
    for (int i = 0; i < height; ++i) {
        for (int64_t p0 = 0; p0 < total; p0 += piece) {
            const size_t n = size_t(std::min(piece, total - p0));
            // Build pixels p0 .. p0 + n - 1 of glyph row i.
            int64_t u = p0 / xScale;
            int rep = int(p0 % xScale);
            size_t j = size_t(u / cellWidth);
            int k = int(u % cellWidth);
            uint8_t g = j < text.size() ? glyphRow(uint8_t(text[j]), i) : 0;
            for (size_t out = 0; out < n; ++out) {
                scratch_[out] = (k < 8 && (g & (0x80 >> k))) ? fg : bg;
                if (++rep == xScale) {
                    rep = 0;
                    if (++k == cellWidth) {
                        k = 0;
                        ++j;
                        g = j < text.size() ? glyphRow(uint8_t(text[j]), i) : 0;
                    }
                }
            }
            const uint16_t left = uint16_t(x + p0), right = uint16_t(x + p0 + int64_t(n) - 1);
            for (int k2 = 1; k2 <= yScale; ++k2) {
                int64_t row = int64_t(y) + int64_t(yScale) * i + k2 - 1;
                if ((d_.screenHeight != 0 && row >= d_.screenHeight) || row > 0xFFFF) break;
                px_.writePixelBlock(uint16_t(row), left, uint16_t(row), right, scratch_.first(n));
            }
        }
    }
}

}  // namespace terminal
