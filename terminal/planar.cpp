#include "terminal/planar.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "terminal/geometry.h"
#include "terminal/realmode.h"

namespace terminal {

using namespace pc::vga;

void PlanarDriver::putPixel(uint16_t y, uint16_t x, uint8_t colour) {
    if (x >= d_.screenWidth || y >= d_.screenHeight) return;
    gc(GcBitMask::index, uint8_t(0x80 >> (x % 8)));
    gc(GcMode::index, 0x02);
    latchWrite(offsetOf(y, x), colour);
    gc(GcBitMask::index, 0xFF);
    gc(GcMode::index, 0x00);
    gc(GcFunction::index, 0x00);
    gc(GcEnableSetReset::index, 0x00);
}

uint8_t PlanarDriver::getPixel(uint16_t y, uint16_t x) {
    if (x >= d_.screenWidth || y >= d_.screenHeight) return 0;
    uint32_t a = address(offsetOf(y, x));
    uint8_t bit = uint8_t(0x80 >> (x % 8));
    uint8_t colour = 0;
    for (int plane = 3; plane >= 0; --plane) {
        gc(GcReadMap::index, uint8_t(plane));
        if (m_.read8(a) & bit) colour |= uint8_t(1 << plane);
    }
    return colour;
}

void PlanarDriver::writePixelBlock(uint16_t top, uint16_t left, uint16_t bottom, uint16_t right,
                                   std::span<const uint8_t> buffer) {
    if (bottom < top || right < left) return;
    InterruptsOff off(m_);
    gc(GcMode::index, 0x02);
    size_t k = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right && k < buffer.size(); ++x) {
            gc(GcBitMask::index, uint8_t(0x80 >> (x % 8)));
            latchWrite(offsetOf(uint16_t(y), uint16_t(x)), buffer[k++]);
        }
    }
    gc(GcBitMask::index, 0xFF);
    gc(GcMode::index, 0x00);
    gc(GcFunction::index, 0x00);
    gc(GcEnableSetReset::index, 0x00);
}

void PlanarDriver::readPixelBlock(uint16_t top, uint16_t left, uint16_t bottom, uint16_t right,
                                  std::span<uint8_t> buffer) {
    if (bottom < top || right < left) return;
    InterruptsOff off(m_);
    size_t k = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right && k < buffer.size(); ++x) {
            uint32_t a = address(offsetOf(uint16_t(y), uint16_t(x)));
            uint8_t bit = uint8_t(0x80 >> (x % 8));
            uint8_t colour = 0;
            for (int plane = 3; plane >= 0; --plane) {
                gc(GcReadMap::index, uint8_t(plane));
                if (m_.read8(a) & bit) colour |= uint8_t(1 << plane);
            }
            buffer[k++] = colour;
        }
    }
}

void PlanarDriver::getBlock(uint16_t top, uint16_t left, uint16_t bottom, uint16_t right, std::span<uint8_t> buffer) {
    clampBlock(d_, top, left, bottom, right);
    if (bottom < top || right < left) return;
    const int bytes = (right - left) / 8 + 1;
    const int shift = left % 8;
    const int lastPixels = (right - left) % 8 + 1;
    const uint8_t lastMask = uint8_t(0xFF << (8 - lastPixels));
    std::array<uint8_t, 8192 / 8 + 2> video{};  // one row of video bytes
    InterruptsOff off(m_);
    size_t k = 0;
    for (int plane = 3; plane >= 0; --plane) {
        gc(GcReadMap::index, uint8_t(plane));
        for (int y = top; y <= bottom; ++y) {
            if (k + size_t(bytes) > buffer.size()) goto done;
            uint16_t base = offsetOf(uint16_t(y), left);
            int span = bytes + (shift ? 1 : 0);
            bool cached = uint32_t(base) + uint32_t(span) <= 0x10000 && size_t(span) <= video.size();
            if (cached) m_.readBlock(address(base), video.data(), size_t(span));
            auto at = [&](int i) { return cached ? video[size_t(i)] : m_.read8(address(uint32_t(base + i))); };
            for (int i = 0; i < bytes; ++i) {
                uint8_t b = shift ? uint8_t((at(i) << shift) | (at(i + 1) >> (8 - shift))) : at(i);
                if (i == bytes - 1) b &= lastMask;
                buffer[k++] = b;
            }
        }
    }
done:
    gc(GcReadMap::index, 0x00);
}

void PlanarDriver::putBlock(uint16_t top, uint16_t left, uint16_t bottom, uint16_t right,
                            std::span<const uint8_t> buffer) {
    clampBlock(d_, top, left, bottom, right);
    if (bottom < top || right < left) return;
    const int bytes = (right - left) / 8 + 1;
    const int rows = bottom - top + 1;
    const int shift = left % 8;
    const bool wholeBytes = shift == 0 && (right - left + 1) % 8 == 0;
    const int firstByte = left / 8, lastByte = right / 8;
    InterruptsOff off(m_);
    for (int plane = 3; plane >= 0; --plane) {
        seq(SeqMapMask::index, uint8_t(1 << plane));
        if (wholeBytes) gc(GcBitMask::index, 0xFF);
        for (int r = 0; r < rows; ++r) {
            size_t at = (size_t(3 - plane) * size_t(rows) + size_t(r)) * size_t(bytes);
            if (at + size_t(bytes) > buffer.size()) goto done;
            const uint8_t* src = buffer.data() + at;
            uint16_t base = offsetOf(uint16_t(top + r), 0);
            if (wholeBytes && uint32_t(base) + uint32_t(lastByte) < 0x10000) {
                m_.writeBlock(address(base + firstByte), src, size_t(bytes));
                continue;
            }
            for (int db = firstByte; db <= lastByte; ++db) {
                int j = db - firstByte;
                uint8_t value;
                if (shift == 0) {
                    value = src[j];
                } else {
                    int v = 0;
                    if (j > 0) v |= src[j - 1] << (8 - shift);
                    if (j < bytes) v |= src[j] >> shift;
                    value = uint8_t(v);
                }
                int lo = std::max<int>(left, db * 8) - db * 8;
                int hi = std::min<int>(right, db * 8 + 7) - db * 8;
                uint8_t mask = uint8_t((0xFF >> lo) & (0xFF << (7 - hi)));
                gc(GcBitMask::index, mask);
                latchWrite(uint32_t(base + db), value);
            }
        }
    }
done:
    seq(SeqMapMask::index, 0x0F);
    gc(GcFunction::index, 0x00);
    gc(GcMode::index, 0x00);
    gc(GcColourDontCare::index, 0x0F);
    gc(GcBitMask::index, 0xFF);
}

void PlanarDriver::line(uint16_t y1, uint16_t x1, uint16_t y2, uint16_t x2, uint8_t colour) {
    gc(GcSetReset::index, colour);
    gc(GcEnableSetReset::index, 0x0F);
    gc(GcFunction::index, 0x00);
    if (x1 == x2) {
        // Vertical run: one bit mask for the whole run.
        int y = std::min(y1, y2), n = std::abs(int(y2) - int(y1)) + 1;
        gc(GcBitMask::index, uint8_t(0x80 >> (x1 % 8)));
        uint32_t offset = offsetOf(uint16_t(y), x1);
        for (int i = 0; i < n; ++i, offset += kPlanarBytesPerRow) latchWrite(offset, 0xFF);
    } else {
        if (x2 < x1) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        if (y1 == y2) {
            // Horizontal run: partial end bytes through masks, whole bytes between.
            uint16_t rowBase = offsetOf(y1, 0);
            int first = x1 / 8, last = x2 / 8;
            uint8_t firstMask = uint8_t(0xFF >> (x1 % 8));
            uint8_t lastMask = uint8_t(0xFF << (7 - x2 % 8));
            if (first == last) {
                gc(GcBitMask::index, uint8_t(firstMask & lastMask));
                latchWrite(uint32_t(rowBase + first), 0xFF);
            } else {
                gc(GcBitMask::index, firstMask);
                latchWrite(uint32_t(rowBase + first), 0xFF);
                gc(GcBitMask::index, 0xFF);
                for (int b = first + 1; b < last; ++b) m_.write8(address(uint32_t(rowBase + b)), 0xFF);
                gc(GcBitMask::index, lastMask);
                latchWrite(uint32_t(rowBase + last), 0xFF);
            }
        } else {
            uint8_t lastMask = 0;
            bresenham(y1, x1, y2, x2, [&](int y, int x) {
                uint8_t mask = uint8_t(0x80 >> (x % 8));
                if (mask != lastMask) gc(GcBitMask::index, lastMask = mask);
                latchWrite(offsetOf(uint16_t(y), uint16_t(x)), 0xFF);
            });
        }
    }
    gc(GcSetReset::index, 0x00);
    gc(GcEnableSetReset::index, 0x00);
    gc(GcFunction::index, 0x00);
    gc(GcBitMask::index, 0xFF);
}

void PlanarDriver::drawGlyph(uint16_t x, uint16_t y, uint8_t ch, uint8_t fg, uint8_t bg, uint8_t height,
                             std::span<const uint8_t> glyphs) {
    const int shift = x % 8;
    const bool spill = shift != 0 && x / 8 + 1 < kPlanarBytesPerRow;
    const size_t first = size_t(ch) * height;
    gc(GcMode::index, 0x0A);
    gc(GcFunction::index, 0x00);
    gc(GcColourDontCare::index, 0x00);
    uint32_t offset = offsetOf(y, x);
    for (int row = 0; row < height; ++row, offset += kPlanarBytesPerRow) {
        uint8_t b = first + size_t(row) < glyphs.size() ? glyphs[first + size_t(row)] : 0;
        uint8_t on = uint8_t(b >> shift), clear = uint8_t(uint8_t(~b) >> shift);
        if (on) {
            gc(GcBitMask::index, on);
            latchWrite(offset, fg);
        }
        if (clear) {
            gc(GcBitMask::index, clear);
            latchWrite(offset, bg);
        }
        if (spill) {
            uint8_t on2 = uint8_t(b << (8 - shift)), clear2 = uint8_t(uint8_t(~b) << (8 - shift));
            if (on2) {
                gc(GcBitMask::index, on2);
                latchWrite(offset + 1, fg);
            }
            if (clear2) {
                gc(GcBitMask::index, clear2);
                latchWrite(offset + 1, bg);
            }
        }
    }
    gc(GcBitMask::index, 0xFF);
    gc(GcMode::index, 0x00);
    gc(GcFunction::index, 0x00);
    gc(GcColourDontCare::index, 0x0F);
}

}  // namespace terminal
