// The colour picker of the forms' colour fields: a grid of the 16 x 16
// foreground/background pairs, each drawn in its own colours.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/terminal.h"

namespace editor {

class Editor;

// The grid's place on the screen: background b on row kPickerGridTop + b,
// foreground f at column kPickerGridLeft + 3 * f (three cells each).
inline constexpr int kPickerTop = 6, kPickerLeft = 14;
inline constexpr int kPickerGridTop = kPickerTop + 2, kPickerGridLeft = kPickerLeft + 2;
inline constexpr int kPickerBottom = kPickerGridTop + 17, kPickerRight = kPickerGridLeft + 48 + 1;

// `colours` with its first pair (the standard colours) replaced by `pair`; the
// pairs after it are kept: "W+/B,N/W" with R/W gives "R/W,N/W".
std::string withFirstPair(std::string_view colours, platform::CellColours pair);

// Shows the grid with the highlight on the first pair of `colours` (W/N when it
// has none the run time reads) until a pair is chosen (Enter, a click on
// it) or Esc; the colour string `colours` becomes, or nothing after Esc.
// Arrow keys move the highlight, Home and End to the row's ends, PgUp and
// PgDn to the top and bottom rows.
std::optional<std::string> pickColour(Editor& ed, std::string_view colours);

}  // namespace editor
