// The text design: a design as UTF-8 lines that read, diff and merge well.
//
//   velksd design 1
//   function="CUSTEDIT"
//   double-box 2 5 10 60 color="W+/B"
//   say 4 8 text="\"Name:\""
//   say-get 6 8 text="\"Code :\"" var="cCode" type="C" picture="@!" size=10
//   read
//
// The first line names the format and its version. Header lines (key=value)
// come next, then one line per record in queue order: the kind as a word,
// the coordinates the kind places, then the other fields that are not at
// their defaults, as key=value in one fixed order. `#` lines and blank lines
// are read and dropped. It works on records, so that binary -> text -> binary
// gives the same bytes for every design the binary reader takes, and text
// this writes -> binary -> text gives the same text. docs/port.md has the
// grammar.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "designio/designfile.h"

namespace designio {

// The first line of a text design of the version this program writes.
inline constexpr std::string_view kTextDesignFirstLine = "velksd design 1";

// Where a text design says what no record can hold, and what.
struct TextDesignError {
    size_t line = 0;    // from 1
    size_t column = 0;  // from 1, in characters
    std::string message;
    // "LINE:COLUMN: error: message".
    std::string text() const;
};

// The records of the text design `text`; nothing is changed in `out` on an
// error. `out.lines` gets the line of each record.
std::optional<TextDesignError> parseTextDesign(std::string_view text, DesignRecords& out);

// The canonical text of `design`: the first line, its header keys, then one
// line per record, each ended by LF.
std::string textDesign(const DesignRecords& design);

// The line of one record (kRecordSize bytes that recordFault accepts),
// without its line end.
std::string textLine(std::string_view record);

}  // namespace designio
