// The importer: the screen statements of one Clipper function turned back
// into a design. What it understands:
//   @ t, l, b, r BOX frame [COLOR c]        Scroll, Double Box or Single Box by the frame
//   @ t, l TO b, r [DOUBLE] [COLOR c]       Single Box or Double Box
//   @ t, l CLEAR [TO b, r], CLS, CLEAR      Scroll (to the screen's corner where none is given)
//   @ r, c SAY expr [COLOR c]               Say, the expression as its text
//   @ r, c SAY Replicate("─", n) [COLOR c]  Horizontal Line
//   FOR v := t TO b / @ v, c SAY "│" [COLOR c] / NEXT   Vertical Line
//   @ r, c [SAY expr [COLOR c]] GET var [PICTURE p] [WHEN w] [VALID v]   Say/Get
//   READ                                    Read
//   SetColor(c), SET COLOR TO c             Default Color
// A GET takes its type and size from the last declaration or assignment of
// its variable before it in the function. Declarations, assignments that
// give a value of a known type and RETURN are read silently; every other
// statement is skipped and reported, as is one whose value does not fit its
// field (with the reason). The generator's code comes back as the design
// that generates the same code again. A @ TO frame drawn round what was
// painted before it goes before that in the queue, so that the box's blank
// inside does not wipe it, where that keeps every other overlap; what the
// design cannot keep is told as a change.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "designio/entity.h"
#include "designio/program.h"
#include "platform/table.h"

namespace designio {

struct ImportSkip {
    long line;              // where the statement starts
    std::string statement;  // its text, lines joined, cut to a readable length
    std::string reason;     // why a value does not fit; "" when the statement is not understood
};

// Where the design cannot give what the source did: an initial value, a
// declaration, the routine's name or its result, a frame's inside.
struct ImportChange {
    long line;                  // the statement it concerns
    std::string text;           // what the design gives instead
    bool functionName = false;  // the routine's name, which a text design keeps
};

struct ImportResult {
    std::string function;  // the name of the function imported
    // The name a text design keeps for its function: the routine's, when it
    // is a FUNCTION or PROCEDURE other than VELKSD; "" otherwise.
    std::string designFunction;
    std::string head;  // the routine's FUNCTION or PROCEDURE line, as a change names it
    EntityQueue aQueue;
    // The statements and declarations read, in queue order, each statement's
    // `entity` (and each declaration's) its source line.
    Program program;
    std::vector<ImportSkip> skips;
    std::vector<ImportChange> changes;  // by line
};

// Imports the function named `function` (any case), or else the first
// function or procedure that holds a screen statement (when none does, the
// first one, and the code before it when there is none). Fails only when the
// named function is not in the source (BadContent, "no function NAME").
// `programName`
// names the code before the first FUNCTION or PROCEDURE, as the compiler
// names it after the file.
// A GET FIELD->NAME is bound to the field: `table` gives its type and size
// (C and N the field's length, M the columns of its @S picture); without a
// table a numeric PICTURE makes it N, and any other is skipped.
platform::Result<ImportResult> importSource(std::string_view source, std::string_view programName,
                                            const std::optional<std::string>& function = std::nullopt,
                                            const platform::TableStructure* table = nullptr);

// Every function or procedure (and the code before the first) that holds a
// screen statement, in source order.
std::vector<ImportResult> importAll(std::string_view source, std::string_view programName,
                                    const platform::TableStructure* table = nullptr);

}  // namespace designio
