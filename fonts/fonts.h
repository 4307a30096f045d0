// Code page 437 bitmap fonts, those of the VGA BIOS and the loadable ones
// shipped with the program: 256 glyphs each, one byte per pixel row, bit 7
// the leftmost pixel.
#pragma once

#include <array>
#include <cstdint>

namespace fonts {

extern const std::array<uint8_t, 4096> kVga8x16;  // 16 rows a glyph
extern const std::array<uint8_t, 2048> kVga8x8;   // 8 rows a glyph

// The loadable 8 x 16 fonts shipped with the program, as files of these
// names in its fonts directory: "courier.fon", "antique.fon", "roman.fon".
struct FontFile {
    const char* name;
    const std::array<uint8_t, 4096>* glyphs;
};
extern const std::array<FontFile, 3> kFontFiles;

}  // namespace fonts
