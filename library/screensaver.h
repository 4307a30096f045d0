// Screen savers: a marquee text on a blank screen (SCREENSAVE) and a star
// field (STARS), each running until a key, which it takes; then the screen
// is given back. VELKDEF is the idle routine that starts SCREENSAVE in text
// mode.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace library {

class Library;

// The text SCREENSAVE shows when given none.
inline constexpr std::string_view kBannerText =
    "VELK.SD 0.50 - screen designer and code generator for Clipper programs. Press any key to continue.";
inline constexpr std::string_view kSaverColour = "BG/N";

// SCREENSAVE: hides the cursor, clears the screen in cColor ("BG/N" when
// absent) and runs cText (the banner when absent) through 80 columns on a
// random row from 0 to the last but one, a new row each pass, until a key.
// Then the cursor shape, the colour setting, the whole screen and the
// cursor position are put back; the key does not reach the caller.
void SCREENSAVE(Library& lib, std::optional<std::string_view> cColor = std::nullopt,
                std::optional<std::string_view> cText = std::nullopt);

// A star of STARS: row, column (with fractions), row step, column step, age.
struct Star {
    double row = 0, col = 0;
    int rowStep = 0, colStep = 0;
    int age = 0;
};
inline constexpr int kStarCount = 50;

// STARS: 50 stars flying out of the centre, until a key (taken). The
// colour, cursor shape and screen are put back, the cursor position not.
void STARS(Library& lib);

// NOZERO: a random direction (rowStep, colStep) that is never (0, 0), each
// step NRANDOM(span) - shift of its range {span, shift}, and a random start
// offset NRANDOM(4) and NRANDOM(8) with the signs of the steps.
struct NoZero {
    int nRowStep = 0, nColStep = 0, nRowOffset = 0, nColOffset = 0;
};
NoZero NOZERO(Library& lib, std::array<int, 2> aRowRange, std::array<int, 2> aColRange);

// VELKDEF: the idle routine. Event 0 with the BIOS video mode 3 runs
// SCREENSAVE(); anything else does nothing.
void VELKDEF(Library& lib, int nEvent);

}  // namespace library
