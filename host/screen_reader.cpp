/*
 * Turns a rendered frame back into code page 437 cells. The constructor fills one table from glyph
 * bitmap to character code: the 8 x 16 BIOS font, then the 8 x 8 font with an empty bottom half,
 * then each shipped font file. Because try_emplace is used, a bitmap seen twice keeps its first
 * code. read splits the frame into 8 x 16 cells, turns each two-colour cell into the bitmap of one
 * colour, and looks up that bitmap or its inverse. dumpText writes the resulting cells out as
 * UTF-8 lines.
 */
#include "host/screen_reader.h"

#include <bit>
#include <optional>

#include "fonts/fonts.h"
#include "host/cp437.h"

namespace host {
namespace {

// Colours are compared on their low 24 bits only, so an alpha or padding byte above them never
// stops a match.
constexpr uint32_t kRgb = 0xFFFFFF;

// Returns the first palette index holding this colour, so when two entries share a colour the
// lower number wins; a colour outside the palette gives nullopt, which leaves the cell unknown.
std::optional<uint8_t> colourNumber(const Palette& palette, uint32_t rgb) {
    for (size_t i = 0; i < palette.size(); ++i) {
        if ((palette[i] & kRgb) == rgb) return uint8_t(i);
    }
    return std::nullopt;
}

}  // namespace

Palette paletteOf(const FrameSource& source) {
    Palette palette{};
    for (int i = 0; i < 16; ++i) palette[size_t(i)] = source.paletteColour(i) & kRgb;
    return palette;
}

ScreenReader::ScreenReader() {
    addFont(fonts::kVga8x16);
    for (int code = 0; code < 256; ++code) {
        Bitmap b;
        // The 8 x 8 glyph fills only top, and bottom stays zero, so it matches a cell whose lower
        // eight rows are all background. It is added after the 8 x 16 font, so a bitmap both fonts
        // draw alike keeps the 8 x 16 code.
        for (int row = 0; row < 8; ++row) b.top |= uint64_t(fonts::kVga8x8[size_t(code * 8 + row)]) << (8 * row);
        add(b, uint8_t(code));
    }
    for (const fonts::FontFile& file : fonts::kFontFiles) addFont(*file.glyphs);
}

void ScreenReader::addFont(std::span<const uint8_t, 4096> glyphs) {
    for (int code = 0; code < 256; ++code) {
        Bitmap b;
        for (int row = 0; row < 8; ++row) {
            // Glyph row r goes to byte r of top and row 8 + r to byte r of bottom, the same
            // packing read uses for pixel rows, so equal shapes compare equal.
            b.top |= uint64_t(glyphs[size_t(code * 16 + row)]) << (8 * row);
            b.bottom |= uint64_t(glyphs[size_t(code * 16 + 8 + row)]) << (8 * row);
        }
        add(b, uint8_t(code));
    }
}

void ScreenReader::add(const Bitmap& bitmap, uint8_t code) { glyphs_.try_emplace(bitmap, code); }

const uint8_t* ScreenReader::find(const Bitmap& bitmap) const {
    auto it = glyphs_.find(bitmap);
    return it == glyphs_.end() ? nullptr : &it->second;
}

ScreenText ScreenReader::read(const Frame& frame, const Palette& palette) const {
    ScreenText screen;
    // A frame whose pixel buffer is smaller than its stated size gives zero columns and rows, so
    // the loops below never index past the pixels.
    if (frame.width <= 0 || frame.height <= 0 || frame.pixels.size() < size_t(frame.width) * size_t(frame.height))
        return screen;
    // Partial cells at the right and bottom edges are dropped: a 644 x 490 frame reads as 80
    // columns and 30 rows.
    screen.columns = frame.width / 8;
    screen.rows = frame.height / 16;
    screen.cells.resize(size_t(screen.columns) * size_t(screen.rows));
    const size_t stride = size_t(frame.width);

    for (int row = 0; row < screen.rows; ++row) {
        for (int column = 0; column < screen.columns; ++column) {
            Cell& cell = screen.cells[size_t(row) * size_t(screen.columns) + size_t(column)];
            cell = Cell{0, 0, 0, false};
            const uint32_t* origin = frame.pixels.data() + size_t(row) * 16 * stride + size_t(column) * 8;
            // The top-left pixel picks colour a, the first different pixel in scan order becomes
            // b, and any third colour stops the scan.
            const uint32_t a = origin[0] & kRgb;
            std::optional<uint32_t> b;
            Bitmap ofA;  // pixels in colour a
            bool clean = true;
            for (int y = 0; y < 16 && clean; ++y) {
                const uint32_t* line = origin + size_t(y) * stride;
                uint64_t bits = 0;
                for (int x = 0; x < 8; ++x) {
                    const uint32_t p = line[x] & kRgb;
                    if (p == a) {
                        // The leftmost pixel goes to bit 7 of the row byte.
                        bits |= 0x80u >> x;
                    } else if (!b) {
                        b = p;
                    } else if (p != *b) {
                        clean = false;
                        break;
                    }
                }
                (y < 8 ? ofA.top : ofA.bottom) |= bits << (8 * (y & 7));
            }
            // A third colour or a colour missing from the palette leaves the zeroed, unknown cell
            // set above.
            if (!clean) continue;
            const auto numberA = colourNumber(palette, a);
            if (!numberA) continue;
            if (!b) {
                // A one-colour cell is a blank in that colour on itself, whatever glyph drew it.
                cell = Cell{0x20, *numberA, *numberA, true};
                continue;
            }
            const auto numberB = colourNumber(palette, *b);
            if (!numberB) continue;

            const Bitmap ofB{~ofA.top, ~ofA.bottom};
            const int countA = std::popcount(ofA.top) + std::popcount(ofA.bottom);
            // The colour with fewer pixels is tried as foreground first: 12 pixels of a against
            // 116 of b tries ofA, with a in front. On a 64-64 tie, the higher-numbered colour is
            // tried as foreground, so the lower one becomes background.
            const bool aFirst = countA < 64 || (countA == 64 && *numberA > *numberB);
            struct Reading {
                const Bitmap* bits;
                uint8_t fg, bg;
            };
            const Reading readings[2] = {{&ofA, *numberA, *numberB}, {&ofB, *numberB, *numberA}};
            for (int k = 0; k < 2; ++k) {
                const Reading& r = readings[aFirst ? k : 1 - k];
                // The first reading whose bitmap is a known glyph wins; if neither matches, the
                // cell stays unknown.
                if (const uint8_t* code = find(*r.bits)) {
                    cell = Cell{*code, r.fg, r.bg, true};
                    break;
                }
            }
        }
    }
    return screen;
}

std::string dumpText(const ScreenText& screen) {
    std::string out;
    for (int row = 0; row < screen.rows; ++row) {
        const size_t lineStart = out.size();
        // An unknown cell counts as non-blank, so its U+FFFD is never trimmed.
        size_t keep = lineStart;  // end of the last non-blank cell
        for (int column = 0; column < screen.columns; ++column) {
            const Cell& cell = screen.at(row, column);
            appendUtf8(out, cell.known ? cp437ToUnicode(cell.ch) : char32_t(0xFFFD));
            if (!cell.known || cell.ch != 0x20) keep = out.size();
        }
        out.resize(keep);
        out += '\n';
    }
    return out;
}

}  // namespace host
