// The design check: what in a design would make its generated code fail to
// compile or run (errors), and what runs but likely not as meant (warnings).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "designio/entity.h"
#include "platform/lexer.h"

namespace designio {

struct Finding {
    enum class Severity { Error, Warning };
    Severity severity = Severity::Error;
    size_t entity = 0;  // queue position, from 1
    std::string message;
    bool operator==(const Finding&) const = default;
};

// Every finding, in queue order (an entity's errors before its warnings).
//
// Errors: a text the code writes (a Say text, colour, name, picture, WHEN or
// VALID) holding a byte that would break its line (see lineBreakers()); a
// Say/Get name that is blank, no identifier (nor FIELD-> and a field name of
// at most 10 characters) or one the generated code declares itself; a type that is not
// C, D, L, M or N; an empty Say text; a Say text, WHEN or VALID that does
// not parse; a colour or picture that would end its string literal; a
// picture that the field's type cannot take; a row or column outside the
// screen; a line longer than the screen.
//
// Warnings: an entity drawn over the text (or field) of an earlier Say or
// Say/Get; a second Say/Get of a name (in any case) whose type or size
// differs from the first's, which declares it; a Say/Get with no Read after it; a character field of size 0; a
// numeric size that differs from the width of the field the code declares;
// two names equal in their first 10 characters; a Say text or Say/Get field
// that runs past the right edge of the screen; a colour the run time does
// not understand; a picture function the run time does not know; a line
// that draws nothing; a kind outside 1..9.
std::vector<Finding> checkDesign(const EntityQueue& queue);

// The bytes a Clipper source cannot hold inside a literal or an expression:
// CR and LF end the line, NUL and 0x1A end the file for some compilers. A
// text holding one would put a line of its own into the generated code. The
// other bytes under 32 (arrows, card suits) are printable characters.
inline constexpr std::string_view kLineBreakers{"\r\n\0\x1A", 4};

// The findings of that rule alone, every one an error: what `generate` and
// the designer refuse to generate code for, whatever else is wrong.
std::vector<Finding> lineBreakers(const EntityQueue& queue);
// The rule for one text as a form takes it: "" when `text` holds none of
// kLineBreakers, else the message ("holds a line end (byte 0x0D), ...").
std::string lineBreakerProblem(std::string_view text);

// The check's colour rule for one colour string as a form takes it: "" when
// the check finds nothing in it (blanks only included), else why it objects
// ("more than one \"/\" in \"W/B/R\"").
std::string colourRuleProblem(std::string_view colours);

// Counts the errors among `findings`.
size_t errorCount(const std::vector<Finding>& findings);

// The columns the GET of a variable that the generated code declares with
// type letter `type` (C, D, L, M, N) and `size` shows with `picture`; 0 for
// another type.
long getColumns(char type, long size, std::string_view picture);

// A name the language accepts: a letter or "_", then letters, digits and "_".
using platform::isIdentifier;

// The entity as a check line names it: its queue position, kind and start,
// "3 Say/Get 6,8", "7 Read".
std::string entityLabel(const EntityQueue& queue, size_t position);

// One finding as a line (without its line end):
// "DESIGN:3 Say/Get 6,8: error: text".
std::string findingLine(std::string_view design, const EntityQueue& queue, const Finding& finding);

// All findings as one JSON array of objects {"design", "entity", "kind",
// "row", "column", "severity", "message"}; row and column are null where the
// kind has none. `encode` turns the messages' code page 437 texts into
// UTF-8 (bytes 32..126 are kept as they are when it is empty); the design's
// name is written as it is given. With `lines` (a text design's line of each
// entity) each object has a "line" after "entity".
std::string findingsJson(std::string_view design, const EntityQueue& queue, const std::vector<Finding>& findings,
                         const std::function<std::string(std::string_view)>& encode = {},
                         const std::vector<size_t>& lines = {});

}  // namespace designio
