#include "platform/expr.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <unordered_map>
#include <vector>

#include "platform/picture.h"
#include "platform/strings.h"

namespace platform {

namespace {

// Division results carry the default count of decimals (SET DECIMALS 2).
constexpr int kDefaultDecimals = 2;
// Deeper trees are refused when parsing, so evaluation never runs out of stack.
constexpr int kMaxDepth = 256;
// Last valid day: 9999-12-31.
constexpr int32_t kMaxJulian = 5373484;

struct EvalError {
    std::string message;
};

[[noreturn]] void fail(std::string message) { throw EvalError{std::move(message)}; }

// ---------------------------------------------------------------- tokens

enum class Tok {
    End, Number, String, Logical, Nil, Name, LParen, RParen, LBrace, RBrace, Comma,
    Plus, Minus, Star, Slash, Percent, Power,
    Eq, ExactEq, NotEq, Less, LessEq, Greater, GreaterEq, Contains,
    And, Or, Not,
};

struct Token {
    Tok kind = Tok::End;
    std::string text;  // string contents, or the upper-case name
    double number = 0;
    int decimals = 0;
    int width = 0;  // a number's whole-part columns, 0 for the default
    bool logical = false;
};

bool isNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9'); }
bool isDigitChar(char c) { return c >= '0' && c <= '9'; }

bool startsNoCase(std::string_view s, size_t at, std::string_view word) {
    if (s.size() - at < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        char c = s[at + i];
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c != word[i]) return false;
    }
    return true;
}

// Splits the text into tokens; false with a message on a character or
// literal the language does not have.
bool tokenize(std::string_view s, std::vector<Token>& out, std::string& error) {
    size_t i = 0;
    auto operandEnded = [&out] {
        if (out.empty()) return false;
        switch (out.back().kind) {
        case Tok::Number: case Tok::String: case Tok::Logical: case Tok::Nil:
        case Tok::Name: case Tok::RParen: case Tok::RBrace:
            return true;
        default:
            return false;
        }
    };
    auto simple = [&out](Tok kind) {
        Token t;
        t.kind = kind;
        out.push_back(std::move(t));
    };
    while (i < s.size()) {
        char c = s[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        if (isDigitChar(c) || (c == '.' && i + 1 < s.size() && isDigitChar(s[i + 1]))) {
            Token t;
            t.kind = Tok::Number;
            size_t start = i;
            while (i < s.size() && isDigitChar(s[i])) ++i;
            if (i + 1 < s.size() && s[i] == '.' && isDigitChar(s[i + 1])) {
                ++i;
                while (i < s.size() && isDigitChar(s[i])) {
                    ++i;
                    ++t.decimals;
                }
            }
            Number n = valNumber(s.substr(start, i - start));
            t.number = n.value;
            // A literal of ten digits or more before the point is as wide as
            // written, and one more without decimals; shorter ones take the
            // default width.
            size_t whole = 0;
            while (start + whole < i && isDigitChar(s[start + whole])) ++whole;
            if (whole >= 10) t.width = int(std::min<size_t>(whole + (t.decimals == 0 ? 1 : 0), 99));
            out.push_back(std::move(t));
            continue;
        }
        if (c == '"' || c == '\'' || (c == '[' && !operandEnded())) {
            char close = c == '[' ? ']' : c;
            size_t end = s.find(close, i + 1);
            if (end == std::string_view::npos) {
                error = "unterminated string";
                return false;
            }
            Token t;
            t.kind = Tok::String;
            t.text = std::string(s.substr(i + 1, end - i - 1));
            out.push_back(std::move(t));
            i = end + 1;
            continue;
        }
        if (isNameStart(c)) {
            size_t start = i;
            while (i < s.size() && isNameChar(s[i])) ++i;
            Token t;
            t.text = upper(s.substr(start, i - start));
            t.kind = t.text == "NIL" ? Tok::Nil : Tok::Name;
            out.push_back(std::move(t));
            continue;
        }
        if (c == '.') {
            struct Dotted {
                std::string_view word;
                Tok kind;
                bool value;
            };
            static constexpr Dotted kDotted[] = {
                {".T.", Tok::Logical, true}, {".F.", Tok::Logical, false}, {".Y.", Tok::Logical, true},
                {".N.", Tok::Logical, false}, {".AND.", Tok::And, false}, {".OR.", Tok::Or, false},
                {".NOT.", Tok::Not, false},
            };
            bool matched = false;
            for (const auto& d : kDotted) {
                if (startsNoCase(s, i, d.word)) {
                    Token t;
                    t.kind = d.kind;
                    t.logical = d.value;
                    out.push_back(std::move(t));
                    i += d.word.size();
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                error = "unexpected '.'";
                return false;
            }
            continue;
        }
        char next = i + 1 < s.size() ? s[i + 1] : '\0';
        switch (c) {
        case '(': simple(Tok::LParen); break;
        case ')': simple(Tok::RParen); break;
        case '{': simple(Tok::LBrace); break;
        case '}': simple(Tok::RBrace); break;
        case ',': simple(Tok::Comma); break;
        case '+':
            if (next == '+') {
                error = "'++' is not an expression operator";
                return false;
            }
            simple(Tok::Plus);
            break;
        case '-':
            if (next == '-' || next == '>') {
                error = std::string("'-") + next + "' is not an expression operator";
                return false;
            }
            simple(Tok::Minus);
            break;
        case '*':
            if (next == '*') {
                simple(Tok::Power);
                ++i;
            } else {
                simple(Tok::Star);
            }
            break;
        case '/': simple(Tok::Slash); break;
        case '%': simple(Tok::Percent); break;
        case '^': simple(Tok::Power); break;
        case '$': simple(Tok::Contains); break;
        case '#': simple(Tok::NotEq); break;
        case '=':
            if (next == '=') {
                simple(Tok::ExactEq);
                ++i;
            } else {
                simple(Tok::Eq);
            }
            break;
        case '!':
            if (next == '=') {
                simple(Tok::NotEq);
                ++i;
            } else {
                simple(Tok::Not);
            }
            break;
        case '<':
            if (next == '=') {
                simple(Tok::LessEq);
                ++i;
            } else if (next == '>') {
                simple(Tok::NotEq);
                ++i;
            } else {
                simple(Tok::Less);
            }
            break;
        case '>':
            if (next == '=') {
                simple(Tok::GreaterEq);
                ++i;
            } else {
                simple(Tok::Greater);
            }
            break;
        default:
            error = std::string("unexpected '") + c + "'";
            return false;
        }
        ++i;
    }
    Token end;
    end.kind = Tok::End;
    out.push_back(std::move(end));
    return true;
}

// ---------------------------------------------------------------- tree

enum class NodeKind { Literal, Variable, Call, Array, List, Unary, Binary, And, Or };

struct Node {
    NodeKind kind = NodeKind::Literal;
    Tok op = Tok::End;
    Value value;
    std::string name;
    std::vector<int> kids;
    int depth = 1;
};

}  // namespace

struct Expression::Tree {
    std::vector<Node> nodes;
    int root = -1;
    std::string error;  // syntax error, empty when the text parsed
};

namespace {

class Parser {
public:
    Parser(std::vector<Token> tokens, Expression::Tree& tree) : tokens_(std::move(tokens)), tree_(tree) {}

    bool run() {
        int root = expression();
        if (root < 0) return false;
        if (peek() != Tok::End) return error("unexpected text after the expression");
        tree_.root = root;
        return true;
    }

private:
    Tok peek() const { return tokens_[pos_].kind; }
    const Token& take() { return tokens_[pos_++]; }
    bool error(std::string message) {
        if (tree_.error.empty()) tree_.error = std::move(message);
        return false;
    }

    int add(Node node) {
        for (int kid : node.kids) node.depth = std::max(node.depth, tree_.nodes[size_t(kid)].depth + 1);
        if (node.depth > kMaxDepth) {
            error("expression too complex");
            return -1;
        }
        tree_.nodes.push_back(std::move(node));
        return int(tree_.nodes.size()) - 1;
    }
    int binary(NodeKind kind, Tok op, int lhs, int rhs) {
        Node n;
        n.kind = kind;
        n.op = op;
        n.kids = {lhs, rhs};
        return add(std::move(n));
    }

    // Each level returns a node index, or -1 after noting the error.
    int expression() {
        if (++nesting_ > kMaxDepth) {
            error("expression too complex");
            return -1;
        }
        int result = orLevel();
        --nesting_;
        return result;
    }
    int orLevel() {
        int lhs = andLevel();
        while (lhs >= 0 && peek() == Tok::Or) {
            take();
            int rhs = andLevel();
            if (rhs < 0) return -1;
            lhs = binary(NodeKind::Or, Tok::Or, lhs, rhs);
        }
        return lhs;
    }
    int andLevel() {
        int lhs = notLevel();
        while (lhs >= 0 && peek() == Tok::And) {
            take();
            int rhs = notLevel();
            if (rhs < 0) return -1;
            lhs = binary(NodeKind::And, Tok::And, lhs, rhs);
        }
        return lhs;
    }
    int notLevel() {
        if (peek() == Tok::Not) {
            take();
            if (++nesting_ > kMaxDepth) {
                error("expression too complex");
                return -1;
            }
            int operand = notLevel();
            --nesting_;
            if (operand < 0) return -1;
            Node n;
            n.kind = NodeKind::Unary;
            n.op = Tok::Not;
            n.kids = {operand};
            return add(std::move(n));
        }
        return relation();
    }
    static bool isRelation(Tok t) {
        return t == Tok::Eq || t == Tok::ExactEq || t == Tok::NotEq || t == Tok::Less || t == Tok::LessEq ||
               t == Tok::Greater || t == Tok::GreaterEq || t == Tok::Contains;
    }
    int relation() {
        int lhs = additive();
        while (lhs >= 0 && isRelation(peek())) {
            Tok op = take().kind;
            int rhs = additive();
            if (rhs < 0) return -1;
            lhs = binary(NodeKind::Binary, op, lhs, rhs);
        }
        return lhs;
    }
    int additive() {
        int lhs = multiplicative();
        while (lhs >= 0 && (peek() == Tok::Plus || peek() == Tok::Minus)) {
            Tok op = take().kind;
            int rhs = multiplicative();
            if (rhs < 0) return -1;
            lhs = binary(NodeKind::Binary, op, lhs, rhs);
        }
        return lhs;
    }
    int multiplicative() {
        int lhs = power();
        while (lhs >= 0 && (peek() == Tok::Star || peek() == Tok::Slash || peek() == Tok::Percent)) {
            Tok op = take().kind;
            int rhs = power();
            if (rhs < 0) return -1;
            lhs = binary(NodeKind::Binary, op, lhs, rhs);
        }
        return lhs;
    }
    int power() {
        int lhs = unary();
        while (lhs >= 0 && peek() == Tok::Power) {
            take();
            int rhs = unary();
            if (rhs < 0) return -1;
            lhs = binary(NodeKind::Binary, Tok::Power, lhs, rhs);
        }
        return lhs;
    }
    int unary() {
        if (peek() == Tok::Minus || peek() == Tok::Plus) {
            Tok op = take().kind;
            if (++nesting_ > kMaxDepth) {
                error("expression too complex");
                return -1;
            }
            int operand = unary();
            --nesting_;
            if (operand < 0) return -1;
            Node n;
            n.kind = NodeKind::Unary;
            n.op = op;
            n.kids = {operand};
            return add(std::move(n));
        }
        return primary();
    }
    // Comma-separated expressions up to `close`; an empty slot is NIL when
    // `emptyIsNil` (function arguments).
    bool list(Tok close, bool emptyIsNil, std::vector<int>& items) {
        if (peek() == close) {
            take();
            return true;
        }
        for (;;) {
            int item;
            if (emptyIsNil && (peek() == Tok::Comma || peek() == close)) {
                item = add(Node{});
            } else {
                item = expression();
            }
            if (item < 0) return false;
            items.push_back(item);
            if (peek() == Tok::Comma) {
                take();
                continue;
            }
            if (peek() == close) {
                take();
                return true;
            }
            return error(close == Tok::RParen ? "')' expected" : "'}' expected");
        }
    }
    int primary() {
        const Token& t = take();
        Node n;
        switch (t.kind) {
        case Tok::Number:
            n.value = Value(Number{t.number, t.decimals, t.width});
            return add(std::move(n));
        case Tok::String:
            n.value = Value(t.text);
            return add(std::move(n));
        case Tok::Logical:
            n.value = Value(t.logical);
            return add(std::move(n));
        case Tok::Nil:
            return add(std::move(n));
        case Tok::LParen:
            n.kind = NodeKind::List;
            if (peek() == Tok::RParen) {
                error("empty parentheses");
                return -1;
            }
            if (!list(Tok::RParen, false, n.kids)) return -1;
            return add(std::move(n));
        case Tok::LBrace:
            n.kind = NodeKind::Array;
            if (!list(Tok::RBrace, false, n.kids)) return -1;
            return add(std::move(n));
        case Tok::Name:
            n.name = t.text;
            if (peek() == Tok::LParen) {
                take();
                n.kind = NodeKind::Call;
                if (!list(Tok::RParen, true, n.kids)) return -1;
            } else {
                n.kind = NodeKind::Variable;
            }
            return add(std::move(n));
        case Tok::End:
            error("unexpected end of the expression");
            return -1;
        default:
            error("operand expected");
            return -1;
        }
    }

    std::vector<Token> tokens_;
    Expression::Tree& tree_;
    size_t pos_ = 0;
    int nesting_ = 0;
};

// ---------------------------------------------------------------- values

Value makeString(std::string s) {
    if (s.size() > kMaxStringLength) fail("string overflow");
    return Value(std::move(s));
}

Value makeDate(double julian) {
    if (!(julian >= 0 && julian <= kMaxJulian)) fail("date out of range");
    return Value(Date{int32_t(julian)});
}

// A number used as a count or position, kept in a range that no string reaches.
long toLong(double n) {
    if (std::isnan(n)) return 0;
    constexpr double kLimit = 1e12;
    return long(std::clamp(n, -kLimit, kLimit));
}

// How strings compare. `==` (Exact) takes every character and the lengths.
// The other comparisons with SET EXACT off (Prefix) compare up to the right
// operand's length, so that a right operand that is a prefix of the left
// one (the empty string too) compares equal; with SET EXACT on (Trimmed)
// trailing blanks do not count, then the lengths do.
enum class StringMatch { Prefix, Trimmed, Exact };

int compareStrings(const std::string& a, const std::string& b, StringMatch match) {
    size_t la = a.size(), lb = b.size();
    if (match == StringMatch::Trimmed) {
        while (la > lb && a[la - 1] == ' ') --la;
        while (lb > la && b[lb - 1] == ' ') --lb;
    }
    const size_t n = std::min(la, lb);
    const int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
    if (c != 0) return c < 0 ? -1 : 1;
    if (la == lb) return 0;
    if (match != StringMatch::Prefix || lb > la) return la < lb ? -1 : 1;
    return 0;
}

StringMatch matchOf(bool exactOperator, bool setExact) {
    return exactOperator ? StringMatch::Exact : setExact ? StringMatch::Trimmed : StringMatch::Prefix;
}

// -1, 0 or 1; fails for values that cannot be ordered.
int compare(const Value& a, const Value& b, StringMatch match, const char* op) {
    if (a.type() != b.type()) fail(std::string("argument error ") + op);
    switch (a.type()) {
    case Value::Type::String: return compareStrings(a.string(), b.string(), match);
    case Value::Type::Number: return a.number() < b.number() ? -1 : a.number() > b.number() ? 1 : 0;
    case Value::Type::Date: return a.date().julian < b.date().julian ? -1 : a.date().julian > b.date().julian ? 1 : 0;
    case Value::Type::Logical: return int(a.logical()) - int(b.logical());
    default: fail(std::string("argument error ") + op);
    }
}

bool equalTest(const Value& a, const Value& b, StringMatch match, const char* op) {
    if (a.isNil() || b.isNil()) return a.isNil() && b.isNil();
    if (a.isArray() && b.isArray() && match == StringMatch::Exact) return a == b;
    return compare(a, b, match, op) == 0;
}

// ---------------------------------------------------------------- functions

using Args = std::vector<Value>;

struct Builtin {
    int minArgs;
    int maxArgs;
    Value (*call)(const Args&, const ExprContext&);
};

const std::string& needString(const Args& a, size_t i, const char* fn) {
    if (i >= a.size() || !a[i].isString()) fail(std::string("argument error ") + fn);
    return a[i].string();
}
double needNumber(const Args& a, size_t i, const char* fn) {
    if (i >= a.size() || !a[i].isNumber()) fail(std::string("argument error ") + fn);
    return a[i].number();
}
Date needDate(const Args& a, size_t i, const char* fn) {
    if (i >= a.size() || !a[i].isDate()) fail(std::string("argument error ") + fn);
    return a[i].date();
}
bool given(const Args& a, size_t i) { return i < a.size() && !a[i].isNil(); }
std::optional<long> optNumber(const Args& a, size_t i, const char* fn) {
    if (!given(a, i)) return std::nullopt;
    return toLong(needNumber(a, i, fn));
}

// The text the pad functions work on: strings as they are, numbers and
// dates as they print; none for other types.
std::optional<std::string> padSource(const Args& a) {
    const Value& v = a[0];
    if (v.isString()) return v.string();
    if (v.isNumber()) return ltrim(str(v.numeric()));
    if (v.isDate()) return dtoc(v.date());
    return std::nullopt;
}
// The fill character: the first of a string, byte 0 for the empty string, a
// blank otherwise.
char padFill(const Args& a) {
    if (a.size() < 3 || !a[2].isString()) return ' ';
    const std::string& f = a[2].string();
    return f.empty() ? '\0' : f[0];
}
// A pad function: a value or a length of the wrong type gives "".
Value pad(const Args& a, std::string (*fn)(std::string_view, long, char)) {
    const std::optional<std::string> source = padSource(a);
    if (!source || !a[1].isNumber()) return Value(std::string());
    const long n = toLong(a[1].number());
    if (n > long(kMaxStringLength)) fail("string overflow");
    return Value(fn(*source, n, padFill(a)));
}

Value fnUpper(const Args& a, const ExprContext&) { return Value(upper(needString(a, 0, "UPPER"))); }
Value fnLower(const Args& a, const ExprContext&) { return Value(lower(needString(a, 0, "LOWER"))); }
Value fnSpace(const Args& a, const ExprContext&) {
    long n = toLong(needNumber(a, 0, "SPACE"));
    if (n > long(kMaxStringLength)) fail("string overflow");
    return Value(space(n));
}
Value fnReplicate(const Args& a, const ExprContext&) {
    const std::string& s = needString(a, 0, "REPLICATE");
    long n = toLong(needNumber(a, 1, "REPLICATE"));
    if (n > 0 && double(s.size()) * double(n) > double(kMaxStringLength)) fail("string overflow");
    return Value(replicate(s, n));
}
Value fnPadR(const Args& a, const ExprContext&) { return pad(a, padr); }
Value fnPadL(const Args& a, const ExprContext&) { return pad(a, padl); }
Value fnPadC(const Args& a, const ExprContext&) { return pad(a, padc); }
Value fnAllTrim(const Args& a, const ExprContext&) { return Value(alltrim(needString(a, 0, "ALLTRIM"))); }
Value fnLTrim(const Args& a, const ExprContext&) { return Value(ltrim(needString(a, 0, "LTRIM"))); }
Value fnRTrim(const Args& a, const ExprContext&) { return Value(rtrim(needString(a, 0, "RTRIM"))); }
Value fnSubStr(const Args& a, const ExprContext&) {
    const std::string& s = needString(a, 0, "SUBSTR");
    return Value(substr(s, toLong(needNumber(a, 1, "SUBSTR")), optNumber(a, 2, "SUBSTR")));
}
Value fnLeft(const Args& a, const ExprContext&) { return Value(left(needString(a, 0, "LEFT"), toLong(needNumber(a, 1, "LEFT")))); }
// A text or a count of the wrong type gives "".
Value fnRight(const Args& a, const ExprContext&) {
    if (!a[0].isString() || !a[1].isNumber()) return Value(std::string());
    return Value(right(a[0].string(), toLong(a[1].number())));
}
Value fnStr(const Args& a, const ExprContext&) {
    needNumber(a, 0, "STR");
    auto width = optNumber(a, 1, "STR");
    auto decimals = optNumber(a, 2, "STR");
    if (width && *width > long(kMaxStringLength)) fail("string overflow");
    std::optional<int> w, d;
    if (width) w = int(std::max(*width, 0L));  // below 1: the default width
    if (decimals) d = int(std::clamp<long>(*decimals, 0, 15));
    return Value(str(a[0].numeric(), w, d));
}
Value fnStrZero(const Args& a, const ExprContext& c) {
    std::string s = fnStr(a, c).string();
    size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos || s[first] == '*') return Value(s);
    bool negative = s[first] == '-';
    for (size_t i = 0; i < first; ++i) s[i] = '0';
    if (negative) {
        s[first] = '0';
        s[0] = '-';
    }
    return Value(s);
}
// The code's low byte; a multiple of 256 other than 0 gives "".
Value fnChr(const Args& a, const ExprContext&) {
    long n = toLong(needNumber(a, 0, "CHR"));
    if (n != 0 && n % 256 == 0) return Value(std::string());
    return Value(std::string(1, char(uint8_t(((n % 256) + 256) % 256))));
}
Value fnAsc(const Args& a, const ExprContext&) {
    const std::string& s = needString(a, 0, "ASC");
    return Value(s.empty() ? 0 : int(uint8_t(s[0])));
}
Value fnLen(const Args& a, const ExprContext&) {
    if (a[0].isString()) return Value(long(a[0].string().size()));
    if (a[0].isArray()) return Value(long(a[0].array().size()));
    fail("argument error LEN");
}
Value fnVal(const Args& a, const ExprContext&) { return Value(valNumber(needString(a, 0, "VAL"))); }
Value fnAt(const Args& a, const ExprContext&) {
    return Value(long(at(needString(a, 0, "AT"), needString(a, 1, "AT"))));
}
Value fnStrTran(const Args& a, const ExprContext&) {
    const std::string& s = needString(a, 0, "STRTRAN");
    const std::string& search = needString(a, 1, "STRTRAN");
    std::string replace = given(a, 2) ? needString(a, 2, "STRTRAN") : std::string();
    // A start or a count that is not a number is not given.
    auto numberOrNone = [&a](size_t i) {
        return i < a.size() && a[i].isNumber() ? std::optional<long>(toLong(a[i].number())) : std::nullopt;
    };
    // Bound the result before building it.
    if (!search.empty() && replace.size() > search.size()) {
        double most = double(s.size()) + double(s.size() / search.size()) * double(replace.size() - search.size());
        if (most > double(kMaxStringLength) * 16) fail("string overflow");
    }
    return makeString(strtran(s, search, replace, numberOrNone(3), numberOrNone(4)));
}
Value fnTransform(const Args& a, const ExprContext&) {
    std::string picture = given(a, 1) ? needString(a, 1, "TRANSFORM") : std::string();
    return makeString(transform(a[0], picture));
}
Value fnDToC(const Args& a, const ExprContext&) { return Value(dtoc(needDate(a, 0, "DTOC"))); }
Value fnDToS(const Args& a, const ExprContext&) { return Value(dtos(needDate(a, 0, "DTOS"))); }
Value fnCToD(const Args& a, const ExprContext&) { return Value(ctod(needString(a, 0, "CTOD"))); }
Value fnDate(const Args&, const ExprContext& c) { return Value(c.today ? c.today() : today()); }
Value fnTime(const Args&, const ExprContext& c) {
    return Value(c.secondsSinceMidnight ? timeString(c.secondsSinceMidnight()) : timeString());
}
Value fnEmpty(const Args& a, const ExprContext&) {
    const Value& v = a[0];
    switch (v.type()) {
    case Value::Type::Nil: return Value(true);
    case Value::Type::Number: return Value(v.number() == 0);
    case Value::Type::String: return Value(v.string().find_first_not_of(" \t\r\n") == std::string::npos);
    case Value::Type::Logical: return Value(!v.logical());
    case Value::Type::Date: return Value(v.date().julian == 0);
    case Value::Type::Array: return Value(v.array().empty());
    }
    return Value(true);
}
// INT keeps the number's width.
Value fnInt(const Args& a, const ExprContext&) {
    const double n = std::trunc(needNumber(a, 0, "INT"));
    return Value(Number{n == 0 ? 0.0 : n, 0, a[0].numeric().width});
}
// ABS gives a whole number at or above zero as it is; any other number
// becomes a new one, of the default width, with its decimals.
Value fnAbs(const Args& a, const ExprContext&) {
    Number n = a[0].numeric();
    needNumber(a, 0, "ABS");
    if (n.decimals == 0 && n.value >= 0) return Value(n);
    return Value(Number{std::fabs(n.value), n.decimals, 0});
}
Value fnRound(const Args& a, const ExprContext&) {
    double n = needNumber(a, 0, "ROUND");
    long d = std::clamp<long>(toLong(needNumber(a, 1, "ROUND")), -15, 15);
    return Value(Number{roundDecimal(n, int(d)), int(std::max(0L, d))});
}
Value fnMax(const Args& a, const ExprContext& c) {
    return compare(a[0], a[1], matchOf(false, c.exact), "MAX") >= 0 ? a[0] : a[1];
}
Value fnMin(const Args& a, const ExprContext& c) {
    return compare(a[0], a[1], matchOf(false, c.exact), "MIN") <= 0 ? a[0] : a[1];
}
Value fnValType(const Args& a, const ExprContext&) { return Value(std::string(1, a[0].typeLetter())); }

// Parts of a date; the empty date gives 0 for each.
int datePart(const Args& a, const char* fn, int which) {
    int parts[3];
    ymdFromDate(needDate(a, 0, fn), parts[0], parts[1], parts[2]);
    return parts[which];
}
Value fnYear(const Args& a, const ExprContext&) { return Value(datePart(a, "YEAR", 0)); }
Value fnMonth(const Args& a, const ExprContext&) { return Value(datePart(a, "MONTH", 1)); }
Value fnDay(const Args& a, const ExprContext&) { return Value(datePart(a, "DAY", 2)); }
// 1 for Sunday .. 7 for Saturday; 0 for the empty date.
int weekday(Date d) { return d.julian <= 0 ? 0 : int((d.julian + 1) % 7) + 1; }
Value fnDoW(const Args& a, const ExprContext&) { return Value(weekday(needDate(a, 0, "DOW"))); }
Value fnCDoW(const Args& a, const ExprContext&) {
    static constexpr const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const int d = weekday(needDate(a, 0, "CDOW"));
    return Value(d == 0 ? std::string() : std::string(kDays[d - 1]));
}
Value fnCMonth(const Args& a, const ExprContext&) {
    static constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};
    const int m = datePart(a, "CMONTH", 1);
    return Value(m == 0 ? std::string() : std::string(kMonths[m - 1]));
}
// Tests of the first character; false for an empty string, a missing
// argument or one that is not a string.
template <bool (*Test)(char)>
Value firstIs(const Args& a, const char*) {
    if (a.empty() || !a[0].isString()) return Value(false);
    const std::string& s = a[0].string();
    return Value(!s.empty() && Test(s[0]));
}
bool isUpperChar(char c) { return c >= 'A' && c <= 'Z'; }
bool isLowerChar(char c) { return c >= 'a' && c <= 'z'; }
bool isAlphaChar(char c) { return isUpperChar(c) || isLowerChar(c); }
Value fnIsAlpha(const Args& a, const ExprContext&) { return firstIs<isAlphaChar>(a, "ISALPHA"); }
Value fnIsDigit(const Args& a, const ExprContext&) { return firstIs<isDigitChar>(a, "ISDIGIT"); }
Value fnIsUpper(const Args& a, const ExprContext&) { return firstIs<isUpperChar>(a, "ISUPPER"); }
Value fnIsLower(const Args& a, const ExprContext&) { return firstIs<isLowerChar>(a, "ISLOWER"); }

const std::unordered_map<std::string_view, Builtin>& builtins() {
    static const std::unordered_map<std::string_view, Builtin> table = {
        {"UPPER", {1, 1, fnUpper}},       {"LOWER", {1, 1, fnLower}},
        {"SPACE", {1, 1, fnSpace}},       {"REPLICATE", {2, 2, fnReplicate}},
        {"PADR", {2, 3, fnPadR}},         {"PADL", {2, 3, fnPadL}},
        {"PADC", {2, 3, fnPadC}},         {"PAD", {2, 3, fnPadR}},
        {"ALLTRIM", {1, 1, fnAllTrim}},   {"LTRIM", {1, 1, fnLTrim}},
        {"RTRIM", {1, 1, fnRTrim}},       {"TRIM", {1, 1, fnRTrim}},
        {"SUBSTR", {2, 3, fnSubStr}},     {"LEFT", {2, 2, fnLeft}},
        {"RIGHT", {2, 2, fnRight}},       {"STR", {1, 3, fnStr}},
        {"STRZERO", {1, 3, fnStrZero}},   {"CHR", {1, 1, fnChr}},
        {"ASC", {1, 1, fnAsc}},           {"LEN", {1, 1, fnLen}},
        {"VAL", {1, 1, fnVal}},           {"AT", {2, 2, fnAt}},
        {"STRTRAN", {2, 5, fnStrTran}},   {"TRANSFORM", {2, 2, fnTransform}},
        {"DTOC", {1, 1, fnDToC}},         {"DTOS", {1, 1, fnDToS}},
        {"CTOD", {1, 1, fnCToD}},         {"DATE", {0, 0, fnDate}},
        {"TIME", {0, 0, fnTime}},         {"EMPTY", {1, 1, fnEmpty}},
        {"INT", {1, 1, fnInt}},           {"ABS", {1, 1, fnAbs}},
        {"ROUND", {2, 2, fnRound}},       {"MAX", {2, 2, fnMax}},
        {"MIN", {2, 2, fnMin}},           {"VALTYPE", {1, 1, fnValType}},
        {"YEAR", {1, 1, fnYear}},         {"MONTH", {1, 1, fnMonth}},
        {"DAY", {1, 1, fnDay}},           {"DOW", {1, 1, fnDoW}},
        {"CDOW", {1, 1, fnCDoW}},         {"CMONTH", {1, 1, fnCMonth}},
        {"ISALPHA", {0, 1, fnIsAlpha}},   {"ISDIGIT", {0, 1, fnIsDigit}},
        {"ISUPPER", {0, 1, fnIsUpper}},   {"ISLOWER", {0, 1, fnIsLower}},
    };
    return table;
}

bool isConditional(const std::string& name) { return name == "IIF" || name == "IF"; }

// ---------------------------------------------------------------- evaluation

class Evaluator {
public:
    Evaluator(const Expression::Tree& tree, const ExprContext& context) : tree_(tree), context_(context) {}

    Value eval(int index) {
        const Node& n = tree_.nodes[size_t(index)];
        switch (n.kind) {
        case NodeKind::Literal: return n.value;
        case NodeKind::Variable: {
            auto it = context_.variables.find(n.name);
            if (it == context_.variables.end()) fail("variable does not exist: " + n.name);
            return it->second;
        }
        case NodeKind::List: {
            Value last;
            for (int kid : n.kids) last = eval(kid);
            return last;
        }
        case NodeKind::Array: {
            Array items;
            items.reserve(n.kids.size());
            for (int kid : n.kids) items.push_back(eval(kid));
            return Value(std::move(items));
        }
        case NodeKind::Call: return call(n);
        case NodeKind::Unary: return unary(n.op, eval(n.kids[0]));
        case NodeKind::And:
        case NodeKind::Or: {
            Value lhs = eval(n.kids[0]);
            const char* op = n.kind == NodeKind::And ? ".AND." : ".OR.";
            if (!lhs.isLogical()) fail(std::string("argument error ") + op);
            if (n.kind == NodeKind::And && !lhs.logical()) return Value(false);
            if (n.kind == NodeKind::Or && lhs.logical()) return Value(true);
            Value rhs = eval(n.kids[1]);
            if (!rhs.isLogical()) fail(std::string("argument error ") + op);
            return Value(rhs.logical());
        }
        case NodeKind::Binary: return binary(n.op, eval(n.kids[0]), eval(n.kids[1]));
        }
        fail("bad expression");
    }

private:
    Value call(const Node& n) {
        if (isConditional(n.name)) {
            if (n.kids.size() != 3) fail("argument error " + n.name);
            Value test = eval(n.kids[0]);
            if (!test.isLogical()) fail("argument error " + n.name);
            return eval(n.kids[test.logical() ? 1 : 2]);
        }
        auto it = builtins().find(n.name);
        if (it == builtins().end()) {
            auto own = context_.functions.find(n.name);
            if (own == context_.functions.end() || !own->second) fail("undefined function: " + n.name);
            Args args;
            args.reserve(n.kids.size());
            for (int kid : n.kids) args.push_back(eval(kid));
            return own->second(args);
        }
        const Builtin& fn = it->second;
        if (int(n.kids.size()) < fn.minArgs || int(n.kids.size()) > fn.maxArgs) fail("argument error " + n.name);
        Args args;
        args.reserve(n.kids.size());
        for (int kid : n.kids) args.push_back(eval(kid));
        return fn.call(args, context_);
    }

    static Value unary(Tok op, const Value& v) {
        if (op == Tok::Not) {
            if (!v.isLogical()) fail("argument error .NOT.");
            return Value(!v.logical());
        }
        if (!v.isNumber()) fail(op == Tok::Minus ? "argument error -" : "argument error +");
        if (op == Tok::Plus) return v;
        double r = -v.number();
        if (r == 0) r = 0;
        return Value(Number{r, v.decimals(), 0});  // a negated number takes the default width
    }

    // A computed number: the default width.
    static Value number(double r, int decimals) { return Value(Number{r, std::min(decimals, 15), 0}); }
    // A whole number as the language keeps one: no decimals, within 32 bits.
    static bool isInteger(const Value& v) {
        const double n = v.number();
        return v.decimals() == 0 && n == std::trunc(n) && n >= -2147483648.0 && n <= 2147483647.0;
    }

    Value binary(Tok op, const Value& a, const Value& b) const {
        switch (op) {
        case Tok::Plus:
            if (a.isString() && b.isString()) {
                if (a.string().size() + b.string().size() > kMaxStringLength) fail("string overflow");
                return Value(a.string() + b.string());
            }
            if (a.isNumber() && b.isNumber()) return number(a.number() + b.number(), std::max(a.decimals(), b.decimals()));
            if (a.isDate() && b.isNumber()) return makeDate(double(a.date().julian) + std::trunc(b.number()));
            if (a.isNumber() && b.isDate()) return makeDate(double(b.date().julian) + std::trunc(a.number()));
            fail("argument error +");
        case Tok::Minus:
            if (a.isString() && b.isString()) {
                // Trailing blanks of the left operand move to the end.
                if (a.string().size() + b.string().size() > kMaxStringLength) fail("string overflow");
                std::string lhs = rtrim(a.string());
                size_t blanks = a.string().size() - lhs.size();
                return Value(lhs + b.string() + std::string(blanks, ' '));
            }
            if (a.isNumber() && b.isNumber()) return number(a.number() - b.number(), std::max(a.decimals(), b.decimals()));
            if (a.isDate() && b.isDate()) return Value(long(a.date().julian) - long(b.date().julian));
            if (a.isDate() && b.isNumber()) return makeDate(double(a.date().julian) - std::trunc(b.number()));
            fail("argument error -");
        case Tok::Star:
            if (!a.isNumber() || !b.isNumber()) fail("argument error *");
            return number(a.number() * b.number(), a.decimals() + b.decimals());
        case Tok::Slash:
            if (!a.isNumber() || !b.isNumber()) fail("argument error /");
            if (b.number() == 0) fail("zero divisor");
            {
                // Whole numbers that divide evenly give a whole number.
                const double q = a.number() / b.number();
                if (isInteger(a) && isInteger(b) && std::fmod(a.number(), b.number()) == 0) return number(q, 0);
                return number(q, kDefaultDecimals);
            }
        case Tok::Percent:
            if (!a.isNumber() || !b.isNumber()) fail("argument error %");
            if (b.number() == 0) fail("zero divisor");
            return number(std::fmod(a.number(), b.number()), std::max(a.decimals(), b.decimals()));
        case Tok::Power:
            if (!a.isNumber() || !b.isNumber()) fail("argument error **");
            return number(std::pow(a.number(), b.number()), kDefaultDecimals);
        case Tok::Eq: return Value(equalTest(a, b, matchOf(false, context_.exact), "="));
        case Tok::ExactEq: return Value(equalTest(a, b, StringMatch::Exact, "=="));
        case Tok::NotEq: return Value(!equalTest(a, b, matchOf(false, context_.exact), "!="));
        case Tok::Less: return Value(compare(a, b, matchOf(false, context_.exact), "<") < 0);
        case Tok::LessEq: return Value(compare(a, b, matchOf(false, context_.exact), "<=") <= 0);
        case Tok::Greater: return Value(compare(a, b, matchOf(false, context_.exact), ">") > 0);
        case Tok::GreaterEq: return Value(compare(a, b, matchOf(false, context_.exact), ">=") >= 0);
        case Tok::Contains:
            if (!a.isString() || !b.isString()) fail("argument error $");
            return Value(!a.string().empty() && b.string().find(a.string()) != std::string::npos);
        default: fail("bad operator");
        }
    }

    const Expression::Tree& tree_;
    const ExprContext& context_;
};

}  // namespace

Expression::Expression(std::string_view text) : tree_(std::make_unique<Tree>()) {
    std::vector<Token> tokens;
    std::string error;
    if (!tokenize(text, tokens, error)) {
        tree_->error = error.empty() ? "syntax error" : error;
        return;
    }
    Parser parser(std::move(tokens), *tree_);
    if (!parser.run() && tree_->error.empty()) tree_->error = "syntax error";
}

Expression::~Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

bool Expression::syntaxOk() const { return tree_->error.empty() && tree_->root >= 0; }

const std::string& Expression::syntaxError() const { return tree_->error; }

ExprCheck Expression::check(const ExprContext& context) const {
    if (!syntaxOk()) return ExprCheck::SyntaxError;
    for (const Node& n : tree_->nodes) {
        if (n.kind == NodeKind::Variable && !context.variables.contains(n.name)) return ExprCheck::UnknownName;
        if (n.kind == NodeKind::Call && !isConditional(n.name) && !builtins().contains(n.name) &&
            !context.functions.contains(n.name))
            return ExprCheck::UnknownName;
    }
    return ExprCheck::Valid;
}

ExprResult Expression::evaluate(const ExprContext& context) const {
    ExprResult result;
    if (!syntaxOk()) {
        result.error = "syntax error: " + tree_->error;
        return result;
    }
    try {
        Evaluator evaluator(*tree_, context);
        result.value = evaluator.eval(tree_->root);
        result.ok = true;
    } catch (const EvalError& e) {
        result.error = e.message;
    } catch (const std::exception& e) {
        result.error = e.what();
    } catch (...) {
        result.error = "evaluation failed";
    }
    if (!result.ok) result.value = Value();
    return result;
}

ExprCheck checkExpression(std::string_view text, const ExprContext& context) {
    return Expression(text).check(context);
}

ExprResult evaluateExpression(std::string_view text, const ExprContext& context) {
    return Expression(text).evaluate(context);
}

}  // namespace platform
