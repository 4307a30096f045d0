#include "designio/importer.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <unordered_map>

#include "designio/clipper_source.h"
#include "designio/check.h"
#include "designio/codegen.h"
#include "designio/footprint.h"
#include "designio/program.h"
#include "designio/table_binding.h"
#include "designio/sayparse.h"
#include "platform/strings.h"

namespace designio {

namespace {

constexpr size_t kFail = std::string_view::npos;
constexpr long kMaxRow = kLastRow;
constexpr long kMaxColumn = kLastColumn;
constexpr long kMaxSize = 99999;
// Expressions nested deeper are not read; statements are shown cut to this length.
constexpr int kMaxNesting = 256;
constexpr size_t kShownLength = 160;

std::string upperName(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    }
    return out;
}

// A token range [begin, end) of one statement.
struct Range {
    size_t begin = kFail;
    size_t end = kFail;
    bool present() const { return begin != kFail; }
};

// The tokens of one statement, with the grammar of Clipper expressions: enough
// to find where an expression ends and whether it is well formed.
class Tokens {
public:
    Tokens(const SourceReader& reader, const SourceStatement& statement)
        : r(reader), s(statement), n(statement.tokens.size()) {}

    const SourceReader& r;
    const SourceStatement& s;
    const size_t n;

    std::string_view text(size_t i) const { return r.text(s.tokens[i]); }
    bool kind(size_t i, Token::Kind k) const { return i < n && s.tokens[i].kind == k; }
    bool op(size_t i, std::string_view o) const {
        if (!kind(i, Token::Operator)) return false;
        const Token& k = s.tokens[i];
        return k.end - k.begin == o.size() && (o.size() == 1 ? r.text(k)[0] == o[0] : r.text(k) == o);
    }
    bool word(size_t i, std::string_view keyword) const { return kind(i, Token::Ident) && isKeyword(text(i), keyword); }
    bool name(size_t i, std::string_view function) const {
        return kind(i, Token::Ident) && sameName(text(i), function);
    }
    std::string join(Range range) const { return r.join(s, range.begin, range.end); }
    std::string join(size_t first, size_t last) const { return r.join(s, first, last); }

    // The end of the expression that starts at i, or kFail.
    size_t expr(size_t i) const {
        i = operand(i);
        while (i != kFail && binary(i)) i = operand(i + 1);
        return i;
    }

    // True when an expression was nested deeper than kMaxNesting.
    bool tooDeep() const { return tooDeep_; }

    // A string literal that is the whole range: its contents.
    std::optional<std::string_view> string(Range range) const {
        if (range.end != range.begin + 1 || !kind(range.begin, Token::String)) return std::nullopt;
        return r.contents(s.tokens[range.begin]);
    }

    // A whole number written as a literal (with an optional sign) that is the whole range.
    std::optional<long> integer(Range range) const {
        size_t i = range.begin;
        bool negative = false;
        if (range.end == i + 2 && (op(i, "-") || op(i, "+"))) {
            negative = op(i, "-");
            ++i;
        }
        if (range.end != i + 1 || !kind(i, Token::Number)) return std::nullopt;
        long value = 0;
        for (char c : text(i)) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value > 99999999 ? value : value * 10 + (c - '0');  // large enough to fail every test
        }
        return negative ? -value : value;
    }

    // The end of a call name(...) that starts at i, or kFail.
    size_t call(size_t i) const { return kind(i, Token::Ident) && op(i + 1, "(") ? list(i + 2, ")") : kFail; }

private:
    bool binary(size_t i) const {
        if (!kind(i, Token::Operator)) return false;
        static constexpr std::array<std::string_view, 24> kBinary = {
            "+", "-", "*",  "/",  "%", "^",  "**", "=",  "==", "!=", "<>", "#",
            "<", ">", "<=", ">=", "$", ":=", "+=", "-=", "*=", "/=", "%=", "^=",
        };
        std::string_view t = text(i);
        for (std::string_view b : kBinary) {
            if (t == b) return true;
        }
        return sameName(t, ".AND.") || sameName(t, ".OR.");
    }

    bool prefix(size_t i) const {
        if (!kind(i, Token::Operator)) return false;
        std::string_view t = text(i);
        return t == "-" || t == "+" || t == "!" || t == "++" || t == "--" || t == "@" || sameName(t, ".NOT.");
    }

    // Expressions separated by commas up to `close`; empty places are allowed
    // (f(a,,b)). Returns the index after `close`.
    size_t list(size_t i, std::string_view close) const {
        for (;;) {
            if (op(i, close)) return i + 1;
            if (op(i, ",")) {
                ++i;
                continue;
            }
            i = expr(i);
            if (i == kFail) return kFail;
            if (op(i, ",")) {
                ++i;
                continue;
            }
            return op(i, close) ? i + 1 : kFail;
        }
    }

    size_t operand(size_t i) const {
        struct Level {
            int& depth;
            explicit Level(int& d) : depth(++d) {}
            ~Level() { --depth; }
        } level(depth_);
        if (depth_ > kMaxNesting) {
            tooDeep_ = true;
            return kFail;
        }
        while (prefix(i)) ++i;
        if (i >= n) return kFail;
        switch (s.tokens[i].kind) {
        case Token::Number:
        case Token::String:
        case Token::Logical: ++i; break;
        case Token::Ident:
            ++i;
            if (op(i, "(")) i = list(i + 1, ")");
            break;
        case Token::Operator:
            if (op(i, "(")) {
                if (op(i + 1, ")")) return kFail;
                i = list(i + 1, ")");
            } else if (op(i, "{") && op(i + 1, "|")) {  // a code block {|a, b| ...}
                i += 2;
                while (kind(i, Token::Ident) || op(i, ",")) ++i;
                if (!op(i, "|")) return kFail;
                i = list(i + 1, "}");
            } else if (op(i, "{")) {
                i = list(i + 1, "}");
            } else if (op(i, "&")) {  // a macro: &name, &name., &(expr)
                if (kind(i + 1, Token::Ident)) {
                    i += 2;
                    if (op(i, ".")) ++i;
                } else if (op(i + 1, "(")) {
                    i = list(i + 2, ")");
                } else {
                    return kFail;
                }
            } else {
                return kFail;
            }
            break;
        case Token::Unclosed: return kFail;
        }
        while (i != kFail && i < n) {
            if (op(i, "[")) {
                i = list(i + 1, "]");
            } else if ((op(i, ":") || op(i, "->")) && kind(i + 1, Token::Ident)) {
                i += 2;
                if (op(i, "(")) i = list(i + 1, ")");
            } else if (op(i, "->") && op(i + 1, "(")) {
                i = list(i + 2, ")");
            } else if (op(i, "++") || op(i, "--")) {
                ++i;
            } else {
                break;
            }
        }
        return i;
    }

    mutable int depth_ = 0;
    mutable bool tooDeep_ = false;
};

struct Clause {
    std::string_view keyword;
    bool hasValue;
};

// Reads clauses `KEYWORD [value]` from i on, each at most once, up to the end
// or to the word `stop`. Returns where it stopped, or kFail for anything else.
template <size_t N>
size_t readClauses(const Tokens& t, size_t i, const std::array<Clause, N>& clauses, std::array<Range, N>& found,
                   std::string_view stop = {}) {
    found = {};
    while (i < t.n) {
        if (!stop.empty() && t.word(i, stop)) return i;
        size_t k = 0;
        while (k < N && !t.word(i, clauses[k].keyword)) ++k;
        if (k == N || found[k].present()) return kFail;
        if (!clauses[k].hasValue) {
            found[k] = {i, i + 1};
            ++i;
            continue;
        }
        size_t end = t.expr(i + 1);
        if (end == kFail) return kFail;
        found[k] = {i + 1, end};
        i = end;
    }
    return i;
}

// What a variable holds where a GET uses it.
struct Variable {
    char type = 0;  // C, D, L or N; 0 when not known
    long size = 0;
    bool declared = false;  // by LOCAL, STATIC, PRIVATE or PUBLIC
    bool twice = false;     // declared twice: its type is not taken from either
    // Where the value came from and whether the generated LOCAL gives the
    // same (SPACE(n), an empty date, .F., 0).
    long valueLine = 0;
    std::string value = {};
    bool generatedValue = true;
    // Its declaration: LOCAL, STATIC, PRIVATE, PUBLIC; "" when only assigned.
    long declarationLine = 0;
    std::string scope = {};
    bool noted = false;  // its changes are told once
};

// The width Clipper shows a number literal in: ten places before the point.
long numberWidth(std::string_view literal) {
    if (literal.size() > 1 && (literal[1] == 'x' || literal[1] == 'X')) return 10;
    size_t dot = literal.find('.');
    long whole = long(dot == std::string_view::npos ? literal.size() : dot);
    long decimals = dot == std::string_view::npos ? 0 : long(literal.size() - dot - 1);
    return std::max(whole, 10L) + (decimals > 0 ? decimals + 1 : 0);
}

// The width a numeric GET's PICTURE fixes: its template's length, where the
// template holds only digit places and the marks numbers take ("9999",
// "@E 999,999.99"); nothing where it fixes no width.
std::optional<long> numericPictureWidth(std::string_view picture) {
    std::string_view layout = picture;
    if (layout.starts_with('@')) {
        const size_t blank = layout.find(' ');
        if (blank == std::string_view::npos) return std::nullopt;
        layout = layout.substr(blank + 1);
    }
    if (layout.empty() || layout.find_first_not_of("9#.,$*") != std::string_view::npos) return std::nullopt;
    if (layout.find_first_of("9#") == std::string_view::npos) return std::nullopt;
    return long(layout.size());
}

// The type and size of the value an expression gives, where it is plain.
Variable typeOf(const Tokens& t, Range v) {
    Variable out;
    const size_t a = v.begin;
    const size_t count = v.end - v.begin;
    if (count == 1 && t.kind(a, Token::String)) return {'C', long(t.r.contents(t.s.tokens[a]).size())};
    if (count == 1 && t.kind(a, Token::Logical)) return {'L', 0};
    if ((count == 1 && t.kind(a, Token::Number)) ||
        (count == 2 && (t.op(a, "-") || t.op(a, "+")) && t.kind(a + 1, Token::Number)))
        return {'N', numberWidth(t.text(v.end - 1))};
    if (t.word(a, "SPACE") && t.op(a + 1, "(") && t.op(v.end - 1, ")")) {
        if (auto size = t.integer({a + 2, v.end - 1})) return {'C', *size};
        return out;
    }
    if ((t.name(a, "CTOD") || (t.name(a, "DATE") && count == 3)) && t.call(a) == v.end) return {'D', 0};
    return out;
}

// Whether the value `v` gives is the one the generated LOCAL line gives for
// its type: SPACE(n) or blanks, an empty date, .F., a 0 ten places wide.
bool generatorValue(const Tokens& t, Range v, char type) {
    const size_t a = v.begin;
    const size_t count = v.end - v.begin;
    switch (type) {
    case 'C':
        if (count == 1 && t.kind(a, Token::String))
            return t.r.contents(t.s.tokens[a]).find_first_not_of(' ') == std::string_view::npos;
        return t.word(a, "SPACE");
    case 'L': return count == 1 && (upperName(t.text(a)) == ".F." || upperName(t.text(a)) == ".N.");
    case 'N': return count == 1 && t.text(a) == "0";
    case 'D':
        if (!t.name(a, "CTOD") || count != 4 || !t.kind(a + 2, Token::String)) return false;
        return t.r.contents(t.s.tokens[a + 2]).find_first_not_of(" /") == std::string_view::npos;
    default: return true;
    }
}

// The initial value the generated LOCAL line gives.
std::string generatedValue(char type, long size) {
    switch (type) {
    case 'C': return "Space(" + std::to_string(size) + ")";
    case 'D': return "CToD(\"\")";
    case 'L': return ".F.";
    default: return "0";
    }
}

// The cells an entity paints on one row, from column `from` to `to`; text
// is what shows (a Say's text, a field, a frame, a line), blank what a
// Scroll or a box's inside clears.
struct Span {
    long row, from, to;
    bool text;
};

std::vector<Span> spansOf(const Entity& e) {
    std::vector<Span> out;
    switch (e.nKind) {
    case EntityKind::Scroll:
        for (long r = e.nY1; r <= e.nY2; ++r) out.push_back({r, e.nX1, e.nX2, false});
        break;
    case EntityKind::DoubleBox:
    case EntityKind::SingleBox:
        for (long r = e.nY1; r <= e.nY2; ++r) {
            if (r == e.nY1 || r == e.nY2) {
                out.push_back({r, e.nX1, e.nX2, true});
            } else {
                out.push_back({r, e.nX1, e.nX1, true});
                if (e.nX2 - e.nX1 > 1) out.push_back({r, e.nX1 + 1, e.nX2 - 1, false});
                if (e.nX2 > e.nX1) out.push_back({r, e.nX2, e.nX2, true});
            }
        }
        break;
    case EntityKind::HorizontalLine: out.push_back({e.nY1, e.nX1, e.nX2, true}); break;
    case EntityKind::VerticalLine:
        for (long r = e.nY1; r <= e.nY2; ++r) out.push_back({r, e.nX1, e.nX1, true});
        break;
    case EntityKind::Say:
    case EntityKind::SayGet: {
        // A text whose value is not known here may reach the row's end.
        std::string shown;
        if (!lparse(e.cText(), shown)) {
            out.push_back({e.nY1, e.nX1, kMaxColumn, true});
            break;
        }
        if (!shown.empty()) out.push_back({e.nY1, e.nX1, e.nX1 + long(shown.size()) - 1, true});
        if (e.nKind == EntityKind::SayGet) {
            const std::string type = platform::alltrim(e.cType());
            const long width = getColumns(type.empty() ? '\0' : type[0], e.nSize, platform::alltrim(e.cPicture()));
            const long from = e.nX1 + long(shown.size()) + 1;
            if (width > 0) out.push_back({e.nY1, from, from + width - 1, true});
        }
        break;
    }
    default: break;
    }
    return out;
}

// A statement of the model at a rectangle; a blank colour is no COLOR clause.
Statement statementOf(Statement::Kind kind, long top = 0, long left = 0, long bottom = 0, long right = 0,
                      const std::optional<std::string>& colour = std::nullopt) {
    Statement s;
    s.kind = kind;
    s.top = int(top);
    s.left = int(left);
    s.bottom = int(bottom);
    s.right = int(right);
    if (colour && !colour->empty()) s.colour = *colour;
    return s;
}

// One function's statements and what they gave.
class Routine {
public:
    Routine(const SourceReader& reader, std::string name, bool isFunction)
        : name(std::move(name)), isFunction(isFunction), r_(&reader) {}

    std::string name;
    bool isFunction;          // FUNCTION or PROCEDURE, not the code before the first one
    bool screen = false;      // some statement became an entity
    bool statements = false;  // it holds any statement
    EntityQueue queue;
    Program program;          // the statements read, in queue order
    std::vector<long> lines;  // the source line of each entity
    std::vector<ImportSkip> skips;
    std::vector<ImportChange> changes;
    long headLine = 0;                                // the FUNCTION or PROCEDURE line
    std::string head;                                 // that line's statement
    const platform::TableStructure* table = nullptr;  // gives bound GETs their types

    void statement(const SourceStatement& s);
    // FOR v := t TO b / @ v, c SAY "│" [COLOR c] / NEXT [v]: true when the
    // three statements form the loop (imported or skipped as one).
    bool verticalLine(const SourceStatement& head, const SourceStatement& body, const SourceStatement& next);

private:
    // Adds the statement read and the entity that generates it.
    void add(Statement s, const InitialValue& initial = {}) { insert(queue.size() + 1, std::move(s), initial); }
    // Puts `s` and its entity at `pos` (1..size()+1) with its line and the cells it paints.
    void insert(size_t pos, Statement s, const InitialValue& initial = {});
    void frame(Statement box);
    void noteVariable(std::string_view name, Variable& v);
    void skip(const Tokens& t, std::string reason = {}) {
        if (reason.empty() && t.s.truncated) reason = "more than " + std::to_string(kMaxStatementTokens) + " tokens";
        if (reason.empty() && t.tooDeep()) reason = "nested deeper than " + std::to_string(kMaxNesting) + " levels";
        skips.push_back({t.s.line, shown(t), std::move(reason)});
    }
    // The statement's text, cut to a readable length.
    static std::string shown(const Tokens& t) {
        size_t last = 0;
        size_t length = 0;
        while (last < t.n && length <= kShownLength) length += t.text(last++).size() + 1;
        std::string text = t.join(0, last);
        if (text.size() > kShownLength || last < t.n || t.s.truncated) {
            text.resize(std::min(text.size(), kShownLength));
            text += " ...";
        }
        return text;
    }

    void at(const Tokens& t);
    void box(const Tokens& t, Range top, Range left, Range bottom, Range right, size_t i);
    void toBox(const Tokens& t, Range top, Range left, size_t i);
    void clear(const Tokens& t, Range top, Range left, size_t i);
    void sayGet(const Tokens& t, Range row, Range column, size_t i);
    void declare(const Tokens& t);
    void assign(const Tokens& t, size_t target, Range value);
    void store(const Tokens& t);
    void setColor(const Tokens& t, std::optional<std::string> colour);
    // The value of a COLOR clause: a string literal, trimmed; nullopt otherwise.
    std::optional<std::string> colourOf(const Tokens& t, Range clause) const;

    const SourceReader* r_;
    std::unordered_map<std::string, Variable> variables_;
    long line_ = 0;                         // the statement being read
    std::vector<std::vector<Span>> spans_;  // what each entity paints
    // For every cell, the first queue position that shows text there; 0 for none.
    std::array<std::array<size_t, kMaxColumn + 1>, kMaxRow + 1> firstText_{};
};

void Routine::insert(size_t pos, Statement s, const InitialValue& initial) {
    s.entity = size_t(line_);
    Entity e = entityOf(s, initial);
    if (s.kind == Statement::Kind::SayGet && !boundField(s.name))
        program.declarations.push_back(Declaration{s.name, initial, size_t(line_)});
    program.statements.insert(program.statements.begin() + long(pos - 1), std::move(s));
    if (pos <= queue.size()) {
        queue.insertPlaceholder(pos, e.nKind);
        queue.replace(pos, std::move(e));
        for (auto& row : firstText_)
            for (size_t& cell : row)
                if (cell >= pos) ++cell;
    } else {
        queue.append(std::move(e));
    }
    lines.insert(lines.begin() + long(pos - 1), line_);
    spans_.insert(spans_.begin() + long(pos - 1), spansOf(queue.at(pos)));
    for (const Span& span : spans_[pos - 1]) {
        if (!span.text || span.row < 0 || span.row > kMaxRow) continue;
        for (long c = std::max(0L, span.from); c <= std::min(kMaxColumn, span.to); ++c) {
            size_t& cell = firstText_[size_t(span.row)][size_t(c)];
            if (cell == 0 || cell > pos) cell = pos;
        }
    }
    screen = true;
}

std::string rowReason(long row) {
    return insideRows(row) ? std::string() : "row " + std::to_string(row) + " outside 0.." + std::to_string(kLastRow);
}
std::string columnReason(long column) {
    return insideColumns(column) ? std::string()
                                 : "column " + std::to_string(column) + " outside 0.." + std::to_string(kLastColumn);
}
std::string colourReason(std::string_view colour) {
    if (colour.size() > kColorWidth) return "colour longer than 64 bytes";
    if (colour.find('"') != std::string_view::npos) return "colour holds a double quote";
    return {};
}
std::string rectangleReason(long top, long left, long bottom, long right) {
    for (const std::string& reason : {rowReason(top), columnReason(left), rowReason(bottom), columnReason(right)}) {
        if (!reason.empty()) return reason;
    }
    if (bottom < top) return "bottom row " + std::to_string(bottom) + " above top row " + std::to_string(top);
    if (right < left) return "right column " + std::to_string(right) + " left of column " + std::to_string(left);
    return {};
}
std::string firstOf(std::initializer_list<std::string> reasons) {
    for (const std::string& reason : reasons) {
        if (!reason.empty()) return reason;
    }
    return {};
}

std::optional<std::string> Routine::colourOf(const Tokens& t, Range clause) const {
    if (!clause.present()) return std::string();
    auto literal = t.string(clause);
    if (!literal) return std::nullopt;
    return platform::alltrim(*literal);
}

void Routine::statement(const SourceStatement& s) {
    statements = true;
    line_ = s.line;
    const Tokens t(*r_, s);
    if (s.truncated) return skip(t);
    if (t.op(0, "@")) return at(t);
    if (t.kind(0, Token::Ident) && (t.op(1, ":=") || t.op(1, "="))) return assign(t, 0, {2, t.n});
    if (t.kind(0, Token::Ident)) {
        if (t.n == 1 && t.word(0, "READ")) return add(statementOf(Statement::Kind::Read));
        if (t.word(0, "RETURN")) {
            if (t.n > 1 && !(t.n == 2 && t.word(1, "NIL")))
                changes.push_back({s.line, "the function returns NIL, not " + t.join(1, t.n)});
            return;
        }
        if (t.word(0, "LOCAL") || t.word(0, "STATIC") || t.word(0, "PRIVATE") || t.word(0, "PUBLIC")) return declare(t);
        if ((t.word(0, "MEMVAR") || t.word(0, "FIELD") || t.word(0, "PARAMETERS")) && t.kind(1, Token::Ident)) return;
        if (t.word(0, "STORE")) return store(t);
        if (t.word(0, "SET") && t.word(1, "COLOR") && t.word(2, "TO")) {
            if (t.n == 3) return setColor(t, std::string());
            if (auto literal = t.string({3, t.n})) return setColor(t, platform::alltrim(*literal));
            if (t.op(3, "(") && t.op(t.n - 1, ")")) {
                auto literal = t.string({4, t.n - 1});
                return setColor(t, literal ? std::optional(platform::alltrim(*literal)) : std::nullopt);
            }
            // Written out: SET COLOR TO W+/B, N/W
            for (size_t i = 3; i < t.n; ++i) {
                bool part = t.kind(i, Token::Ident) || t.kind(i, Token::Number) || t.op(i, "+") || t.op(i, "/") ||
                            t.op(i, "*") || t.op(i, ",");
                if (!part) return setColor(t, std::nullopt);
            }
            return setColor(t, platform::alltrim(t.join(3, t.n)));
        }
        if ((t.n == 1 && t.word(0, "CLS")) || (t.word(0, "CLEAR") && (t.n == 1 || (t.n == 2 && t.word(1, "SCREEN")))))
            return add(statementOf(Statement::Kind::Clear, 0, 0, kMaxRow, kMaxColumn));
        if (t.name(0, "SETCOLOR") && t.op(1, "(") && t.op(t.n - 1, ")")) {
            if (t.n == 3) return setColor(t, std::string());
            auto literal = t.string({2, t.n - 1});
            return setColor(t, literal ? std::optional(platform::alltrim(*literal)) : std::nullopt);
        }
    }
    skip(t);
}

void Routine::setColor(const Tokens& t, std::optional<std::string> colour) {
    if (!colour) return skip(t);
    if (std::string reason = colourReason(*colour); !reason.empty()) return skip(t, reason);
    add(statementOf(Statement::Kind::SetColor, 0, 0, 0, 0, colour));
}

void Routine::at(const Tokens& t) {
    const size_t rowEnd = t.expr(1);
    if (rowEnd == kFail || !t.op(rowEnd, ",")) return skip(t);
    const Range row{1, rowEnd};
    const size_t columnEnd = t.expr(rowEnd + 1);
    if (columnEnd == kFail) return skip(t);
    const Range column{rowEnd + 1, columnEnd};
    size_t i = columnEnd;
    if (t.op(i, ",")) {
        const size_t bottomEnd = t.expr(i + 1);
        if (bottomEnd == kFail || !t.op(bottomEnd, ",")) return skip(t);
        const size_t rightEnd = t.expr(bottomEnd + 1);
        if (rightEnd == kFail || !t.word(rightEnd, "BOX")) return skip(t);
        return box(t, row, column, {i + 1, bottomEnd}, {bottomEnd + 1, rightEnd}, rightEnd + 1);
    }
    if (t.word(i, "SAY") || t.word(i, "GET")) return sayGet(t, row, column, i);
    if (t.word(i, "TO")) return toBox(t, row, column, i + 1);
    if (t.word(i, "CLEAR")) return clear(t, row, column, i + 1);
    skip(t);
}

// box.ch's frames: Clipper's names and Harbour's Unicode twins, eight
// characters each (no fill).
struct NamedFrame {
    std::string_view name;
    std::string_view frame;
};
constexpr std::string_view kSingleDoubleFrame = "\xD6\xC4\xB7\xBA\xBD\xC4\xD3\xBA";  // single across, double down
constexpr std::string_view kDoubleSingleFrame = "\xD5\xCD\xB8\xB3\xBE\xCD\xD4\xB3";  // double across, single down
constexpr std::array<NamedFrame, 8> kNamedFrames = {{
    {"B_SINGLE", kSingleFrame.substr(0, 8)},
    {"B_DOUBLE", kDoubleFrame.substr(0, 8)},
    {"B_SINGLE_DOUBLE", kSingleDoubleFrame},
    {"B_DOUBLE_SINGLE", kDoubleSingleFrame},
    {"HB_B_SINGLE_UNI", kSingleFrame.substr(0, 8)},
    {"HB_B_DOUBLE_UNI", kDoubleFrame.substr(0, 8)},
    {"HB_B_SINGLE_DOUBLE_UNI", kSingleDoubleFrame},
    {"HB_B_DOUBLE_SINGLE_UNI", kDoubleSingleFrame},
}};

// A frame written as a string literal, a box.ch name, hb_UTF8ToStrBox(
// "..." ) (the source already read as code page 437), Space(1) or Chr(32),
// joined with "+": its bytes, or nothing for any other expression.
std::optional<std::string> frameText(const Tokens& t, Range range) {
    std::string frame;
    size_t i = range.begin;
    for (;;) {
        if (auto literal = t.string({i, i + 1})) {
            frame += *literal;
            ++i;
        } else if (t.kind(i, Token::Ident) && !t.op(i + 1, "(")) {
            const auto named = std::find_if(kNamedFrames.begin(), kNamedFrames.end(),
                                            [&](const NamedFrame& n) { return sameName(t.text(i), n.name); });
            if (named == kNamedFrames.end()) return std::nullopt;
            frame += named->frame;
            ++i;
        } else if (t.name(i, std::string_view(kHarbourBoxString)) && t.op(i + 1, "(") && t.op(i + 3, ")")) {
            auto utf8 = t.string({i + 2, i + 3});
            if (!utf8) return std::nullopt;
            frame += *utf8;
            i += 4;
        } else if ((t.name(i, "SPACE") || t.name(i, "CHR")) && t.op(i + 1, "(") && t.op(i + 3, ")") &&
                   t.integer({i + 2, i + 3}) == (t.name(i, "SPACE") ? 1 : 32)) {
            frame += ' ';
            i += 4;
        } else {
            return std::nullopt;
        }
        if (i == range.end) return frame;
        if (!t.op(i, "+")) return std::nullopt;
        ++i;
    }
}

void Routine::box(const Tokens& t, Range top, Range left, Range bottom, Range right, size_t i) {
    const size_t frameEnd = t.expr(i);
    if (frameEnd == kFail) return skip(t);
    std::optional<std::string> written = frameText(t, {i, frameEnd});
    static constexpr std::array<Clause, 1> kClauses = {{{"COLOR", true}}};
    std::array<Range, 1> found;
    if (!written || readClauses(t, frameEnd, kClauses, found) != t.n) return skip(t);
    auto y1 = t.integer(top), x1 = t.integer(left), y2 = t.integer(bottom), x2 = t.integer(right);
    auto colour = colourOf(t, found[0]);
    if (!y1 || !x1 || !y2 || !x2 || !colour) return skip(t);
    // Eight characters draw the frame alone, as @ TO does; a ninth blank
    // fills the inside. Mixed frames become the box of their top line.
    const bool filled = written->size() == 9 && (*written)[8] == ' ';
    std::string_view sides = std::string_view(*written).substr(0, 8);
    std::string mixed;
    if (sides == kSingleDoubleFrame || sides == kDoubleSingleFrame) {
        mixed = sides == kSingleDoubleFrame ? "Single Box" : "Double Box";
        sides = (sides == kSingleDoubleFrame ? kSingleFrame : kDoubleFrame).substr(0, 8);
    }
    const bool known = sides == kSingleFrame.substr(0, 8) || sides == kDoubleFrame.substr(0, 8) ||
                       (filled && sides == kScrollFrame.substr(0, 8));
    if (!known || (written->size() != 8 && !filled)) return skip(t);
    if (std::string reason = firstOf({rectangleReason(*y1, *x1, *y2, *x2), colourReason(*colour)}); !reason.empty())
        return skip(t, reason);
    if (!mixed.empty())
        changes.push_back({line_, "the design draws a " + mixed + ": no entity draws a frame of mixed lines"});
    Statement box = statementOf(filled ? Statement::Kind::Box : Statement::Kind::FrameTo, *y1, *x1, *y2, *x2, colour);
    box.frame = std::string(sides) + (filled ? " " : "");
    if (filled) return add(std::move(box));
    frame(std::move(box));
}

void Routine::toBox(const Tokens& t, Range top, Range left, size_t i) {
    const size_t bottomEnd = t.expr(i);
    if (bottomEnd == kFail || !t.op(bottomEnd, ",")) return skip(t);
    const size_t rightEnd = t.expr(bottomEnd + 1);
    if (rightEnd == kFail) return skip(t);
    static constexpr std::array<Clause, 2> kClauses = {{{"DOUBLE", false}, {"COLOR", true}}};
    std::array<Range, 2> found;
    if (readClauses(t, rightEnd, kClauses, found) != t.n) return skip(t);
    auto y1 = t.integer(top), x1 = t.integer(left), y2 = t.integer({i, bottomEnd}),
         x2 = t.integer({bottomEnd + 1, rightEnd});
    auto colour = colourOf(t, found[1]);
    if (!y1 || !x1 || !y2 || !x2 || !colour) return skip(t);
    if (std::string reason = firstOf({rectangleReason(*y1, *x1, *y2, *x2), colourReason(*colour)}); !reason.empty())
        return skip(t, reason);
    Statement box = statementOf(Statement::Kind::FrameTo, *y1, *x1, *y2, *x2, colour);
    box.frame = (found[0].present() ? kDoubleFrame : kSingleFrame).substr(0, 8);
    frame(std::move(box));
}

// A @ TO frame leaves its inside as it was; the box the design holds fills
// it with blanks. Where something painted before shows text inside, the box
// goes before the first such entity, if none of those it then precedes
// touches its frame (their order with the frame would turn), is a Read (it
// would show during the READ) or a Default Color it takes its colour from.
void Routine::frame(Statement box) {
    // Past this many entities between, the box keeps its place and the change is told.
    constexpr size_t kLongestMove = 4096;
    const long top = box.top, left = box.left, bottom = box.bottom, right = box.right;
    size_t first = 0;
    for (long r = top + 1; r < bottom; ++r) {
        for (long c = left + 1; c < right; ++c) {
            const size_t cell = firstText_[size_t(r)][size_t(c)];
            if (cell && (!first || cell < first)) first = cell;
        }
    }
    if (!first) return add(std::move(box));

    const bool ownColour = box.colour.has_value();
    bool movable = queue.size() - first < kLongestMove;
    for (size_t pos = first; pos <= queue.size() && movable; ++pos) {
        const EntityKind kind = queue.at(pos).nKind;
        if (kind == EntityKind::Read || (kind == EntityKind::DefaultColor && !ownColour)) movable = false;
        for (const Span& span : spans_[pos - 1]) {
            if (span.row < top || span.row > bottom || span.to < left || span.from > right) continue;
            const bool onEdge = span.row == top || span.row == bottom || (span.from <= left && left <= span.to) ||
                                (span.from <= right && right <= span.to);
            if (onEdge) movable = false;
        }
    }
    if (movable) return insert(first, std::move(box));
    const long painted = lines[first - 1];
    add(std::move(box));
    changes.push_back({line_, "the box's blank inside wipes what line " + std::to_string(painted) +
                                  " painted inside the frame, which @ TO leaves as it was"});
}

// The first GET of a variable tells what its generated LOCAL line changes.
void Routine::noteVariable(std::string_view name, Variable& v) {
    if (v.noted) return;
    v.noted = true;
    if (!v.generatedValue)
        changes.push_back(
            {v.valueLine, std::string(name) + " starts as " + generatedValue(v.type, v.size) + ", not " + v.value});
    if (v.scope.empty())
        changes.push_back({v.valueLine, std::string(name) + " is declared LOCAL; the source does not declare it"});
    else if (v.scope != "LOCAL")
        changes.push_back({v.declarationLine, std::string(name) + " is declared LOCAL, not " + v.scope});
}

void Routine::clear(const Tokens& t, Range top, Range left, size_t i) {
    std::optional<long> y2 = kMaxRow, x2 = kMaxColumn;
    if (i < t.n) {
        if (!t.word(i, "TO")) return skip(t);
        const size_t bottomEnd = t.expr(i + 1);
        if (bottomEnd == kFail || !t.op(bottomEnd, ",")) return skip(t);
        const size_t rightEnd = t.expr(bottomEnd + 1);
        if (rightEnd != t.n) return skip(t);
        y2 = t.integer({i + 1, bottomEnd});
        x2 = t.integer({bottomEnd + 1, rightEnd});
    }
    auto y1 = t.integer(top), x1 = t.integer(left);
    if (!y1 || !x1 || !y2 || !x2) return skip(t);
    if (std::string reason = rectangleReason(*y1, *x1, *y2, *x2); !reason.empty()) return skip(t, reason);
    add(statementOf(Statement::Kind::Clear, *y1, *x1, *y2, *x2));
}

// Replicate("─", n) or Replicate(Chr(196), n) as the whole range: n.
std::optional<long> horizontalLine(const Tokens& t, Range text) {
    size_t i = text.begin;
    if (!t.word(i, "REPLICATE") || !t.op(i + 1, "(")) return std::nullopt;
    i += 2;
    if (t.kind(i, Token::String) && t.r.contents(t.s.tokens[i]) == kHorizontalChar) {
        ++i;
    } else if (t.name(i, "CHR") && t.op(i + 1, "(") && t.integer({i + 2, i + 3}) == 196 && t.op(i + 3, ")")) {
        i += 4;
    } else {
        return std::nullopt;
    }
    if (!t.op(i, ",") || !t.op(text.end - 1, ")")) return std::nullopt;
    return t.integer({i + 1, text.end - 1});
}

void Routine::sayGet(const Tokens& t, Range row, Range column, size_t i) {
    Range text{i, i};
    std::array<Range, 2> sayClauses{};  // PICTURE, COLOR
    if (t.word(i, "SAY")) {
        ++i;
        // "SAY" straight before "GET name" is the empty text a Say/Get without one is written with.
        size_t end = i == t.n || (t.name(i, "GET") && t.kind(i + 1, Token::Ident)) ? i : t.expr(i);
        if (end == kFail) return skip(t);
        text = {i, end};
        static constexpr std::array<Clause, 2> kSayClauses = {{{"PICTURE", true}, {"COLOR", true}}};
        i = readClauses(t, end, kSayClauses, sayClauses, "GET");
        if (i == kFail || sayClauses[0].present()) return skip(t);
    }
    auto y = t.integer(row), x = t.integer(column);
    auto colour = colourOf(t, sayClauses[1]);
    if (!y || !x || !colour) return skip(t);
    const std::string position = firstOf({rowReason(*y), columnReason(*x), colourReason(*colour)});

    if (i == t.n) {  // a Say
        if (auto length = horizontalLine(t, text); length && *length >= 1 && *x + *length - 1 <= kMaxColumn) {
            if (!position.empty()) return skip(t, position);
            Statement line = statementOf(Statement::Kind::HorizontalLine, *y, *x, *y, *x + *length - 1, colour);
            line.say = t.join(text);
            return add(std::move(line));
        }
        std::string say = t.join(text);
        if (std::string reason = firstOf({position, say.size() > kTextWidth ? "text longer than 120 bytes" : ""});
            !reason.empty())
            return skip(t, reason);
        Statement statement = statementOf(Statement::Kind::Say, *y, *x, *y, *x, colour);
        statement.say = std::move(say);
        return add(std::move(statement));
    }

    // GET name [PICTURE p] [WHEN w] [VALID v]; GET FIELD->NAME binds a field.
    if (!t.word(i, "GET") || !t.kind(i + 1, Token::Ident)) return skip(t);
    const bool bound = t.name(i + 1, "FIELD") && t.op(i + 2, "->") && t.kind(i + 3, Token::Ident);
    const std::string boundVar = bound ? boundName(t.text(i + 3)) : std::string();
    const std::string_view var = bound ? std::string_view(boundVar) : t.text(i + 1);
    static constexpr std::array<Clause, 3> kGet = {{{"PICTURE", true}, {"WHEN", true}, {"VALID", true}}};
    std::array<Range, 3> found;
    if (readClauses(t, i + (bound ? 4 : 2), kGet, found) != t.n) return skip(t);
    std::optional<std::string> picture = std::string();
    if (found[0].present()) {
        auto literal = t.string(found[0]);
        if (!literal) return skip(t);
        picture = platform::alltrim(*literal);
    }
    const std::string say = t.join(text);
    const std::string when = found[1].present() ? t.join(found[1]) : std::string();
    const std::string valid = found[2].present() ? t.join(found[2]) : std::string();

    std::string typeReason;
    Variable v;
    Variable* declared = nullptr;
    if (bound) {
        const std::string field(var.substr(kFieldAlias.size()));
        if (field.size() > kFieldNameWidth) {
            typeReason = "field name longer than 10 characters";
        } else if (table) {
            const platform::TableField* f = table->field(field);
            if (!f)
                typeReason = "no field " + field + " in the table";
            else if (!f->offered())
                typeReason = "field " + field + " is of type " + std::string(1, f->type);
            else
                v = {f->type, f->type == 'M' ? 0 : f->length};
        } else if (auto width = numericPictureWidth(*picture)) {
            v = {'N', *width};
        } else {
            typeReason = "the type of " + std::string(var) + " is not known without its table";
        }
        // A memo shows in the columns its @S picture gives.
        if (v.type == 'M') {
            const std::string& p = *picture;
            long columns = 10;
            if (p.size() > 2 && p[0] == '@' && (p[1] == 'S' || p[1] == 's'))
                columns = std::atol(p.c_str() + 2) > 0 ? std::atol(p.c_str() + 2) : columns;
            v.size = columns;
        }
    } else if (auto it = variables_.find(upperName(var)); it == variables_.end() || it->second.type == 0) {
        typeReason = "the type of " + std::string(var) + " is not known";
    } else if (it->second.twice) {
        typeReason = std::string(var) + " declared twice";
    } else {
        v = it->second;
        declared = &it->second;
        if (v.size < 0 || v.size > kMaxSize) typeReason = "size " + std::to_string(v.size) + " outside 0..99999";
    }
    std::string reason = firstOf({
        position,
        say.size() > kTextWidth ? "text longer than 120 bytes" : "",
        var.size() > kVarWidth ? "name longer than 20 bytes" : "",
        picture->size() > kPictureWidth ? "picture longer than 20 bytes" : "",
        picture->find('"') != std::string::npos ? "picture holds a double quote" : "",
        when.size() > kWhenWidth ? "WHEN longer than 120 bytes" : "",
        valid.size() > kValidWidth ? "VALID longer than 120 bytes" : "",
        typeReason,
    });
    if (!reason.empty()) return skip(t, reason);
    if (declared) noteVariable(var, *declared);
    long size = v.type == 'C' || v.type == 'N' || (bound && v.type == 'M') ? v.size : 0;
    if (v.type == 'N' && !bound) size = numericPictureWidth(*picture).value_or(size);
    Statement get = statementOf(Statement::Kind::SayGet, *y, *x, *y, *x, colour);
    get.say = say;
    get.name = std::string(var);
    get.picture = *picture;
    get.when = when;
    get.valid = valid;
    add(std::move(get), InitialValue{v.type, size});
}

void setValue(const Tokens& t, Range value, Variable& v) {
    v.valueLine = t.s.line;
    v.value = t.join(value);
    v.generatedValue = generatorValue(t, value, v.type);
    v.noted = false;
}

void Routine::declare(const Tokens& t) {
    struct Item {
        size_t name;
        Range value;
        bool array;
    };
    std::vector<Item> items;
    size_t i = 1;
    for (;;) {
        if (!t.kind(i, Token::Ident)) return skip(t);
        Item item{i, {}, false};
        ++i;
        while (t.op(i, "[")) {  // LOCAL aList[10]
            size_t end = i + 1;
            while (end < t.n && !t.op(end, "]")) ++end;
            if (end == t.n) return skip(t);
            item.array = true;
            i = end + 1;
        }
        if (t.op(i, ":=") || t.op(i, "=")) {
            size_t end = t.expr(i + 1);
            if (end == kFail) return skip(t);
            item.value = {i + 1, end};
            i = end;
        }
        items.push_back(item);
        if (i == t.n) break;
        if (!t.op(i, ",")) return skip(t);
        ++i;
    }
    std::string twice;
    for (const Item& item : items) {
        Variable& v = variables_[upperName(t.text(item.name))];
        if (v.declared) {
            v.twice = true;
            if (twice.empty()) twice = std::string(t.text(item.name)) + " declared twice";
            continue;
        }
        v.declared = true;
        v.scope = t.word(0, "LOCAL")     ? "LOCAL"
                  : t.word(0, "STATIC")  ? "STATIC"
                  : t.word(0, "PRIVATE") ? "PRIVATE"
                                         : "PUBLIC";
        v.declarationLine = t.s.line;
        Variable typed = item.value.present() && !item.array ? typeOf(t, item.value) : Variable{};
        v.type = typed.type;
        v.size = typed.size;
        if (typed.type) setValue(t, item.value, v);
    }
    if (!twice.empty()) skip(t, twice);
}

void Routine::assign(const Tokens& t, size_t target, Range value) {
    if (t.expr(value.begin) != value.end) return skip(t);
    Variable typed = typeOf(t, value);
    Variable& v = variables_[upperName(t.text(target))];
    v.type = typed.type;
    v.size = typed.size;
    if (typed.type) setValue(t, value, v);
    if (!typed.type) skip(t);  // code that computes a value
}

void Routine::store(const Tokens& t) {
    const size_t end = t.expr(1);
    if (end == kFail || !t.word(end, "TO") || end + 1 >= t.n) return skip(t);
    const Variable typed = typeOf(t, {1, end});
    for (size_t i = end + 1; i < t.n; i += 2) {
        if (!t.kind(i, Token::Ident) || (i + 1 < t.n && !t.op(i + 1, ","))) return skip(t);
    }
    for (size_t i = end + 1; i < t.n; i += 2) {
        Variable& v = variables_[upperName(t.text(i))];
        v.type = typed.type;
        v.size = typed.size;
        if (typed.type) setValue(t, {1, end}, v);
    }
    if (!typed.type) skip(t);
}

bool Routine::verticalLine(const SourceStatement& head, const SourceStatement& body, const SourceStatement& next) {
    statements = true;
    line_ = head.line;
    const Tokens f(*r_, head), b(*r_, body), x(*r_, next);
    if (!f.word(0, "FOR") || !f.kind(1, Token::Ident) || !(f.op(2, ":=") || f.op(2, "="))) return false;
    const std::string_view var = f.text(1);
    const size_t fromEnd = f.expr(3);
    if (fromEnd == kFail || !f.word(fromEnd, "TO") || f.expr(fromEnd + 1) != f.n) return false;
    auto y1 = f.integer({3, fromEnd}), y2 = f.integer({fromEnd + 1, f.n});

    if (!b.op(0, "@") || !b.name(1, var) || !b.op(2, ",")) return false;
    const size_t columnEnd = b.expr(3);
    if (columnEnd == kFail || !b.word(columnEnd, "SAY") || b.string({columnEnd + 1, columnEnd + 2}) != kVerticalChar)
        return false;
    static constexpr std::array<Clause, 1> kClauses = {{{"COLOR", true}}};
    std::array<Range, 1> found;
    if (readClauses(b, columnEnd + 2, kClauses, found) != b.n) return false;
    auto column = b.integer({3, columnEnd});
    auto colour = colourOf(b, found[0]);

    if (!x.word(0, "NEXT") || !(x.n == 1 || (x.n == 2 && x.name(1, var)))) return false;
    if (!y1 || !y2 || !column || !colour) return false;
    if (std::string reason = firstOf({rectangleReason(*y1, *column, *y2, *column), colourReason(*colour)});
        !reason.empty()) {
        skip(f, reason);
        return true;
    }
    Statement line = statementOf(Statement::Kind::VerticalLine, *y1, *column, *y2, *column, colour);
    line.say = kVerticalChar;
    add(std::move(line));
    return true;
}

// FUNCTION name, PROCEDURE name, STATIC FUNCTION name, INIT/EXIT PROCEDURE name.
bool routineStart(const SourceReader& r, const SourceStatement& s, std::string& name) {
    const Tokens t(r, s);
    size_t i = 0;
    if (t.n > 2 && (t.word(0, "STATIC") || t.name(0, "INIT") || t.name(0, "EXIT"))) i = 1;
    if (!(t.word(i, "FUNCTION") || t.word(i, "PROCEDURE")) || !t.kind(i + 1, Token::Ident)) return false;
    if (i + 2 != t.n && !t.op(i + 2, "(")) return false;
    name = std::string(t.text(i + 1));
    return true;
}

// A routine's head: its keywords in full and in upper case, its name and
// parameters as written, "()" where there are none.
std::string headOf(const Tokens& t) {
    std::string out;
    size_t i = 0;
    for (; i < t.n && !t.op(i, "("); ++i) {
        if (i) out += ' ';
        if (i + 1 == t.n || t.op(i + 1, "("))
            out += t.text(i);  // the name
        else if (t.word(i, "FUNCTION"))
            out += "FUNCTION";
        else if (t.word(i, "PROCEDURE"))
            out += "PROCEDURE";
        else
            out += upperName(t.text(i));
    }
    return out + (i < t.n ? t.join(i, t.n) : std::string("()"));
}

// The next statements, up to three ahead, in reused slots.
class Lookahead {
public:
    explicit Lookahead(SourceReader& reader) : reader_(reader) {}
    SourceStatement* peek(size_t k) {
        while (count_ <= k) {
            if (count_ == slots_.size() || !reader_.next(slots_[(head_ + count_) % slots_.size()])) return nullptr;
            ++count_;
        }
        return &slots_[(head_ + k) % slots_.size()];
    }
    void pop(size_t k = 1) {
        head_ = (head_ + k) % slots_.size();
        count_ -= k;
    }

private:
    SourceReader& reader_;
    std::array<SourceStatement, 3> slots_;
    size_t head_ = 0;
    size_t count_ = 0;
};

ImportResult resultOf(Routine& routine) {
    ImportResult result;
    result.function = routine.name;
    result.aQueue = std::move(routine.queue);
    result.program = std::move(routine.program);
    result.program.function = routine.name;
    result.skips = std::move(routine.skips);
    result.changes = std::move(routine.changes);
    // A binary design always generates FUNCTION VELKSD() without
    // parameters; a text design keeps the name of a function without them.
    result.head = routine.head;
    if (routine.isFunction && upperName(routine.name) != kFunctionName) result.designFunction = routine.name;
    if (!routine.isFunction)
        result.changes.push_back({1,
                                  "the design generates FUNCTION VELKSD(), not the code before the first "
                                  "FUNCTION or PROCEDURE"});
    else if (upperName(routine.head) != "FUNCTION VELKSD()")
        result.changes.push_back(
            {routine.headLine, "the design generates FUNCTION VELKSD(), not " + routine.head, true});
    std::stable_sort(result.changes.begin(), result.changes.end(),
                     [](const ImportChange& a, const ImportChange& b) { return a.line < b.line; });
    return result;
}

// Reads the routines of `source` one after the other. With `function`,
// hands `take` the routine of that name; without, every routine that holds
// a screen statement while `take` returns true, and when it has been given
// none, the first FUNCTION or PROCEDURE (or the code before it).
template <class Take>
void readRoutines(std::string_view source, std::string_view programName, const std::optional<std::string>& function,
                  const platform::TableStructure* table, Take take) {
    SourceReader reader(source);
    Lookahead ahead(reader);
    Routine current(reader, std::string(programName), false);
    current.table = table;
    std::optional<Routine> firstFunction;
    bool given = false;
    // Code before the first FUNCTION or PROCEDURE is a routine only when there is some.
    auto wanted = [&](const Routine& r) {
        return function ? sameName(r.name, *function) && (r.isFunction || r.statements) : r.screen;
    };
    auto hand = [&](Routine& r) {
        given = true;
        return take(r);
    };
    std::string name;
    while (SourceStatement* s = ahead.peek(0)) {
        if (routineStart(reader, *s, name)) {
            if (wanted(current) && !hand(current)) return;
            if (current.isFunction && !firstFunction) firstFunction.emplace(std::move(current));
            current = Routine(reader, name, true);
            current.table = table;
            current.headLine = s->line;
            current.head = headOf(Tokens(reader, *s));
            ahead.pop();
            continue;
        }
        if (function && !sameName(current.name, *function)) {
            ahead.pop();
            continue;
        }
        if (Tokens(reader, *s).word(0, "FOR")) {
            SourceStatement* body = ahead.peek(1);
            SourceStatement* next = body ? ahead.peek(2) : nullptr;
            if (next && !routineStart(reader, *body, name) && !routineStart(reader, *next, name) &&
                current.verticalLine(*s, *body, *next)) {
                ahead.pop(3);
                continue;
            }
            s = ahead.peek(0);
        }
        current.statement(*s);
        ahead.pop();
    }
    if (wanted(current) && !hand(current)) return;
    if (function || given) return;
    take(firstFunction ? *firstFunction : current);
}

}  // namespace

platform::Result<ImportResult> importSource(std::string_view source, std::string_view programName,
                                            const std::optional<std::string>& function,
                                            const platform::TableStructure* table) {
    std::optional<ImportResult> found;
    readRoutines(source, programName, function, table, [&](Routine& routine) {
        found = resultOf(routine);
        return false;
    });
    if (!found)
        return platform::FileResult::failure(platform::FileError::BadContent, "no function " + function.value_or(""));
    return std::move(*found);
}

std::vector<ImportResult> importAll(std::string_view source, std::string_view programName,
                                    const platform::TableStructure* table) {
    std::vector<ImportResult> all;
    readRoutines(source, programName, std::nullopt, table, [&](Routine& routine) {
        if (routine.screen) all.push_back(resultOf(routine));
        return true;
    });
    return all;
}

}  // namespace designio
