#include "designio/check.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "designio/footprint.h"
#include "designio/program.h"
#include "designio/table_binding.h"
#include "platform/expr.h"
#include "platform/picture.h"
#include "platform/strings.h"
#include "platform/value.h"

namespace designio {

namespace {

constexpr size_t kSignificant = kSignificantName;

using Severity = Finding::Severity;

bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

std::string trimmed(std::string_view s) { return platform::alltrim(s); }

// Whether the evaluator's syntax is too narrow to judge `text`: aliases,
// references, sends, macros, code blocks, subscripts and the increment
// operators are the language's but not the evaluator's. String literals
// ("", '' and [] where no subscript can stand) are passed over.
bool beyondEvaluator(std::string_view text) {
    char previous = ' ';  // the last character outside blanks and strings
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool afterOperand = std::isalnum(static_cast<unsigned char>(previous)) || previous == '_' ||
                                  previous == ')' || previous == ']' || previous == '}';
        if (c == '"' || c == '\'' || (c == '[' && !afterOperand)) {
            const size_t end = text.find(c == '[' ? ']' : c, i + 1);
            if (end == std::string_view::npos) return false;  // unterminated: the evaluator tells
            i = end;
            previous = '"';
            continue;
        }
        if (c == '[' || c == '@' || c == ':' || c == '&' || c == '|') return true;
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if ((c == '-' && next == '>') || (c == '+' && next == '+') || (c == '-' && next == '-')) return true;
        if (c != ' ') previous = c;
    }
    return false;
}

// The language's expression syntax in full, for what the evaluator does not
// take: aliases (CUST->NAME, CUST->(Found())), sends (oGet:VarGet()),
// macros (&cVar, &(cExpr)), code blocks ({|c| !Empty(c)}), subscripts,
// references (@cX), assignments and the increment operators. It judges the
// form only, as the compiler does; what a name means is left to the run.
class FullSyntax {
public:
    explicit FullSyntax(std::string_view text) : text_(text) {}

    // The first error, or nothing when `text` is one expression or a list.
    std::optional<std::string> error() {
        next();
        if (list() && token_.kind != Kind::End) fail(unexpected());
        return error_;
    }

private:
    enum class Kind { End, Number, String, Name, Logical, Word, Operator, Bad };
    struct Token {
        Kind kind = Kind::End;
        std::string text;  // the operator or word in upper case; the name as written
    };

    static bool nameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
    static bool namePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

    // Whether the token just read ends an operand (so "[" opens a subscript).
    bool afterOperand() const {
        switch (token_.kind) {
        case Kind::Number:
        case Kind::String:
        case Kind::Name:
        case Kind::Logical: return true;
        case Kind::Operator:
            return token_.text == ")" || token_.text == "]" || token_.text == "}" || token_.text == "++" ||
                   token_.text == "--";
        default: return false;
        }
    }

    void next() {
        const bool operand = afterOperand();
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
        token_ = {};
        if (pos_ >= text_.size()) return;
        const char c = text_[pos_];
        const auto rest = text_.substr(pos_);
        if (c == '"' || c == '\'' || (c == '[' && !operand)) {
            const size_t end = text_.find(c == '[' ? ']' : c, pos_ + 1);
            if (end == std::string_view::npos) {
                token_ = {Kind::Bad, "unterminated string"};
                pos_ = text_.size();
                return;
            }
            token_ = {Kind::String, std::string(text_.substr(pos_, end - pos_ + 1))};
            pos_ = end + 1;
            return;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            (c == '.' && pos_ + 1 < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_ + 1])))) {
            size_t end = pos_;
            while (end < text_.size() && (namePart(text_[end]) || text_[end] == '.')) {
                const bool word = end + 1 < text_.size() && std::isalpha(static_cast<unsigned char>(text_[end + 1]));
                if (text_[end] == '.' && word) break;  // 1.AND. ...
                ++end;
            }
            token_ = {Kind::Number, std::string(text_.substr(pos_, end - pos_))};
            pos_ = end;
            return;
        }
        if (c == '.') {
            const size_t end = text_.find('.', pos_ + 1);
            const std::string word =
                end == std::string_view::npos ? std::string() : platform::upper(text_.substr(pos_, end - pos_ + 1));
            if (word == ".T." || word == ".F." || word == ".Y." || word == ".N.") {
                token_ = {Kind::Logical, word};
            } else if (word == ".AND." || word == ".OR." || word == ".NOT.") {
                token_ = {Kind::Word, word};
            } else {
                token_ = {Kind::Bad, "."};
                pos_ = text_.size();
                return;
            }
            pos_ = end + 1;
            return;
        }
        if (nameStart(c)) {
            size_t end = pos_;
            while (end < text_.size() && namePart(text_[end])) ++end;
            token_ = {Kind::Name, std::string(text_.substr(pos_, end - pos_))};
            pos_ = end;
            return;
        }
        static constexpr std::string_view kOperators[] = {
            "**=", ":=", "+=", "-=", "*=", "/=", "%=", "^=", "==", "!=", "<>", "<=", ">=", "->",
            "++",  "--", "**", "::", "+",  "-",  "*",  "/",  "%",  "^",  "=",  "#",  "<",  ">",
            "$",   "!",  "(",  ")",  "[",  "]",  "{",  "}",  ",",  ":",  "&",  "@",  "|"};
        for (std::string_view op : kOperators) {
            if (rest.starts_with(op)) {
                token_ = {Kind::Operator, std::string(op)};
                pos_ += op.size();
                return;
            }
        }
        token_ = {Kind::Bad, std::string(1, c)};
        pos_ = text_.size();
    }

    bool is(std::string_view op) const {
        return (token_.kind == Kind::Operator || token_.kind == Kind::Word) && token_.text == op;
    }
    bool take(std::string_view op) {
        if (!is(op)) return false;
        next();
        return true;
    }
    std::string unexpected() const {
        if (token_.kind == Kind::End) return "unexpected end of the expression";
        if (token_.kind == Kind::Bad && token_.text == "unterminated string") return token_.text;
        return "unexpected '" + token_.text + "'";
    }
    bool fail(std::string message) {
        if (!error_) error_ = std::move(message);
        return false;
    }
    bool expect(std::string_view op) {
        if (take(op)) return true;
        return fail(token_.kind == Kind::End || token_.kind == Kind::Bad ? "'" + std::string(op) + "' expected"
                                                                         : unexpected());
    }

    // expression { "," expression }
    bool list() {
        if (!expression()) return false;
        while (take(","))
            if (!expression()) return false;
        return true;
    }

    // Arguments of a call or the elements of an array: each may be empty.
    bool arguments(std::string_view close) {
        if (take(close)) return true;
        for (;;) {
            if (!is(",") && !is(close)) {
                take("@");  // a reference
                if (!expression()) return false;
            }
            if (take(close)) return true;
            if (!expect(",")) return false;
        }
    }

    bool expression() {
        if (++depth_ > kMaxDepth) return fail("nested too deeply");
        const bool ok = assignment();
        --depth_;
        return ok;
    }

    bool assignment() {
        if (!binary(0)) return false;
        static constexpr std::string_view kAssign[] = {":=", "+=", "-=", "*=", "/=", "%=", "^=", "**="};
        for (std::string_view op : kAssign)
            if (take(op)) return assignment();
        return true;
    }

    // Binary operators by precedence: .OR., .AND., comparisons, + -, * / %,
    // ** ^; .NOT. and ! bind tighter than .AND.
    bool binary(int level) {
        static const std::vector<std::vector<std::string_view>> kLevels = {
            {".OR."},   {".AND."},       {"=", "==", "!=", "<>", "#", "<", "<=", ">", ">=", "$"},
            {"+", "-"}, {"*", "/", "%"}, {"**", "^"}};
        if (level == int(kLevels.size())) return unary();
        if (level == 2 && (is(".NOT.") || is("!"))) {
            next();
            return binary(level);
        }
        if (!binary(level + 1)) return false;
        for (;;) {
            const auto& ops = kLevels[size_t(level)];
            if (std::none_of(ops.begin(), ops.end(), [&](std::string_view op) { return is(op); })) return true;
            next();
            if (level == 2 && (is(".NOT.") || is("!"))) {
                if (!binary(level)) return false;
            } else if (!binary(level + 1)) {
                return false;
            }
        }
    }

    bool unary() {
        if (is("-") || is("+") || is("++") || is("--") || is("!") || is(".NOT.") || is("@")) {
            next();
            return unary();
        }
        return postfix();
    }

    bool postfix() {
        if (!primary()) return false;
        for (;;) {
            if (take("[")) {
                if (!list() || !expect("]")) return false;
            } else if (take(":") || take("::")) {
                if (token_.kind != Kind::Name) return fail(unexpected());
                next();
                if (take("(") && !arguments(")")) return false;
            } else if (take("->")) {
                if (!aliased()) return false;
            } else if (is("++") || is("--")) {
                next();
            } else {
                return true;
            }
        }
    }

    // What follows "->": a field name, a macro or a parenthesised list.
    bool aliased() {
        if (token_.kind == Kind::Name) {
            next();
            if (take("(")) return arguments(")");
            return true;
        }
        if (is("&")) return macro();
        if (take("(")) return list() && expect(")");
        return fail(unexpected());
    }

    // "&" name, with an optional "." and more name after it, or "&(" list ")".
    bool macro() {
        next();
        if (take("(")) return list() && expect(")");
        if (token_.kind != Kind::Name) return fail(unexpected());
        while (pos_ < text_.size() && (namePart(text_[pos_]) || text_[pos_] == '.')) ++pos_;
        next();
        if (take("(")) return arguments(")");
        return true;
    }

    bool primary() {
        switch (token_.kind) {
        case Kind::Number:
        case Kind::String:
        case Kind::Logical: next(); return true;
        case Kind::Name:
            next();
            if (take("(")) return arguments(")");
            return true;
        case Kind::End:
        case Kind::Bad: return fail(unexpected());
        default: break;
        }
        if (is("&")) return macro();
        if (take("(")) return list() && expect(")");
        if (take("{")) {
            if (!take("|")) return arguments("}");
            // A code block: {| parameters | list }
            if (!take("|")) {
                for (;;) {
                    if (token_.kind != Kind::Name) return fail(unexpected());
                    next();
                    if (take("|")) break;
                    if (!expect(",")) return false;
                }
            }
            return list() && expect("}");
        }
        return fail(unexpected());
    }

    static constexpr int kMaxDepth = 256;
    std::string_view text_;
    size_t pos_ = 0;
    Token token_;
    int depth_ = 0;
    std::optional<std::string> error_;
};

// The syntax error of an expression, or nothing when it parses. What the
// evaluator's narrower syntax refuses gets the full syntax's judgement.
std::optional<std::string> syntaxError(std::string_view text) {
    platform::Expression expression(text);
    if (expression.syntaxOk()) return std::nullopt;
    if (beyondEvaluator(text)) return FullSyntax(text).error();
    std::string error = expression.syntaxError();
    return error.empty() ? std::string("not an expression") : error;
}

// What the run time cannot read in a colour string: characters it ignores,
// more than one "/" in a pair, numbers over 15, more than five pairs.
std::optional<std::string> colourProblem(std::string_view spec) {
    size_t pairs = 0;
    while (true) {
        const size_t comma = spec.find(',');
        std::string_view pair = spec.substr(0, comma);
        ++pairs;
        if (std::count(pair.begin(), pair.end(), '/') > 1) return "more than one \"/\" in \"" + trimmed(pair) + "\"";
        int number = -1;
        for (char raw : pair) {
            const char c = char(std::toupper(static_cast<unsigned char>(raw)));
            if (c >= '0' && c <= '9') {
                number = (number < 0 ? 0 : number * 10) + (c - '0');
                if (number > 15) return "colour number over 15 in \"" + trimmed(pair) + "\"";
                continue;
            }
            number = -1;
            if (std::string_view("BGRWNUIX+*/ ").find(c) == std::string_view::npos)
                return std::string("\"") + raw + "\" is no colour letter";
        }
        if (comma == std::string_view::npos) break;
        spec.remove_prefix(comma + 1);
    }
    if (pairs > 5) return "more than five colour pairs";
    return std::nullopt;
}

constexpr const char* kColourQuote = "holds a double quote, which ends the string the code writes";

platform::Value declaredValue(char type, long size) {
    switch (type) {
    case 'C':
    case 'M': return platform::Value(std::string(size_t(std::clamp(size, 0L, 99999L)), ' '));
    case 'D': return platform::Value(platform::Date{});
    case 'L': return platform::Value(false);
    case 'N': return platform::Value(0);
    default: return platform::Value();
    }
}

// The columns the GET of a declared value shows with `picture`.
long fieldWidth(const platform::Value& value, std::string_view picture) {
    platform::Picture pic(picture);
    if (!pic.functionsKnown()) pic = platform::Picture();
    const std::string mask = platform::fieldMask(value, pic);
    const long length = long(std::max(mask.size(), platform::formatField(value, pic, mask).size()));
    if (auto scroll = pic.scrollWidth()) return std::min(long(*scroll), length);
    return length;
}

// The characters a number's template can put a digit on.
bool hasDigitPosition(std::string_view mask) { return mask.find_first_of("9#$*") != std::string_view::npos; }

char typeLetter(const Entity& e) {
    const std::string type = platform::upper(trimmed(e.cType()));
    return type.size() == 1 && std::string_view("CDLMN").find(type[0]) != std::string_view::npos ? type[0] : '\0';
}

// Each text of an entity that the generated code writes, named as a finding
// names it.
std::vector<std::pair<std::string_view, std::string_view>> writtenTexts(const Entity& e) {
    switch (e.nKind) {
    case EntityKind::Scroll:
    case EntityKind::DoubleBox:
    case EntityKind::SingleBox:
    case EntityKind::HorizontalLine:
    case EntityKind::VerticalLine:
    case EntityKind::DefaultColor: return {{"colour", e.cColor()}};
    case EntityKind::Say: return {{"Say text", e.cText()}, {"colour", e.cColor()}};
    case EntityKind::SayGet:
        return {{"Say text", e.cText()},   {"colour", e.cColor()}, {"name", e.cVar()},
                {"picture", e.cPicture()}, {"WHEN", e.cWhen()},    {"VALID", e.cValid()}};
    default: return {};
    }
}

class Checker {
public:
    explicit Checker(const EntityQueue& queue) : queue_(queue) {
        for (const Entity& e : queue) verticalLine_ = verticalLine_ || e.nKind == EntityKind::VerticalLine;
        for (size_t pos = queue.size(); pos >= 1; --pos) {
            if (queue.at(pos).nKind == EntityKind::Read) {
                lastRead_ = pos;
                break;
            }
        }
    }

    std::vector<Finding> run() {
        std::vector<std::vector<Finding>> perEntity(queue_.size());
        for (size_t pos = 1; pos <= queue_.size(); ++pos) {
            found_ = &perEntity[pos - 1];
            entity(pos, queue_.at(pos));
        }
        std::vector<Finding> all;
        for (auto& list : perEntity) {
            std::stable_sort(list.begin(), list.end(),
                             [](const Finding& a, const Finding& b) { return a.severity < b.severity; });
            all.insert(all.end(), list.begin(), list.end());
        }
        return all;
    }

private:
    void error(size_t pos, std::string message) { found_->push_back({Severity::Error, pos, std::move(message)}); }
    void warning(size_t pos, std::string message) { found_->push_back({Severity::Warning, pos, std::move(message)}); }

    void row(size_t pos, int r, std::string_view what) {
        if (!insideRows(r))
            error(pos, std::string(what) + " " + std::to_string(r) + " outside the screen (0.." +
                           std::to_string(kLastRow) + ")");
    }
    void column(size_t pos, int c, std::string_view what) {
        if (!insideColumns(c))
            error(pos, std::string(what) + " " + std::to_string(c) + " outside the screen (0.." +
                           std::to_string(kLastColumn) + ")");
    }

    void colour(size_t pos, const Entity& e) {
        if (blank(e.cColor())) return;
        const std::string spec = trimmed(e.cColor());
        if (spec.find('"') != std::string::npos) {
            error(pos, "colour " + spec + " " + kColourQuote);
            return;
        }
        if (auto problem = colourProblem(spec))
            warning(pos, "colour \"" + spec + "\" is not understood by the run time: " + *problem);
    }

    void text(size_t pos, const Entity& e) {
        if (blank(e.cText())) {
            error(pos, "empty Say text");
            return;
        }
        if (auto problem = syntaxError(trimmed(e.cText()))) error(pos, "Say text does not parse: " + *problem);
    }

    void entity(size_t pos, const Entity& e) {
        for (const auto& [what, text] : writtenTexts(e))
            if (std::string problem = lineBreakerProblem(text); !problem.empty())
                error(pos, std::string(what) + " " + problem);
        switch (e.nKind) {
        case EntityKind::Scroll:
        case EntityKind::DoubleBox:
        case EntityKind::SingleBox:
            row(pos, e.nY1, "top row");
            column(pos, e.nX1, "left column");
            row(pos, e.nY2, "bottom row");
            column(pos, e.nX2, "right column");
            colour(pos, e);
            paint(pos, e);
            break;
        case EntityKind::HorizontalLine: {
            row(pos, e.nY1, "row");
            column(pos, e.nX1, "left column");
            column(pos, e.nX2, "right column");
            const long length = long(e.nX2) - e.nX1 + 1;
            if (length > kColumns)
                error(pos, "line of " + std::to_string(length) + " characters is longer than the screen (" +
                               std::to_string(kColumns) + ")");
            else if (length < 1)
                warning(pos, "the right column is left of the left column: the line draws nothing");
            colour(pos, e);
            paint(pos, e);
            break;
        }
        case EntityKind::VerticalLine: {
            row(pos, e.nY1, "top row");
            row(pos, e.nY2, "bottom row");
            column(pos, e.nX1, "column");
            const long length = long(e.nY2) - e.nY1 + 1;
            if (length > kRows)
                error(pos, "line of " + std::to_string(length) + " characters is longer than the screen (" +
                               std::to_string(kRows) + ")");
            else if (length < 1)
                warning(pos, "the bottom row is above the top row: the line draws nothing");
            colour(pos, e);
            paint(pos, e);
            break;
        }
        case EntityKind::Say:
            row(pos, e.nY1, "row");
            column(pos, e.nX1, "column");
            colour(pos, e);
            text(pos, e);
            write(pos, e.nY1, e.nX1, long(e.cParsed().size()));
            edge(pos, e.nX1, long(e.nX1) + long(e.cParsed().size()) - 1, "the text");
            break;
        case EntityKind::SayGet:
            row(pos, e.nY1, "row");
            column(pos, e.nX1, "column");
            colour(pos, e);
            text(pos, e);
            get(pos, e);
            break;
        case EntityKind::Read: break;
        case EntityKind::DefaultColor: colour(pos, e); break;
        default:
            warning(pos,
                    "kind " + std::to_string(kindCode(e.nKind)) + " is no entity kind: no code is generated for it");
            break;
        }
    }

    void get(size_t pos, const Entity& e) {
        const std::string name = trimmed(e.cVar());
        const std::string key = platform::upper(name);
        const bool bound = boundField(name).has_value();
        if (name.empty()) {
            error(pos, "blank name");
        } else if (startsWithAlias(name)) {
            // FIELD->NAME: the field of the work area; the code declares nothing for it.
            if (!bound)
                error(pos, "name \"" + name + "\" is no field: FIELD-> and a field name of at most 10 characters");
        } else if (!isIdentifier(name)) {
            error(pos, "name \"" + name + "\" is not an identifier (a letter or _, then letters, digits or _)");
        } else if (key == "GETLIST" || (key == "NINDSD" && verticalLine_)) {
            error(pos, "name " + name + " is declared by the generated code itself");
        } else if (auto it = names_.find(key); it != names_.end()) {
            // A second GET of one variable is declared once, by the first;
            // it edits that variable as the first declares it.
            const Entity& first = queue_.at(it->second);
            const InitialValue mine = InitialValue::of(e), declared = InitialValue::of(first);
            if (mine.type != declared.type || mine.size != declared.size)
                warning(pos, "name " + name + " is declared by entity " + std::to_string(it->second) + " as " +
                                 std::string(first.cType().substr(0, 1)) + " " + std::to_string(first.nSize) +
                                 "; this field is " + std::string(e.cType().substr(0, 1)) + " " +
                                 std::to_string(e.nSize));
        } else {
            // Names sharing their first 10 characters stand together in the
            // sorted map; the first of them is the one to name.
            if (key.size() >= kSignificant) {
                const std::string significant = key.substr(0, kSignificant);
                if (auto twin = names_.lower_bound(significant);
                    twin != names_.end() && twin->first.compare(0, kSignificant, significant) == 0)
                    warning(pos, "name " + name + " equals the name of entity " + std::to_string(twin->second) +
                                     " in its first 10 characters, which Clipper treats as one name");
            }
            names_.emplace(key, pos);
        }

        const char type = typeLetter(e);
        if (!type) error(pos, "type \"" + trimmed(e.cType()) + "\" is not one of C, D, L, M, N");
        if ((type == 'C' || type == 'M') && e.nSize <= 0)
            warning(pos, "size " + std::to_string(e.nSize) + ": the field takes no character");

        const std::string picture = trimmed(e.cPicture());
        bool pictureOk = true;
        if (picture.find('"') != std::string::npos) {
            error(pos, "picture " + picture + " holds a double quote, which ends the string the code writes");
            pictureOk = false;
        } else if (!picture.empty()) {
            const platform::Picture pic(picture);
            if (!pic.functionsKnown()) {
                warning(pos, "picture \"" + picture + "\" has a function the run time does not know");
            } else if (type == 'N' && pic.has('A')) {
                error(pos, "picture \"" + picture + "\" takes letters only; a number cannot take it");
                pictureOk = false;
            } else if (type == 'N' && !pic.mask().empty() && !hasDigitPosition(pic.mask())) {
                error(pos, "picture \"" + picture + "\" has no digit position (9 # $ *); a number cannot take it");
                pictureOk = false;
            }
        }
        for (auto [clause, value] : {std::pair{"WHEN", e.cWhen()}, std::pair{"VALID", e.cValid()}}) {
            if (blank(value)) continue;
            if (auto problem = syntaxError(trimmed(value)))
                error(pos, std::string(clause) + " does not parse: " + *problem);
        }

        if (type == 'N' && !bound) {
            const long width = fieldWidth(declaredValue(type, 0), pictureOk ? picture : "");
            if (e.nSize != width)
                warning(pos, "size " + std::to_string(e.nSize) + " differs from the " + std::to_string(width) +
                                 " columns of the field the code declares");
        }
        if (lastRead_ < pos) warning(pos, "no Read after this field: it is shown but never edited");

        // SAY text, then the GET one column after it.
        const long textLength = long(e.cParsed().size());
        write(pos, e.nY1, e.nX1, textLength);
        if (type) {
            const long width = fieldWidth(declaredValue(type, e.nSize), pictureOk ? picture : "");
            write(pos, e.nY1, long(e.nX1) + textLength + 1, width);
            edge(pos, e.nX1, long(e.nX1) + textLength + width, "the field");
        } else {
            edge(pos, e.nX1, long(e.nX1) + textLength - 1, "the text");
        }
    }

    // A text or field that starts on the screen and runs past its right edge.
    void edge(size_t pos, long left, long right, std::string_view what) {
        if (left >= 0 && left < kColumns && right >= kColumns)
            warning(pos, std::string(what) + " reaches column " + std::to_string(right) +
                             ", past the right edge of the screen (79): the rest is not shown");
    }

    // Cells of the screen that hold an earlier entity's text, by row.
    using Row = std::array<size_t, kColumns>;

    // Marks the cells a box or line paints (its footprint on the screen),
    // warning once for every earlier text it covers.
    void paint(size_t pos, const Entity& e) {
        if (const std::optional<Footprint> f = footprint(e)) {
            for (long r = std::max(0, f->top); r <= std::min(kLastRow, f->bottom); ++r)
                for (long c = std::max(0, f->left); c <= std::min(kLastColumn, f->right); ++c) claim(r, c, 0);
        }
        report(pos);
    }

    // An entity's text (or field) of `length` cells from (r, c).
    void write(size_t pos, long r, long c, long length) {
        if (r >= 0 && r < kRows)
            for (long i = std::max(0L, c); i < std::min(long(kColumns), c + length); ++i) claim(r, i, pos);
        report(pos);
    }

    void claim(long r, long c, size_t owner) {
        size_t& cell = screen_[size_t(r)][size_t(c)];
        if (cell != 0 && cell != owner) covered_.push_back(cell);
        cell = owner;
    }

    void report(size_t pos) {
        std::sort(covered_.begin(), covered_.end());
        covered_.erase(std::unique(covered_.begin(), covered_.end()), covered_.end());
        // Entities come in order: only this one's earlier reports matter.
        if (pos != reportedFor_) {
            reportedFor_ = pos;
            reported_.clear();
        }
        for (size_t other : covered_) {
            if (other == pos || std::find(reported_.begin(), reported_.end(), other) != reported_.end()) continue;
            reported_.push_back(other);
            warning(pos, "drawn over the text of entity " + std::to_string(other));
        }
        covered_.clear();
    }

    const EntityQueue& queue_;
    std::vector<Finding>* found_ = nullptr;
    bool verticalLine_ = false;
    size_t lastRead_ = 0;
    std::map<std::string, size_t> names_;  // upper-case name: first declaring entity
    std::array<Row, kRows> screen_{};
    std::vector<size_t> covered_;
    size_t reportedFor_ = 0;
    std::vector<size_t> reported_;  // the entities reportedFor_ was said to cover
};

void jsonString(std::string& out, std::string_view text, const std::function<std::string(std::string_view)>& encode) {
    std::string utf8;
    if (encode) {
        utf8 = encode(text);
    } else {
        for (char c : text) utf8 += (c >= 32 && c < 127) ? c : '?';
    }
    out += '"';
    for (char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

bool hasCoordinates(EntityKind kind) {
    return kindCode(kind) >= kindCode(EntityKind::Scroll) && kindCode(kind) <= kindCode(EntityKind::SayGet);
}

}  // namespace

std::vector<Finding> checkDesign(const EntityQueue& queue) { return Checker(queue).run(); }

std::string lineBreakerProblem(std::string_view text) {
    // One pass over the text: the texts of a large design are many.
    static const std::array<bool, 256> breaks = [] {
        std::array<bool, 256> table{};
        for (char c : kLineBreakers) table[static_cast<unsigned char>(c)] = true;
        return table;
    }();
    // Every line breaker is a control byte: eight bytes at a time are passed
    // over while none of them is below 0x20.
    static_assert(std::all_of(kLineBreakers.begin(), kLineBreakers.end(), [](char c) { return c >= 0 && c < 0x20; }));
    constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
    size_t at = 0;
    for (uint64_t word = 0; at + 8 <= text.size(); at += 8) {
        std::memcpy(&word, text.data() + at, 8);
        if (((word - 0x20 * kOnes) & ~word & kHighs) != 0) break;
    }
    while (at < text.size() && !breaks[static_cast<unsigned char>(text[at])]) ++at;
    if (at == text.size()) return {};
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(text[at]);
    const std::string code = std::string("byte 0x") + kHex[byte >> 4] + kHex[byte & 15];
    const bool lineEnd = byte == '\r' || byte == '\n';
    return "holds " + (lineEnd ? "a line end (" + code + ")" : code) +
           ", which would put a line of its own into the code";
}

std::string colourRuleProblem(std::string_view colours) {
    if (blank(colours)) return {};
    if (std::string problem = lineBreakerProblem(colours); !problem.empty()) return problem;
    const std::string trimmedColours = trimmed(colours);
    if (trimmedColours.find('"') != std::string::npos) return std::string(kColourQuote);
    return colourProblem(trimmedColours).value_or(std::string());
}

std::vector<Finding> lineBreakers(const EntityQueue& queue) {
    std::vector<Finding> found;
    for (size_t pos = 1; pos <= queue.size(); ++pos)
        for (const auto& [what, text] : writtenTexts(queue.at(pos)))
            if (std::string problem = lineBreakerProblem(text); !problem.empty())
                found.push_back({Severity::Error, pos, std::string(what) + " " + problem});
    return found;
}

long getColumns(char type, long size, std::string_view picture) {
    const platform::Value value = declaredValue(type, size);
    return value.isNil() ? 0 : fieldWidth(value, picture);
}

size_t errorCount(const std::vector<Finding>& findings) {
    return size_t(std::count_if(findings.begin(), findings.end(),
                                [](const Finding& f) { return f.severity == Severity::Error; }));
}

std::string entityLabel(const EntityQueue& queue, size_t position) {
    const Entity& e = queue.at(position);
    std::string label = std::to_string(position) + " ";
    const std::string_view name = kindName(e.nKind);
    label += name.empty() ? "kind " + std::to_string(kindCode(e.nKind)) : std::string(name);
    if (hasCoordinates(e.nKind)) label += " " + std::to_string(e.nY1) + "," + std::to_string(e.nX1);
    return label;
}

std::string findingLine(std::string_view design, const EntityQueue& queue, const Finding& finding) {
    return std::string(design) + ":" + entityLabel(queue, finding.entity) + ": " +
           (finding.severity == Severity::Error ? "error" : "warning") + ": " + finding.message;
}

std::string findingsJson(std::string_view design, const EntityQueue& queue, const std::vector<Finding>& findings,
                         const std::function<std::string(std::string_view)>& encode, const std::vector<size_t>& lines) {
    std::string out = "[";
    for (size_t i = 0; i < findings.size(); ++i) {
        const Finding& f = findings[i];
        const Entity& e = queue.at(f.entity);
        out += i ? ",\n " : "\n ";
        out += "{\"design\": ";
        jsonString(out, design, [](std::string_view name) { return std::string(name); });
        out += ", \"entity\": " + std::to_string(f.entity);
        if (f.entity <= lines.size()) out += ", \"line\": " + std::to_string(lines[f.entity - 1]);
        out += ", \"kind\": ";
        const std::string_view name = kindName(e.nKind);
        jsonString(out, name.empty() ? "kind " + std::to_string(kindCode(e.nKind)) : std::string(name), {});
        if (hasCoordinates(e.nKind))
            out += ", \"row\": " + std::to_string(e.nY1) + ", \"column\": " + std::to_string(e.nX1);
        else
            out += ", \"row\": null, \"column\": null";
        out += ", \"severity\": ";
        out += f.severity == Severity::Error ? "\"error\"" : "\"warning\"";
        out += ", \"message\": ";
        jsonString(out, f.message, encode);
        out += "}";
    }
    out += findings.empty() ? "]" : "\n]";
    return out;
}

}  // namespace designio
