// The one model of the function a design generates: its name, its
// declarations with their initial values, and its statements in order with
// the values the written lines hold (coordinates, frames, SAY expressions as
// written, COLOR clauses, GET clauses). The generator prints it
// (printProgram), the run command executes it (DesignRun), the importer
// builds it from source and turns it into entities (entityOf).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "designio/entity.h"
#include "platform/value.h"

namespace designio {

// The function every design generates.
inline constexpr std::string_view kFunctionName = "VELKSD";
// Characters of a name the compiler tells apart.
inline constexpr size_t kSignificantName = 10;
// The loop variable of a vertical line.
inline constexpr std::string_view kLoopVariable = "nIndSD";

// A coordinate as the generated code writes it: right-aligned in two
// columns, "**" when it does not fit.
std::string twoColumns(long n);
// The number twoColumns() writes, read back as a number ("**" reads as 0).
long twoColumnsValue(long n);

// The value a LOCAL line starts a variable with, by the Say/Get's type:
// C and M SPACE(size), D an empty date, L .F., N 0; another type none.
struct InitialValue {
    char type = 0;  // C, M, D, L, N; 0 for another
    long size = 0;  // C, M and N: the field's size (SPACE(size) for C and M)

    static InitialValue of(const Entity& e);
    // As the LOCAL line writes it ("SPACE ( 10 )", "cTod( \"\" )"); "" for none.
    std::string code() const;
    // The value the line gives; NIL for none.
    platform::Value value() const;
    bool operator==(const InitialValue&) const = default;
};

// One LOCAL line, in queue order: a name (in any case) is declared once,
// by its first Say/Get.
struct Declaration {
    std::string name;  // as the GET clause writes it
    InitialValue initial;
    size_t entity = 0;  // queue position
};

// A variable as the run sees it: the Say/Gets of one name (in any case)
// share it, and it starts with the value its declaration gives. A bound
// Say/Get's FIELD->NAME is a variable without a declaration: it starts
// blank of its type, or with the field's value of the record the run reads.
struct Variable {
    std::string name;
    platform::Value initial;
    size_t entity = 0;  // queue position of the first declaration
    std::string field;  // a bound field's name (upper case); "" for a declared variable
};

struct Statement {
    enum class Kind {
        Box,             // @ T, L, B, R BOX frame [COLOR c] (Scroll, Double Box, Single Box)
        Say,             // @ T, L SAY expression [COLOR c]
        HorizontalLine,  // @ T, L SAY Replicate( "─", R - L + 1 ) [COLOR c]
        VerticalLine,    // FOR nIndSD := T TO B / @ nIndSD, L SAY "│" [COLOR c] / NEXT
        SayGet,          // @ T, L SAY expression [COLOR c] GET name [PICTURE p] [WHEN w] [VALID v]
        Read,            // READ
        SetColor,        // SetColor ( c )
        FrameTo,         // @ T, L TO B, R [DOUBLE] [COLOR c]: a frame that keeps its inside (imported code)
        Clear,           // @ T, L CLEAR TO B, R, CLS, CLEAR SCREEN (imported code)
    };
    Kind kind = Kind::Read;
    size_t entity = 0;  // queue position (a built program), or the source line (an imported one)
    int top = 0, left = 0, bottom = 0, right = 0;
    std::string frame;                  // Box: nine bytes; FrameTo: eight
    std::string say;                    // Say, SayGet: the expression as written; VerticalLine: the character
    std::optional<std::string> colour;  // the COLOR clause's string; SetColor: its argument
    size_t variable = 0;                // SayGet: index into Program::variables
    std::string name;                   // SayGet: the GET's variable as written
    std::string picture, when, valid;   // SayGet: empty when the clause is absent
};

struct Program {
    std::string function = std::string(kFunctionName);
    std::vector<Declaration> declarations;
    std::vector<Variable> variables;
    std::vector<Statement> statements;
    bool hasGets() const { return !declarations.empty() || !variables.empty(); }
    bool hasLoop() const;  // a vertical line needs the loop variable
};

// The program the design generates.
Program buildProgram(const EntityQueue& queue);

// The entity that generates `s` (with `initial` for a Say/Get; a Say/Get's
// texts padded to their field widths); a FrameTo becomes the box of its
// frame, a Clear a Scroll.
Entity entityOf(const Statement& s, const InitialValue& initial = {});

// How a program is written out.
struct PrintSettings {
    std::string indent;        // before every statement line
    bool localGetList = true;  // LOCAL GetList := {}, or MEMVAR GetList
    // Frames as Clipper writes them (the frame string), or through
    // Harbour's box.ch: HB_B_SINGLE_UNI + " ", HB_B_DOUBLE_UNI + " ", or
    // hb_UTF8ToStrBox( "..." ) for another frame of box characters.
    enum class Frames { Clipper, Harbour } frames = Frames::Clipper;
};

// box.ch's names of the frames and Harbour's conversion of a UTF-8 frame.
inline constexpr std::string_view kHarbourSingle = "HB_B_SINGLE_UNI";
inline constexpr std::string_view kHarbourDouble = "HB_B_DOUBLE_UNI";
inline constexpr std::string_view kHarbourBoxString = "hb_UTF8ToStrBox";

// A frame string as a BOX clause writes it.
std::string frameClause(std::string_view frame, PrintSettings::Frames frames);

// The function as Clipper source, code page 437 bytes, lines ended by CR LF.
std::string printProgram(const Program& program, const PrintSettings& settings);

}  // namespace designio
