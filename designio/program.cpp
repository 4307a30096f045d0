/*
 * Turns a design's entity queue into the Program model and back, and prints that model as Clipper
 * source. buildProgram walks the queue once, giving each kept entity a Statement that records its
 * queue position, and lets Say/Gets of the same name share one Variable. entityOf maps a statement
 * back to the entity that would generate it. printProgram writes the FUNCTION line, then LOCAL
 * lines padded to one width, then each statement through printStatement, then RETURN NIL.
 */
#include "designio/program.h"

#include <algorithm>
#include <unordered_map>

#include "designio/table_binding.h"
#include "platform/strings.h"

namespace designio {

namespace {

// Every printed line ends with CR LF, including the inner lines of a vertical line's loop and a
// Say/Get's continuation lines.
constexpr std::string_view kCrLf = "\r\n";

// A blank colour gives no value, so the statement prints no COLOR clause; any other colour is kept
// trimmed.
std::optional<std::string> colourOf(const Entity& e) {
    if (platform::blank(e.cColor())) return std::nullopt;
    return platform::alltrim(e.cColor());
}

// A size: two columns at least, never cut.
std::string sizeColumns(long n) { return n >= -9 && n <= 99 ? twoColumns(n) : std::to_string(n); }

// The clause starts with a blank so it can follow a coordinate or expression directly; no colour
// gives an empty string.
std::string colourClause(const Statement& s) { return s.colour ? " COLOR \"" + *s.colour + "\"" : std::string(); }

// Appends one statement and its CR LF to `out`; each kind's first line starts with the settings'
// indent.
void printStatement(const Statement& s, const PrintSettings& settings, std::string& out) {
    const std::string& in = settings.indent;
    switch (s.kind) {
    case Statement::Kind::Box:
        out += in + "@ " + twoColumns(s.top) + ", " + twoColumns(s.left) + ", " + twoColumns(s.bottom) + ", " +
               twoColumns(s.right) + " BOX " + frameClause(s.frame, settings.frames) + colourClause(s);
        break;
    case Statement::Kind::Say:
    case Statement::Kind::HorizontalLine:
        out += in + "@ " + twoColumns(s.top) + ", " + twoColumns(s.left) + " SAY " + s.say + colourClause(s);
        break;
    case Statement::Kind::VerticalLine:
        // Three lines: the loop from top to bottom, the SAY of the single character at the loop
        // variable's row (indented two more), and NEXT.
        out += in + "FOR " + std::string(kLoopVariable) + " := " + twoColumns(s.top) + " TO " + twoColumns(s.bottom);
        out += kCrLf;
        out += in + "  @ " + std::string(kLoopVariable) + ", " + twoColumns(s.left) + " SAY \"" + s.say + "\"" +
               colourClause(s);
        out += kCrLf;
        out += in + "NEXT " + std::string(kLoopVariable);
        break;
    case Statement::Kind::SayGet: {
        // A Say/Get's clauses go on continuation lines, each break a " ;" then the indent and nine
        // blanks; an empty PICTURE, WHEN or VALID writes no line.
        const std::string more = " ;\r\n" + in + "         ";
        out += in + "@ " + twoColumns(s.top) + ", " + twoColumns(s.left) + " SAY " + s.say + colourClause(s);
        out += more + "GET " + s.name;
        if (!s.picture.empty()) out += more + "PICTURE \"" + s.picture + "\"";
        if (!s.when.empty()) out += more + "WHEN    " + s.when;
        if (!s.valid.empty()) out += more + "VALID   " + s.valid;
        break;
    }
    case Statement::Kind::Read: out += in + "READ"; break;
    // With no colour the call prints with nothing between its parentheses.
    case Statement::Kind::SetColor: out += in + "SetColor ( " + (s.colour ? "\"" + *s.colour + "\"" : "") + " )"; break;
    // A FrameTo frame holds eight bytes, so DOUBLE is written only when it equals the first eight
    // of the double frame; any other frame prints as a plain TO.
    case Statement::Kind::FrameTo:
        out += in + "@ " + twoColumns(s.top) + ", " + twoColumns(s.left) + " TO " + twoColumns(s.bottom) + ", " +
               twoColumns(s.right) + (s.frame == std::string_view(kDoubleFrame).substr(0, 8) ? " DOUBLE" : "") +
               colourClause(s);
        break;
    // A Clear prints no COLOR clause even when the statement carries a colour.
    case Statement::Kind::Clear:
        out += in + "@ " + twoColumns(s.top) + ", " + twoColumns(s.left) + " CLEAR TO " + twoColumns(s.bottom) + ", " +
               twoColumns(s.right);
        break;
    }
    out += kCrLf;
}

}  // namespace

// Example: 7 gives " 7", 42 gives "42", -3 gives "-3"; a number outside -9 to 99 goes through
// platform::str at width two.
std::string twoColumns(long n) {
    if (n >= 10 && n <= 99) return {char('0' + n / 10), char('0' + n % 10)};
    if (n >= 0 && n <= 9) return {' ', char('0' + n)};
    if (n >= -9 && n < 0) return {'-', char('0' - n)};
    return platform::str(double(n), 2);
}

// Matches twoColumns: a number it writes within range reads back unchanged, and any other reads as
// 0.
long twoColumnsValue(long n) { return n >= -9 && n <= 99 ? n : 0; }

InitialValue InitialValue::of(const Entity& e) {
    const std::string_view type = e.cType();
    // Only a one-character type among C, M, D, L and N gives an initial value; D and L keep size
    // 0, so two of them compare equal whatever the entities' nSize.
    if (type.size() != 1 || std::string_view("CMDLN").find(type[0]) == std::string_view::npos) return {};
    return {type[0], type[0] == 'D' || type[0] == 'L' ? 0 : e.nSize};
}

std::string InitialValue::code() const {
    switch (type) {
    case 'C':
    // sizeColumns keeps a long size whole: 150 writes "SPACE ( 150 )".
    case 'M': return "SPACE ( " + sizeColumns(size) + " )";
    case 'D': return "cTod( \"\" )";
    case 'L': return ".F.";
    case 'N': return "0";
    default: return {};
    }
}

platform::Value InitialValue::value() const {
    switch (type) {
    case 'C':
    case 'M': return platform::Value(platform::space(size));
    case 'D': return platform::Value(platform::Date{});
    case 'L': return platform::Value(false);
    case 'N': return platform::Value(0);
    default: return platform::Value();
    }
}

bool Program::hasLoop() const {
    return std::any_of(statements.begin(), statements.end(),
                       [](const Statement& s) { return s.kind == Statement::Kind::VerticalLine; });
}

// Positions count from 1 and advance for every entity, so a statement's entity stays its queue
// position even after a skipped kind.
Program buildProgram(const EntityQueue& queue) {
    Program program;
    std::unordered_map<std::string, size_t> byName;  // upper-case name -> variable
    program.statements.reserve(queue.size());
    size_t pos = 0;
    for (const Entity& e : queue) {
        ++pos;
        Statement s;
        s.entity = pos;
        s.top = e.nY1;
        s.left = e.nX1;
        s.bottom = e.nY2;
        s.right = e.nX2;
        s.colour = colourOf(e);
        switch (e.nKind) {
        case EntityKind::Scroll:
        case EntityKind::DoubleBox:
        case EntityKind::SingleBox:
            s.kind = Statement::Kind::Box;
            s.frame = frameOf(e.nKind);
            break;
        case EntityKind::HorizontalLine: {
            s.kind = Statement::Kind::HorizontalLine;
            // The count comes from the columns as printed: from 5 to 14 gives 14 - 5 + 1 = 10; a
            // column twoColumns cannot write counts as 0.
            const long n = twoColumnsValue(e.nX2) - twoColumnsValue(e.nX1) + 1;
            s.say = "Replicate( \"" + std::string(kHorizontalChar) + "\", " + twoColumns(n) + " )";
            break;
        }
        case EntityKind::Say:
            s.kind = Statement::Kind::Say;
            s.say = platform::alltrim(e.cText());
            break;
        case EntityKind::VerticalLine:
            s.kind = Statement::Kind::VerticalLine;
            s.say = kVerticalChar;
            break;
        case EntityKind::SayGet: {
            s.kind = Statement::Kind::SayGet;
            s.say = platform::alltrim(e.cText());
            // The name as the GET clause writes it: a name typed with leading
            // blanks is never cut into another variable's name.
            s.name = platform::alltrim(e.cVar());
            s.picture = platform::alltrim(e.cPicture());
            s.when = platform::alltrim(e.cWhen());
            s.valid = platform::alltrim(e.cValid());
            // A name is declared once, by its first Say/Get; later GETs of
            // it edit the same variable.
            // A bound field (FIELD->NAME) is no variable of the function:
            // nothing declares it.
            const std::optional<std::string> field = boundField(s.name);
            // Bound fields key on boundName and other names on their upper case, so "cName" and
            // "CNAME" share one variable, and the first spelling is the one kept.
            auto [it, added] =
                byName.try_emplace(field ? boundName(*field) : platform::upper(s.name), program.variables.size());
            if (added) {
                const InitialValue initial = InitialValue::of(e);
                // Only an unbound name gets a LOCAL line; both kinds get a Variable.
                if (!field) program.declarations.push_back(Declaration{s.name, initial, pos});
                platform::Value start = initial.value();
                // A bound number starts as 0 with the decimals its picture shows.
                if (field && initial.type == 'N') {
                    const size_t dot = s.picture.find('.');
                    platform::Number zero;
                    // The decimals are the characters after the picture's first dot: "999.99" has
                    // its dot at 3 of 6, giving 6 - 3 - 1 = 2.
                    zero.decimals = dot == std::string::npos ? 0 : int(s.picture.size() - dot - 1);
                    start = platform::Value(zero);
                }
                program.variables.push_back(Variable{s.name, start, pos, field.value_or(std::string())});
            }
            // A later Say/Get of the same name points to the variable its first one made.
            s.variable = it->second;
            break;
        }
        case EntityKind::Read: s.kind = Statement::Kind::Read; break;
        case EntityKind::DefaultColor: s.kind = Statement::Kind::SetColor; break;
        // An entity of any other kind yields no statement but has still used up its position.
        default: continue;  // not a kind: no statement
        }
        program.statements.push_back(std::move(s));
    }
    return program;
}

Entity entityOf(const Statement& s, const InitialValue& initial) {
    const std::string colour = s.colour.value_or(std::string());
    switch (s.kind) {
    case Statement::Kind::Box:
    case Statement::Kind::FrameTo: {
        EntityKind kind = EntityKind::Scroll;
        // Only the first eight bytes decide, so a nine-byte Box frame and an eight-byte FrameTo
        // frame map alike; a frame that matches neither becomes a Scroll.
        if (s.frame.substr(0, 8) == kDoubleFrame.substr(0, 8))
            kind = EntityKind::DoubleBox;
        else if (s.frame.substr(0, 8) == kSingleFrame.substr(0, 8))
            kind = EntityKind::SingleBox;
        return makeRectangle(kind, s.top, s.left, s.bottom, s.right, colour);
    }
    case Statement::Kind::Clear: return makeRectangle(EntityKind::Scroll, s.top, s.left, s.bottom, s.right, "");
    case Statement::Kind::Say: return makeSay(s.top, s.left, s.say, "", colour);
    case Statement::Kind::HorizontalLine: return makeHorizontalLine(s.top, s.left, s.right, colour);
    case Statement::Kind::VerticalLine: return makeVerticalLine(s.top, s.left, s.bottom, colour);
    case Statement::Kind::SayGet:
        // The name, picture, WHEN and VALID are padded to the entity's field widths; a type of 0
        // gives an empty type.
        return makeSayGet(s.top, s.left, s.say, "", colour, platform::padr(s.name, long(kVarWidth)),
                          initial.type ? std::string(1, initial.type) : std::string(),
                          platform::padr(s.picture, long(kPictureWidth)), platform::padr(s.when, long(kWhenWidth)),
                          platform::padr(s.valid, long(kValidWidth)), initial.size);
    case Statement::Kind::Read: return makeRead();
    case Statement::Kind::SetColor: return makeDefaultColor(colour);
    }
    return {};
}

std::string frameClause(std::string_view frame, PrintSettings::Frames frames) {
    const std::string quoted = "\"" + std::string(frame) + "\"";
    // Clipper style always writes the frame quoted as it is.
    if (frames == PrintSettings::Frames::Clipper) return quoted;
    // Harbour style names the two standard frames by exact match, keeps an all-ASCII frame quoted,
    // and wraps any other frame in the conversion call.
    if (frame == kSingleFrame) return std::string(kHarbourSingle) + " + \" \"";
    if (frame == kDoubleFrame) return std::string(kHarbourDouble) + " + \" \"";
    const bool plain = std::all_of(frame.begin(), frame.end(), [](char c) { return uint8_t(c) < 0x80; });
    return plain ? quoted : std::string(kHarbourBoxString) + "( " + quoted + " )";
}

std::string printProgram(const Program& program, const PrintSettings& settings) {
    std::string out;
    out.reserve(64 + program.statements.size() * (settings.indent.size() + 64));
    out += "FUNCTION " + program.function + "()\r\n\r\n";

    // Width starts at the length of "GetList" so that its LOCAL line lines up with the
    // declarations; a longer name widens every line.
    size_t width = 7;  // "GetList"
    for (const Declaration& d : program.declarations) width = std::max(width, d.name.size());
    for (const Declaration& d : program.declarations)
        out += "LOCAL " + platform::padr(d.name, long(width)) + " := " + d.initial.code() + "\r\n";
    // A program whose GETs are all bound fields has no declarations but still has variables, so it
    // still declares GetList.
    if (program.hasGets()) {
        if (settings.localGetList)
            out += "LOCAL " + platform::padr("GetList", long(width)) + " := {}\r\n";
        else
            out += "MEMVAR GetList\r\n";
    }
    // The loop variable is declared only when a vertical line uses it, and its line ends the
    // declarations with a blank line.
    if (program.hasLoop()) out += "LOCAL " + platform::padr(kLoopVariable, long(width)) + " := 0\r\n\r\n";

    for (const Statement& s : program.statements) printStatement(s, settings, out);

    out += "\r\nRETURN NIL\r\n";
    return out;
}

}  // namespace designio
