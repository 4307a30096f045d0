#include "platform/lexer.h"

#include <array>

namespace platform {

namespace {

constexpr char upperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

constexpr std::array<std::string_view, 17> kTwoCharOperators = {
    ":=", "==", "!=", "<>", "<=", ">=", "->", "++", "--", "+=", "-=", "*=", "/=", "%=", "^=", "**", "::",
};

}  // namespace

bool isIdentifier(std::string_view name) {
    if (name.empty() || !isNameStart(name[0])) return false;
    for (char c : name) {
        if (!isNameChar(c)) return false;
    }
    return true;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (upperAscii(a[i]) != upperAscii(b[i])) return false;
    }
    return true;
}

Lexeme lex(std::string_view src, size_t pos, bool bracketOpensString) {
    const size_t begin = pos;
    const size_t n = src.size();
    const char c = src[pos];
    auto make = [&](Lexeme::Kind kind) { return Lexeme{kind, begin, pos}; };

    if (isNameStart(c)) {
        while (pos < n && isNameChar(src[pos])) ++pos;
        return make(Lexeme::Ident);
    }
    if (isDigit(c) || (c == '.' && pos + 1 < n && isDigit(src[pos + 1]))) {
        if (c == '0' && pos + 2 < n && (src[pos + 1] == 'x' || src[pos + 1] == 'X') && isHexDigit(src[pos + 2])) {
            pos += 2;
            while (pos < n && isHexDigit(src[pos])) ++pos;
            return make(Lexeme::Number);
        }
        while (pos < n && isDigit(src[pos])) ++pos;
        if (pos + 1 < n && src[pos] == '.' && isDigit(src[pos + 1])) {
            ++pos;
            while (pos < n && isDigit(src[pos])) ++pos;
        }
        return make(Lexeme::Number);
    }
    if (c == '"' || c == '\'' || (c == '[' && bracketOpensString)) {
        const char close = c == '[' ? ']' : c;
        ++pos;
        while (pos < n && src[pos] != close && src[pos] != '\n') ++pos;
        if (pos < n && src[pos] == close) {
            ++pos;
            return make(Lexeme::String);
        }
        // Unclosed: the string runs to the line end (a CR before it is not part of it).
        while (pos > begin + 1 && src[pos - 1] == '\r') --pos;
        return make(Lexeme::Unclosed);
    }
    if (c == '.') {
        size_t k = pos + 1;
        while (k < n && isNameStart(src[k])) ++k;
        if (k < n && k > pos + 1 && src[k] == '.') {
            const std::string_view word = src.substr(pos + 1, k - pos - 1);
            for (std::string_view logical : {"T", "F", "Y", "N"}) {
                if (sameName(word, logical)) {
                    pos = k + 1;
                    return make(Lexeme::Logical);
                }
            }
            for (std::string_view op : {"AND", "OR", "NOT"}) {
                if (sameName(word, op)) {
                    pos = k + 1;
                    return make(Lexeme::Operator);
                }
            }
        }
    }
    if (pos + 1 < n) {
        const char d = src[pos + 1];
        for (std::string_view op : kTwoCharOperators) {
            if (op[0] == c && op[1] == d) {
                pos += 2;
                return make(Lexeme::Operator);
            }
        }
    }
    ++pos;
    return make(Lexeme::Operator);
}

}  // namespace platform
