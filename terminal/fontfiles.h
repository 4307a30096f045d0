// Font and icon files: a 4096-byte glyph table for font slot 2, the "FIC"
// icon format (one byte a pixel) and the colour bitmap of a 32 x 32, 16-colour
// Windows icon. All three are opened for reading with sharing allowed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pc/dos.h"
#include "terminal/cells.h"
#include "terminal/display.h"
#include "terminal/primitives.h"

namespace terminal {

// FIC header: "FIC", rows (16-bit LE), pixels a row (16-bit LE), 9 unused bytes.
inline constexpr size_t kFicHeaderSize = 16;
// Where a single-image 32 x 32 4-bit icon's colour bitmap starts, and its size.
inline constexpr long kIconBitsOffset = 126;
inline constexpr size_t kIconBitsSize = 512;

// The name to open for font file cFile: cFile when it names a file (DOS
// names: the current directory, any case), else, for a bare file name, that
// file in fontDirectory (a host path); none otherwise.
std::optional<std::string> findFontFile(pc::Dos& dos, std::string_view fontDirectory, std::string_view cFile);
// The shipped font file of that name: for a bare file name cFile, that file
// in fontDirectory when it exists; none otherwise.
std::optional<std::string> shippedFontFile(pc::Dos& dos, std::string_view fontDirectory, std::string_view cFile);

// VESALOADFO: 0 when exactly 4096 bytes (the first 4096 of a longer file)
// went into slot 2, else -1 with the slot unchanged.
int loadFontFile(pc::Dos& dos, TextRenderer& text, std::string_view cFile);
// VESASHOWIC: a FIC icon with its top-left pixel at (nY, nX).
void showFicIcon(pc::Dos& dos, Primitives& px, DisplayState& display, uint16_t nY, uint16_t nX, std::string_view cFile);
// SHOWICO: a Windows icon with its bottom-left pixel at (nY, nX).
void showWindowsIcon(pc::Dos& dos, Primitives& px, std::string_view cFile, uint16_t nY, uint16_t nX);

}  // namespace terminal
