// What the generated FUNCTION VELKSD() does, as data: its variables with the
// values their LOCAL lines give them, and its statements in queue order with
// the values the generated lines hold (coordinates, frames, the SAY
// expressions as written, COLOR clauses, GET clauses). The run command
// executes it on the run time; nothing here draws.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "designio/entity.h"
#include "platform/value.h"

namespace designio {

// A variable of a Say/Get. Entities that declare the same name (in any case)
// share it; the last declaration's value is the one it starts with.
struct Variable {
    std::string name;          // as the GET clause writes it
    platform::Value initial;   // SPACE(nSize), CTOD(""), .F., 0; NIL for another type
    size_t entity = 0;         // queue position of the first declaration
};

struct Statement {
    enum class Kind {
        Box,           // @ T, L, B, R BOX frame [COLOR c] (Scroll, Double Box, Single Box)
        Say,           // @ T, L SAY expression [COLOR c] (Say, Horizontal Line)
        VerticalLine,  // FOR nIndSD := T TO B: @ nIndSD, L SAY "│" [COLOR c]
        SayGet,        // @ T, L SAY expression [COLOR c]; @ Row(), Col() + 1 GET ...
        Read,          // READ
        SetColor,      // SetColor ( c )
    };
    Kind kind = Kind::Read;
    size_t entity = 0;  // queue position
    int top = 0, left = 0, bottom = 0, right = 0;
    std::string frame;                  // Box: the nine-byte frame string
    std::string say;                    // Say, SayGet: the expression; VerticalLine: the character
    std::optional<std::string> colour;  // the COLOR clause's string; SetColor: its argument
    size_t variable = 0;                // SayGet: index into Program::variables
    std::string picture, when, valid;   // SayGet: empty when the clause is absent
};

struct Program {
    std::vector<Variable> variables;
    std::vector<Statement> statements;
};

// The program of the code that the generator writes for `queue`.
Program buildProgram(const EntityQueue& queue);

}  // namespace designio
